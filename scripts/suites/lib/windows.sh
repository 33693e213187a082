# shellcheck shell=bash disable=SC2016,SC2034  # check_soon takes expressions to evaluate later; the suites use these variables
# What the Windows suites share: the cross build, the pass/fail count, and
# the hands and eyes of a person using vantrel.exe under Wine in the private
# test display: X clicks and key presses (xdotool), the probe program that
# reads the windows back, screenshots into artifacts/windows/.
# Sourced by scripts/suites/windows*.sh from the top of the work tree. The
# Wine prefix is VANTREL_WINEPREFIX (default build/win32-wine), its locale
# VANTREL_WINE_LOCALE (see scripts/wine-run.sh).
root=$PWD
build=build/win32
gtest_prefix=$root/build/win32-gtest/install
artifacts=$root/artifacts/windows
mkdir -p "$artifacts" build
wine_run=scripts/wine-run.sh
export WINEPREFIX="${VANTREL_WINEPREFIX:-$root/build/win32-wine}"
exe=$build/ui/win32/vantrel.exe
probe=$build/ui/win32/tests/vantrel_window_probe.exe

# shellcheck source=scripts/lib/suite.sh
source scripts/lib/suite.sh
finish_suite() {
  env LC_ALL=C wineserver -k >/dev/null 2>&1 || true
}

