#!/usr/bin/env bash
# Runs a cross-built Windows program under Wine, in the project's own Wine
# prefix (never the user's ~/.wine), with GBK (code page 936) as the ANSI
# code page, and without Wine's carriage returns in what it prints.
#   scripts/wine-run.sh build/win32/core/tests/vantrel_core_tests.exe
# VANTREL_WINEPREFIX overrides the prefix (default build/win32-wine), and
# VANTREL_WINE_LOCALE the Unix locale that gives Wine its code page (default
# zh_CN.UTF-8 for 936; en_US.UTF-8 gives 1252). The prefix and the locale are
# made on first use, inside the prefix; nothing outside it is touched.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
export WINEPREFIX="${VANTREL_WINEPREFIX:-$root/build/win32-wine}"
export WINEARCH=win64
export WINEDEBUG="${WINEDEBUG:--all}"
# No .NET or Gecko installer dialogs: the prefix is made in seconds. No
# winemenubuilder: Start menu shortcuts made in the prefix stay there rather
# than becoming desktop entries in the user's home.
export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
# Wine takes its ANSI code page from the Unix locale; the locale is compiled
# into the prefix, so the machine's own locales stay as they are.
export LOCPATH="$WINEPREFIX/locale"
unset LANGUAGE
# Set only for Wine itself: this shell may run before the locale exists.
locale="${VANTREL_WINE_LOCALE:-zh_CN.UTF-8}"
wine_env=(env LC_ALL="$locale")

setup() {
  mkdir -p "$LOCPATH"
  [[ -d "$LOCPATH/$locale" ]] ||
    localedef -i "${locale%%.*}" -f UTF-8 "$LOCPATH/$locale" >/dev/null 2>&1 ||
    [[ -d "$LOCPATH/$locale" ]]
  "${wine_env[@]}" wineboot -i >/dev/null 2>&1
  # Debian's Wine does not find the fonts of its fonts-wine package by itself;
  # Marlett among them draws the title bar buttons.
  cp /usr/share/wine/fonts/*.ttf "$WINEPREFIX/drive_c/windows/Fonts/" 2>/dev/null || true
  # Chinese captions need a font with the characters; Wine's own have none.
  local face
  for face in "SimSun" "NSimSun" "Microsoft YaHei" "MS Shell Dlg" "MS Shell Dlg 2" "Tahoma" \
    "Arial" "MS Sans Serif" "System"; do
    "${wine_env[@]}" wine reg add 'HKCU\Software\Wine\Fonts\Replacements' /v "$face" /t REG_SZ \
      /d "WenQuanYi Micro Hei" /f >/dev/null 2>&1
  done
  # One virtual desktop at the top left of the X screen for every program:
  # it draws the title bars that no window manager draws, and screen
  # coordinates inside Wine are those of the X screen.
  "${wine_env[@]}" wine reg add 'HKCU\Software\Wine\Explorer' /v Desktop /t REG_SZ \
    /d Default /f >/dev/null 2>&1
  "${wine_env[@]}" wine reg add 'HKCU\Software\Wine\Explorer\Desktops' /v Default /t REG_SZ \
    /d 1024x768 /f >/dev/null 2>&1
  "${wine_env[@]}" wineserver -w
  touch "$WINEPREFIX/.vantrel-ready"
}

if [[ ! -e "$WINEPREFIX/.vantrel-ready" ]]; then
  mkdir -p "$WINEPREFIX"
  # Two test runners may start at once; one makes the prefix.
  exec 9>"$WINEPREFIX.lock"
  flock 9
  [[ -e "$WINEPREFIX/.vantrel-ready" ]] || setup
  flock -u 9
  exec 9>&-
fi

[[ $# -gt 0 ]] || exit 0
set -o pipefail
"${wine_env[@]}" wine "$@" | tr -d '\r'
