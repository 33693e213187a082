#!/usr/bin/env bash
# The calculator through a real screen reader, as a listener meets it: Orca
# 43 with its desktop layout, speaking Chinese through Speech Dispatcher
# (scripts/lib/orca_env.sh), the program driven from the keyboard alone, and
# what Orca says read back from its debug log:
#   - keypad digits typed with Num Lock on reach the calculator and are
#     echoed, and are not taken for Orca's flat review commands;
#   - Shift+Tab into the radix group lands on the checked radix, and an arrow
#     key that asks for a refused switch makes Orca speak the caption
#     存在小数点 (and Vantrel when it comes back);
#   - flat review reads the display lines' values;
#   - the menu item 语音提示 is heard as a check box when focused, and its
#     new state when chosen; the voice window it opens is heard with its
#     list's name and the way to close it;
#   - without a keypad, digits and operators typed on the main keyboard
#     reach the calculator with Orca running, and Return typed with Orca's
#     modifier held is Orca's, not the calculator's =.
# Needs the dev build (build/dev/ui/vantrel). Ends with "N passed, N failed".
set -uo pipefail
cd "$(dirname "$0")/../.." || exit 1

# shellcheck source=scripts/lib/suite.sh
source scripts/lib/suite.sh
# shellcheck source=scripts/lib/orca_env.sh
source scripts/lib/orca_env.sh

program=${VANTREL_PROGRAM:-build/dev/ui/vantrel}
keys=scripts/suites/lib/press_keys.py
close_window=scripts/suites/lib/close_window.py
finish_suite() {
  if [[ $failed -gt 0 && -n "${ORCA_LOG:-}" && -f "$ORCA_LOG" ]]; then
    mkdir -p build/artifacts
    cp "$ORCA_LOG" build/artifacts/orca-debug.log
    echo "Orca's debug log: build/artifacts/orca-debug.log"
  fi
  orca_stop
}

# heard STEP TEXT: passes when Orca says something holding TEXT after the
# step (run by the caller since the last mark), and shows all it said.
heard() {
  local what=$1 text=$2
  if orca_wait_said "$text" 20; then
    pass "$what: Orca says \"$text\" (in: $(orca_said | tr '\n' '|'))"
  else
    fail "$what: Orca does not say \"$text\"; it said: $(orca_said | tr '\n' '|')"
  fi
}

# Flat review (the keypad with Num Lock off) from wherever it stands up to
# the top line, each line read on the way, then along it.
review_display() {
  for _ in $(seq 12); do "$keys" KP_Home; done
  for _ in 1 2 3; do "$keys" KP_Next; done
}

[[ -x "$program" ]] || {
  fail "the program $program is built"
  finish
}
orca_start || {
  fail "Orca starts"
  finish
}

"$program" &
app_pid=$!
orca_focus Vantrel >/dev/null
heard "the window" "Vantrel 框架"

# The keypad with Num Lock on: digits and point echoed by Orca, nothing else
# said before the next key that moves the focus.
orca_mark
"$keys" Num_Lock
orca_wait_said "开" 20
orca_mark
# Typed in the keypad's own order (digits, then the point), so that the
# display shows 12. however the keys fall into the polling's ticks.
for key in KP_1 KP_2 KP_Decimal; do
  "$keys" "$key"
done
orca_wait_said "点" 20
xdotool key shift+Tab
heard "Shift+Tab into the radix group" "十进制"
echoes=$(orca_said | sed -n '1,/Shift/p' | grep -v Shift | sed 's/[[:space:]]*$//' | tr '\n' '|')
check "keypad 1 2 . with Num Lock on, echoed only" "1|2|点|" "$echoes"
if orca_said | grep -q "已选中"; then
  pass "the radix Tab lands on is the checked one"
else
  fail "the radix Tab lands on is the checked one; Orca said: $(orca_said | tr '\n' '|')"
fi

# A refused switch by the arrow key: the caption is heard, then its return.
orca_mark
xdotool key Right
heard "Right to 十六进制 with 12. shown" "存在小数点"
heard "the caption back after the refusal" "Vantrel"

# Flat review (the keypad with Num Lock off): up to the top line and down,
# each line read as it shows.
"$keys" Num_Lock
orca_mark
review_display
heard "flat review of the display" "12."

# The keypad's operators and Enter with Num Lock on are not Orca's review
# commands either (* would click the right mouse button, Enter ask "where am
# I"): * is echoed, Enter (which Orca does not echo) says nothing. Num Lock's
# own echo marks the end: Orca speaks in order. The mark before turning Num
# Lock on keeps the wait from taking the echo of turning it off, which may
# still be on its way with the tail of the flat review.
orca_mark
"$keys" Num_Lock
orca_wait_said "数字键盘锁定" 20
orca_mark
"$keys" KP_Multiply KP_Enter Num_Lock
orca_wait_said "数字键盘锁定" 20
echoes=$(orca_said | sed -n '1,/数字键盘锁定/p' | grep -v 数字键盘锁定 | sed 's/[[:space:]]*$//' | tr '\n' '|')
check "keypad * and Enter with Num Lock on, echoed only" "星号|" "$echoes"
"$keys" Num_Lock

# The menu by Alt: 语音提示 heard when focused; choosing it opens the voice
# window, heard with its list's name and how to close it.
orca_mark
xdotool keydown alt sleep 0.3 keyup alt
orca_wait_said "程序" 20
orca_mark
xdotool key Down
heard "Down to the first item of 程序" "语音提示 复选框 未勾选"
orca_mark
xdotool key Return
heard "语音提示 chosen" "已勾选"
heard "the voice window" "选择语音库"
heard "the voice window's list" "语音库 可编辑的组合框"
heard "how to close the voice window" "Alt+F4"

# Without a keypad: 8 + 3 = typed on the main keyboard with Orca running
# reach the calculator (Orca takes none of them for its own), and flat
# review reads the result. Typed one at a time, as a person does: the
# calculator acts on each key as it comes.
# The test display has no window manager, which would give the main window
# back its focus when the voice window closes: done here as it would.
"$close_window" 选择语音库
orca_mark
orca_focus Vantrel >/dev/null
heard "back in the main window" "Vantrel"
for key in 8 plus 3 equal; do
  xdotool key "$key"
  sleep 0.3
done
# Flat review is on the keypad with Num Lock off.
"$keys" --num-lock off
sleep 1
orca_mark
review_display
heard "main keyboard 8 + 3 =, then flat review of the display" "11"

# Return typed with Orca's modifier held (Insert in the desktop layout,
# Caps Lock in the laptop one) is Orca's command, not the calculator's =:
# 11 stays, where = would repeat the operation (19).
xdotool key Insert+Return
sleep 1
orca_mark
# Flat review stands where it was left, at the top: down through every line.
for _ in $(seq 12); do "$keys" KP_Prior; done
heard "Insert+Return leaves the result alone" "11"

finish
