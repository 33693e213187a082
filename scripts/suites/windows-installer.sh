#!/usr/bin/env bash
# shellcheck disable=SC2016,SC2119  # check_soon takes expressions to evaluate later; functions take no script arguments
# shellcheck source=scripts/suites/lib/windows.sh
# The Windows packages as a user meets them, under Wine: the installer run
# silently (/S) puts vantrel.exe into Program Files, a Start menu shortcut
# and an entry in Add/Remove Programs; the program started from that
# shortcut runs and 退出 ends it with 0; the uninstaller, run as Add/Remove
# Programs runs it silently, leaves no file and no registry entry behind.
# The portable .zip unpacks to a vantrel.exe that runs the same way. The
# .exe carries its icon at every size from 16 to 256 pixels and its version.
# Ends with "N passed, N failed".
set -uo pipefail
cd "$(dirname "$0")/../.." || exit 1
source scripts/suites/lib/windows.sh

cross_build vantrel_packages
need_display
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")
installer=$build/vantrel-$version-win64-setup.exe
portable=$build/vantrel-$version-win64.zip

echo "== windows: installer and portable .zip, Wine prefix $WINEPREFIX"
"$wine_run" || { fail "Wine prefix"; finish; }

# --- The program file: its icon and version as Explorer shows them ----------
# icotool reads the 256-pixel PNG image only from a file it can seek in.
wrestool -x -t14 "$exe" -o "$build/vantrel-from-exe.ico" 2>/dev/null
check "icon images of vantrel.exe" \
  "16x16x32 20x20x32 24x24x32 32x32x32 40x40x32 48x48x32 64x64x32 96x96x32 128x128x32 256x256x32" \
  "$(icotool -l "$build/vantrel-from-exe.ico" 2>/dev/null |
    sed -E 's/.*--width=([0-9]+) --height=([0-9]+) --bit-depth=([0-9]+).*/\1x\2x\3/' | xargs)"
check "version information of vantrel.exe" "$version $version Vantrel Vantrel vantrel.exe" \
  "$("$wine_run" "$probe" --file-version "$exe" | awk -F'\t' '$1 == "version" { print $2, $3, $4, $5, $6 }')"
drive_c=$WINEPREFIX/drive_c
install_dir='C:\Program Files\Vantrel'
shortcut='C:\ProgramData\Microsoft\Windows\Start Menu\Programs\Vantrel.lnk'
uninstall_key='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\Vantrel'
unix_path() { "$wine_run" winepath -u "$1" 2>/dev/null; }

# What of Vantrel the prefix holds: every file and registry line naming it,
# once Wine has ended and written its registry out.
traces() {
  env LC_ALL=C wineserver -w
  find "$drive_c" -iname '*vantrel*' | sort
  grep -i -h vantrel "$WINEPREFIX"/*.reg | sort
}
before=$(traces)

# --- Silent install ---------------------------------------------------------
"$wine_run" "$installer" /S
check "installer /S exit code" 0 "$?"
env LC_ALL=C wineserver -w
if cmp -s "$exe" "$(unix_path "$install_dir\\vantrel.exe")"; then
  pass "vantrel.exe installed into Program Files"
else
  fail "vantrel.exe installed into Program Files"
fi
check "uninstaller and Start menu shortcut" "yes yes" \
  "$([[ -e $(unix_path "$install_dir\\uninstall.exe") ]] && echo yes || echo no) $([[ -e $(unix_path "$shortcut") ]] && echo yes || echo no)"
entry=$("$wine_run" reg query "$uninstall_key" 2>/dev/null)
value() { awk -v v="$1" '$1 == v { sub(/^[ \t]*[^ \t]+[ \t]+REG_[A-Z_]+[ \t]+/, ""); print; exit }' <<<"$entry"; }
check "Add/Remove Programs entry" "Vantrel $version|\"$install_dir\\uninstall.exe\" /S|$install_dir" \
  "$(value DisplayName) $(value DisplayVersion)|$(value QuietUninstallString)|$(value InstallLocation)"
check "Add/Remove Programs lists it" "Vantrel" \
  "$("$wine_run" uninstaller --list 2>/dev/null | awk -F'[|]+' '$2 == "Vantrel" { print $2 }')"
check "64-bit registry view only" "absent" \
  "$("$wine_run" reg query 'HKLM\Software\Wow6432Node\Microsoft\Windows\CurrentVersion\Uninstall\Vantrel' >/dev/null 2>&1 && echo present || echo absent)"

# --- The installed program, from its shortcut --------------------------------
if start_app start /wait "$shortcut"; then
  pass "the Start menu shortcut starts vantrel.exe"
  check "the program running is the installed one" "yes" \
    "$(pgrep -f 'Program Files.Vantrel.vantrel[.]exe' >/dev/null && echo yes || echo no)"
  shot installed
  measure_menus || fail "menus open from the keyboard"
  choose 0 2  # 程序 / 退出
  wait_app
  check "installed program: 退出 exit code" 0 "$exit_code"
else
  fail "the Start menu shortcut starts vantrel.exe"
fi

# --- Silent uninstall, as Add/Remove Programs starts it ----------------------
"$wine_run" "$install_dir\\uninstall.exe" /S
check "uninstaller /S exit code" 0 "$?"
# The uninstaller runs on from a copy of itself: wait for all of Wine.
after=$(traces)
if [[ "$after" == "$before" ]]; then
  pass "uninstall leaves no file and no registry entry"
else
  fail "uninstall left: $(diff <(echo "$before") <(echo "$after") | grep '^>' | head -5)"
fi
check "Add/Remove Programs no longer lists it" "" \
  "$("$wine_run" uninstaller --list 2>/dev/null | grep -F 'Vantrel')"

# --- The portable .zip --------------------------------------------------------
unpacked=$build/portable-test
rm -rf "$unpacked"
mkdir -p "$unpacked"
(cd "$unpacked" && cmake -E tar xf "$root/$portable")
check "portable .zip holds" "vantrel-$version-win64/vantrel.exe" \
  "$(cd "$unpacked" && find . -type f | sed 's|^\./||')"
if start_app "$unpacked/vantrel-$version-win64/vantrel.exe"; then
  pass "the unpacked vantrel.exe starts"
  choose 0 2  # 程序 / 退出
  wait_app
  check "portable program: 退出 exit code" 0 "$exit_code"
else
  fail "the unpacked vantrel.exe starts"
fi
rm -rf "$unpacked"

finish
