#!/usr/bin/env bash
# shellcheck disable=SC2016,SC2119  # check_soon takes expressions to evaluate later; functions take no script arguments
# shellcheck source=scripts/suites/lib/windows.sh
# vantrel.exe on a Western Windows at 150 % scaling: under Wine with the
# en_US locale (ANSI code page 1252, which has no Chinese) and 144 DPI, in a
# Wine prefix of its own. The Chinese of captions, menus, radio buttons and
# message boxes must show and read back as Chinese, Chinese text pasted from
# another program must come back from 复制 unchanged, and every size of the
# layout must grow by half. Screenshots: artifacts/windows/cp1252-*.png.
# Ends with "N passed, N failed".
set -uo pipefail
cd "$(dirname "$0")/../.." || exit 1
export VANTREL_WINEPREFIX="$PWD/build/win32-wine-en" VANTREL_WINE_LOCALE=en_US.UTF-8
source scripts/suites/lib/windows.sh

cross_build
need_display

echo "== windows: code page 1252 and 144 DPI, Wine prefix $WINEPREFIX"
"$wine_run" || { fail "Wine prefix"; finish; }
"$wine_run" reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d 144 /f >/dev/null 2>&1
# Title bars: Wine's bold Tahoma has no Chinese and, unlike Windows' font
# linking, Wine finds it no fallback, so the caption font (a LOGFONTW: 11
# pixels, bold) is given the face that has Chinese here.
face=$(printf 'WenQuanYi Micro Hei' | iconv -t UTF-16LE | od -An -tx1 | tr -d ' \n')
caption_font="F5FFFFFF000000000000000000000000BC0200000000000000000022${face}"
caption_font="${caption_font}$(printf '0%.0s' $(seq $((184 - ${#caption_font}))))"
"$wine_run" reg add 'HKCU\Control Panel\Desktop\WindowMetrics' /v CaptionFont /t REG_BINARY \
  /d "$caption_font" /f >/dev/null 2>&1
env LC_ALL=C wineserver -k >/dev/null 2>&1  # the DPI is read when Wine starts

if ! start_app; then
  fail "vantrel.exe shows its main window"
  finish
fi
check "Wine's code page and DPI" "1252 144" "$(awk -F'\t' '$1 == "system" { print $2, $3 }' <<<"$snap")"
shot cp1252-start

# 276 x 323 and 244 x 48 at 96 DPI, each grown by half (rounded), centred.
scaled() { echo $((($1 * 3 + 1) / 2)); }
main_w=$(scaled 276)
main_h=$(scaled 323)
read -r left top right bottom < <(awk -F'\t' '$1 == "window" && $2 == "VantrelMainWindow" { print $3, $4, $5, $6 }' <<<"$snap")
check "main window outer size at 144 DPI" "${main_w}x$main_h" "$((right - left))x$((bottom - top))"
check "main window centred" "$(((desktop_w - main_w) / 2)),$(((desktop_h - main_h) / 2))" "$left,$top"
check "Chinese radio buttons" "二进制|八进制|十进制|16进制|进制" \
  "$(text_of 二进制)|$(text_of 八进制)|$(text_of 十进制)|$(text_of 十六进制)|$(text_of 分组框2)"

measure_menus || fail "menus open from the keyboard"
click 编辑框2
xdotool key F10 Down
wait_for '^popup' 5 && shot cp1252-menu
xdotool key Escape Escape

# A GBK caption: switching the radix of "1.5" is refused for two seconds.
click 数字1
click 小数点
click 数字5
click 十六进制
check_soon "refusal caption" "存在小数点" '"$(field window VantrelMainWindow 8)"'
shot cp1252-refusal
check_soon "caption back" "Vantrel" '"$(field window VantrelMainWindow 8)"'

# Chinese from another program through 粘贴, and back out through 复制.
printf '中文' | xclip -i -selection clipboard
sleep 0.3
choose 1 1  # 编辑 / 粘贴
check_soon "粘贴 of 中文" "中文" '"$(text_of 编辑框1)"'
printf 'x' | xclip -i -selection clipboard
sleep 0.3
choose 1 0  # 编辑 / 复制
check "复制 gives 中文 back" "中文" "$(xclip -o -selection clipboard 2>/dev/null)"
shot cp1252-paste

# A message box from GBK texts.
choose 2 0  # 帮助 / 关于
if wait_for '^box' 5; then
  check "about box" "岚舟by:kelvor|没有关于，别打我" "$(box_text)"
  shot cp1252-about
  click_box_ok
else
  fail "about box"
fi

# The voice window: its caption, and its size grown by half.
click 清空
choose 0 1  # 程序 / 语音提示
if wait_for '^window\tVantrelVoiceWindow' 10; then
  read -r vl vt vr vb < <(awk -F'\t' '$1 == "window" && $2 == "VantrelVoiceWindow" { print $3, $4, $5, $6 }' <<<"$snap")
  check "voice window caption and size at 144 DPI" "选择语音库 $(scaled 244)x$(scaled 48)" \
    "$(field window VantrelVoiceWindow 8) $((vr - vl))x$((vb - vt))"
  shot cp1252-voice-window
  xdotool key alt+F4
  # No installed voice is Chinese: the message, in Chinese under code page
  # 1252 too.
  expect_no_chinese_voice_box cp1252-no-chinese-voice
else
  fail "voice window opens"
fi
choose 0 1  # 语音提示 off again

choose 0 2  # 程序 / 退出
wait_app
check "退出 exit code" 0 "$exit_code"

finish