# Cross-builds vantrel.exe and its tests into build/win32, then the targets
# named (the first suite builds, the others find it done), or ends the suite.
cross_build() {
  echo "== windows: cross build"
  # GoogleTest from Debian's sources, cross-built once into build/.
  if [[ ! -e "$gtest_prefix/lib/libgtest_main.a" ]]; then
    if ! { cmake -S /usr/src/googletest -B build/win32-gtest \
      -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-w64-x86_64.cmake" -DCMAKE_BUILD_TYPE=Release \
      -DBUILD_GMOCK=OFF -DCMAKE_INSTALL_PREFIX="$gtest_prefix" &&
      cmake --build build/win32-gtest -j2 && cmake --install build/win32-gtest; } \
      >build/win32-gtest.log 2>&1; then
      tail -20 build/win32-gtest.log
      fail "GoogleTest cross build"
      finish
    fi
  fi
  if cmake -B "$build" -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-w64-x86_64.cmake" \
    -DCMAKE_BUILD_TYPE=Release -DVANTREL_BUILD_UI=ON -DBUILD_TESTING=ON \
    -DVANTREL_WIN32_PREFIX="$gtest_prefix" \
    -DVANTREL_WINE_RUN="$root/$wine_run" >"$build.log" 2>&1 &&
    cmake --build "$build" -j2 >>"$build.log" 2>&1 &&
    { [[ $# -eq 0 ]] || cmake --build "$build" -j2 --target "$@" >>"$build.log" 2>&1; }; then
    pass "cross build of vantrel.exe and its tests${1:+, $*}"
  else
    grep -E 'error|Error' "$build.log" | head -20
    fail "cross build"
    finish
  fi
}

# Ends the suite unless there is a display to run the .exe in.
need_display() {
  if [[ -z "${DISPLAY:-}" ]]; then
    fail "vantrel.exe needs a display: run this through scripts/with-test-env.sh"
    finish
  fi
}

# Wine's virtual desktop (scripts/wine-run.sh) covers the top left of the
# X screen, so Windows screen coordinates are X screen coordinates.
desktop_w=1024
desktop_h=768
snap=""
probe() { snap=$("$wine_run" "$probe" 2>/dev/null); }
field() {  # field KIND NAME COLUMN: a column of the last probe's row
  awk -F'\t' -v k="$1" -v n="$2" -v c="$3" '$1 == k && $2 == n { print $c; exit }' <<<"$snap"
}
check_soon() {  # check_soon NAME EXPECTED 'EXPRESSION': probes for up to 5 s until they agree
  local deadline=$((SECONDS + 5)) actual
  while :; do
    probe
    actual=$(eval "echo $3")
    if [[ "$actual" == "$2" ]] || ((SECONDS >= deadline)); then break; fi
    sleep 0.2
  done
  check "$1" "$2" "$actual"
}
text_of() { field control "$1" 7; }
enabled_of() { field control "$1" 5; }
checked_of() { field control "$1" 6; }
has() { grep -q -P "$1" <<<"$snap"; }
wait_for() {  # wait_for REGEX [seconds]: probes until a row matches
  local deadline=$((SECONDS + ${2:-10}))
  while ((SECONDS < deadline)); do
    probe
    has "$1" && return 0
    sleep 0.2
  done
  return 1
}
click() {  # click NAME: a real click on the centre of a main window control
  probe
  local x y
  x=$(field control "$1" 3)
  y=$(field control "$1" 4)
  [[ -n "$x" ]] || { echo "no control $1 on screen"; return 1; }
  xdotool mousemove "$x" "$y" click 1
  sleep 0.4  # a digit key pauses 100 ms before it shows
}
box_text() {  # the open message box's caption|text, from the last probe
  awk -F'\t' '$1 == "box" { print $4 "|" $5; exit }' <<<"$snap"
}
box_state() { has '^box' && echo box || echo "no box"; }
# The message shown once the voice window closes with no Chinese voice
# installed (its first sentence), its screenshot SHOT, closed by OK.
expect_no_chinese_voice_box() {
  if wait_for '^box' 5; then
    check "no Chinese voice: the message" "信息：|没有安装中文语音库" \
      "$(awk -F'\t' '$1 == "box" { print $4 "|" substr($5, 1, index($5, "，") - 1); exit }' <<<"$snap")"
    shot "$1"
    click_box_ok
  else
    fail "no Chinese voice: the message"
  fi
}
click_box_ok() {  # a real click on the OK button of the open message box
  local x y
  read -r x y < <(awk -F'\t' '$1 == "box" { print $2, $3; exit }' <<<"$snap")
  xdotool mousemove "$x" "$y" click 1
  sleep 0.5
}
shot() { import -window root "$artifacts/$1.png" 2>/dev/null; }
desktop_window() { xdotool search --name 'Wine desktop' 2>/dev/null | head -1; }

# Menus have no shortcuts: a drop-down is opened with F10 and the arrow keys
# (none of them polled by the keypad) and its item chosen with a click.
# Choosing with Return, which is the menu's and not also the keypad's "=",
# has rows of its own in windows.sh.
item_height=""
item_border=""
popup_rect() { awk -F'\t' '$1 == "popup" { print $2, $3, $4, $5; exit }' <<<"$snap"; }
measure_menus() {
  local l t r b h_edit h_help
  click 编辑框2
  xdotool key F10 Right Down
  wait_for '^popup' 5 || return 1
  read -r l t r b < <(popup_rect)
  h_edit=$((b - t))
  xdotool key Right
  local deadline=$((SECONDS + 5))
  h_help=$h_edit
  while ((h_help == h_edit && SECONDS < deadline)); do
    sleep 0.2
    probe
    read -r l t r b < <(popup_rect)
    h_help=$((b - t))
  done
  xdotool key Escape Escape
  # 编辑 has two items, 帮助 one: what they differ in is one item.
  item_height=$((h_edit - h_help))
  item_border=$(((h_help - item_height) / 2))
  ((item_height > 0))
}
choose() {  # choose MENU ITEM: menu 0..2, item index counted without separators
  local menu=$1 item=$2 l t r b rights sep=0
  # The keyboard goes to the active window: make it the main window by a
  # click on the upper display line, which has no handler.
  click 编辑框2
  xdotool key F10
  for ((rights = 0; rights < menu; rights++)); do xdotool key Right; done
  xdotool key Down
  wait_for '^popup' 5 || { echo "menu $menu did not open"; return 1; }
  read -r l t r b < <(popup_rect)
  if ((menu == 0 && item == 2)); then  # 退出 lies below the separator
    sep=$((b - t - 2 * item_border - 3 * item_height))
  fi
  xdotool mousemove $(((l + r) / 2)) $((t + item_border + item_height * item + sep + item_height / 2)) click 1
  sleep 0.5
}

start_app() {  # start_app [PROGRAM ARGUMENTS...]: vantrel.exe unless a program is given
  "$wine_run" "${@:-$exe}" >"$artifacts/vantrel.log" 2>&1 &
  app_pid=$!
  wait_for '^window\tVantrelMainWindow' 30
}
# Waits for the program to end and sets exit_code (124: still running).
exit_code=""
wait_app() {
  local deadline=$((SECONDS + 15))
  while kill -0 "$app_pid" 2>/dev/null && ((SECONDS < deadline)); do sleep 0.2; done
  if kill -0 "$app_pid" 2>/dev/null; then
    kill "$app_pid" 2>/dev/null
    exit_code=124
  else
    wait "$app_pid"
    exit_code=$?
  fi
  app_pid=""
}

