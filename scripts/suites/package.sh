#!/usr/bin/env bash
# The Debian package as a user meets it: built from the release build
# (scripts/build-deb.sh), checked by lintian and by the desktop's own
# validators, installed with dpkg, the installed /usr/bin/vantrel started in
# the test display (its window appears, Escape ends it with code 0), removed
# again, and nothing of it left behind. Installing needs root (or sudo).
# Ends with "N passed, N failed".
set -uo pipefail
cd "$(dirname "$0")/../.." || exit 1

# shellcheck source=scripts/lib/suite.sh
source scripts/lib/suite.sh
sudo=""
[[ $(id -u) -eq 0 ]] || sudo="sudo"

mkdir -p build
echo "== package: build"
if ! deb=$(scripts/build-deb.sh 2>build/package.log) || [[ ! -f "$deb" ]]; then
  tail -30 build/package.log
  fail "scripts/build-deb.sh builds the package"
  finish
fi
pass "scripts/build-deb.sh builds $deb"

fields=$(dpkg-deb --field "$deb" Package Depends Section)
echo "$fields"
if grep -q '^Depends:.*libqt6widgets6' <<<"$fields" && grep -q '^Depends:.*libespeak-ng1' <<<"$fields"; then
  pass "dependencies computed from the binary"
else
  fail "dependencies computed from the binary: $fields"
fi

# Errors fail; warnings and notes are shown.
if lintian_out=$(lintian --fail-on error --display-info "$deb" 2>&1); then
  pass "lintian finds no error"
else
  fail "lintian finds errors"
fi
[[ -n "$lintian_out" ]] && echo "$lintian_out"

echo "== package: install"
if $sudo env DEBIAN_FRONTEND=noninteractive dpkg -i "$deb" >build/package-install.log 2>&1; then
  pass "dpkg -i"
else
  cat build/package-install.log
  fail "dpkg -i"
  finish
fi
mapfile -t installed < <(dpkg -L vantrel)
for path in /usr/bin/vantrel \
  /usr/share/applications/org.vantrel.Vantrel.desktop \
  /usr/share/metainfo/org.vantrel.Vantrel.metainfo.xml \
  /usr/share/icons/hicolor/{64x64,128x128,256x256}/apps/org.vantrel.Vantrel.png \
  /usr/share/icons/hicolor/scalable/apps/org.vantrel.Vantrel.svg \
  /usr/share/doc/vantrel/copyright /usr/share/man/man1/vantrel.1.gz \
  "/usr/lib/$(dpkg-architecture -qDEB_HOST_MULTIARCH)/vantrel/platform-engine.so"; do
  if [[ -e "$path" ]] && printf '%s\n' "${installed[@]}" | grep -qx "$path"; then
    pass "installs $path"
  else
    fail "installs $path"
  fi
done
if desktop-file-validate /usr/share/applications/org.vantrel.Vantrel.desktop &&
  appstreamcli validate --no-net --pedantic /usr/share/metainfo/org.vantrel.Vantrel.metainfo.xml >/dev/null; then
  pass "the installed desktop entry and metainfo validate"
else
  fail "the installed desktop entry and metainfo validate"
fi

echo "== package: run /usr/bin/vantrel"
# The version the package carries, answered on a terminal without a display.
package_version=$(dpkg-deb --field "$deb" Version)
if [[ $(env -u DISPLAY -u WAYLAND_DISPLAY /usr/bin/vantrel --version) == "vantrel $package_version" ]]; then
  pass "vantrel --version names the package's version"
else
  fail "vantrel --version names the package's version"
fi
/usr/bin/vantrel 2>build/package-run.log &
app_pid=$!
window=""
for _ in $(seq 100); do
  window=$(xdotool search --onlyvisible --pid "$app_pid" --name '^Vantrel$' 2>/dev/null | head -1)
  [[ -n "$window" ]] && break
  sleep 0.1
done
if [[ -n "$window" ]]; then
  pass "the installed program shows its window"
  mkdir -p artifacts
  import -window "$window" artifacts/package_main_window.png 2>/dev/null || true
  eval "$(xdotool getwindowgeometry --shell "$window")"
  xdotool mousemove $((X + WIDTH / 2)) $((Y + HEIGHT / 2)) key Escape
else
  fail "the installed program shows its window: $(cat build/package-run.log)"
  kill "$app_pid" 2>/dev/null
fi
code=timeout
for _ in $(seq 100); do
  if ! kill -0 "$app_pid" 2>/dev/null; then
    wait "$app_pid"
    code=$?
    break
  fi
  sleep 0.1
done
app_pid=""
check "Escape ends it, exit code" 0 "$code"

echo "== package: remove"
if $sudo dpkg -r vantrel >build/package-remove.log 2>&1; then
  pass "dpkg -r"
else
  cat build/package-remove.log
  fail "dpkg -r"
fi
left=()
for path in "${installed[@]}"; do
  # Directories such as /usr/share/icons belong to others as well.
  [[ -e "$path" && ! -d "$path" ]] && left+=("$path")
done
[[ -d /usr/share/doc/vantrel ]] && left+=(/usr/share/doc/vantrel)
status=$(dpkg-query -W -f='${db:Status-Status}' vantrel 2>/dev/null || true)
if [[ ${#left[@]} -eq 0 && ( -z "$status" || "$status" == not-installed ) ]]; then
  pass "nothing of it is left"
else
  fail "left behind: ${left[*]} (status '$status')"
fi
finish
