#!/usr/bin/env bash
# shellcheck disable=SC2016,SC2119  # check_soon takes expressions to evaluate later; functions take no script arguments
# shellcheck source=scripts/suites/lib/windows.sh
# The Windows build, cross-built with mingw-w64 and tested under Wine inside
# the private test display: the core, speech and keypad tests as Windows
# programs, then the real vantrel.exe driven by real clicks and key presses
# (XTest through xdotool), with its windows read back by a probe program and
# the clipboard by xclip. Screenshots go to artifacts/windows/.
# Ends with "N passed, N failed".
set -uo pipefail
cd "$(dirname "$0")/../.." || exit 1
source scripts/suites/lib/windows.sh

# --- Cross build ----------------------------------------------------------
cross_build

# --- Wine prefix ----------------------------------------------------------
echo "== windows: Wine prefix $WINEPREFIX"
"$wine_run" || { fail "Wine prefix"; finish; }
# A voice token for the SAPI tests to find; Wine installs none.
"$wine_run" reg add 'HKLM\SOFTWARE\Microsoft\Speech\Voices\Tokens\VantrelTestVoice' /ve \
  /t REG_SZ /d "Vantrel Chinese test voice" /f >/dev/null 2>&1

# --- Unit tests as Windows programs ---------------------------------------
echo "== windows: GoogleTest programs under Wine"
for t in core/tests/vantrel_core_tests speech/tests/vantrel_speech_tests \
  speech/sapi/tests/vantrel_sapi_tests ui/keypad/tests/vantrel_keypad_tests \
  ui/layout/tests/vantrel_layout_tests ui/win32/tests/vantrel_win32_tests; do
  [[ -e "$build/$t.exe" ]] || continue
  out=$("$wine_run" "$build/$t.exe" 2>&1)
  ok=$(sed -n 's/^\[  PASSED  \] \([0-9]*\) test.*/\1/p' <<<"$out")
  bad=$(sed -n 's/^\[  FAILED  \] \([0-9]*\) test.*/\1/p' <<<"$out")
  if [[ -z "$ok" && -z "$bad" ]]; then
    tail -20 <<<"$out"
    fail "$(basename "$t"): no result (crashed?)"
    continue
  fi
  passed=$((passed + ${ok:-0}))
  failed=$((failed + ${bad:-0}))
  [[ -n "$bad" ]] && grep -E '^\[  FAILED  \]|Failure|Expected|Which is|actual' <<<"$out" | head -40
  echo "$(basename "$t"): ${ok:-0} passed, ${bad:-0} failed"
done

# --- The .exe, end to end --------------------------------------------------
echo "== windows: vantrel.exe under Wine"
need_display
if ! start_app; then
  fail "vantrel.exe shows its main window"
  finish
fi
pass "vantrel.exe shows its main window"
shot start

# Start state, size and place.
read -r left top right bottom < <(awk -F'\t' '$1 == "window" && $2 == "VantrelMainWindow" { print $3, $4, $5, $6 }' <<<"$snap")
check "main window outer size" "276x323" "$((right - left))x$((bottom - top))"
check "main window centred" "$(((desktop_w - 276) / 2)),$(((desktop_h - 323) / 2))" "$left,$top"
check "caption" "Vantrel" "$(field window VantrelMainWindow 8)"
check "start display" "0|0|" "$(text_of 编辑框1)|$(text_of 编辑框2)|$(text_of 编辑框4)"
check "start radix and keys" "1 0 0 1" "$(checked_of 十进制) $(checked_of 十六进制) $(enabled_of 字母A) $(enabled_of 数字9)"

measure_menus || fail "menus open from the keyboard"

# Clicks: 1 2 + 3 = gives 15, and 复制 puts it on the clipboard.
for k in 数字1 数字2 加号 数字3 等号; do click "$k"; done
check_soon "clicks 1 2 + 3 =" "15|12|+" '"$(text_of 编辑框1)|$(text_of 编辑框2)|$(text_of 编辑框4)"'
choose 1 0  # 编辑 / 复制
check "复制 puts the entry on the clipboard" "15" "$(xclip -o -selection clipboard 2>/dev/null)"
shot after-copy

# 粘贴 takes another program's text unchanged, full-width digits included.
click 清空
click 数字3
click 加号
printf '１２．５' | xclip -i -selection clipboard
sleep 0.3
choose 1 1  # 编辑 / 粘贴
check_soon "粘贴 shows the clipboard text" "１２．５" '"$(text_of 编辑框1)"'
click 等号
check_soon "3 + pasted １２．５ =" "15.5" '"$(text_of 编辑框1)"'

# Radix switching rewrites the entry and enables the letters.
click 清空
click 数字1
click 数字5
click 十六进制
check_soon "十六进制 rewrites 15" "F 1 0 1 0" '"$(text_of 编辑框1) $(checked_of 十六进制) $(checked_of 十进制) $(enabled_of 字母A) $(enabled_of 小数点)"'
shot hexadecimal
click 十进制
check_soon "十进制 rewrites F" "15" '"$(text_of 编辑框1)"'

# The keypad through GetAsyncKeyState: Wine sees keys while its desktop has
# the X focus; Num Lock on, then each key pressed briefly. The keypad's
# digits are sent by their keycodes' unshifted names (KP_End is keypad 1).
click 清空
xdotool windowfocus "$(desktop_window)" 2>/dev/null
xdotool key Num_Lock
sleep 0.3
press() {
  xdotool keydown "$1"
  sleep 0.1
  xdotool keyup "$1"
  sleep 0.5
}
for k in KP_End KP_Down KP_Add KP_Next KP_Enter; do press "$k"; done
check_soon "keypad 1 2 + 3 Enter" "15|12|+" '"$(text_of 编辑框1)|$(text_of 编辑框2)|$(text_of 编辑框4)"'
press KP_Divide
press BackSpace
check_soon "keypad / and Backspace" "÷|0" '"$(text_of 编辑框4)|$(text_of 编辑框1)"'
xdotool key Num_Lock

# The main keyboard types into the main window: digits, operators and "=",
# and letters only where their keys are enabled (not in decimal). Keypad
# digits typed there act once, through the polling.
click 清空
click 编辑框2
xdotool type --delay 300 'a12*3='
check_soon "typed a12*3=" "36|12|×" '"$(text_of 编辑框1)|$(text_of 编辑框2)|$(text_of 编辑框4)"'
xdotool key Num_Lock
sleep 0.3
press KP_End  # keypad 1
xdotool key Num_Lock
check_soon "keypad 1 typed into the main window acts once" "1" '"$(text_of 编辑框1)"'

# A key that the program's own menu or box acts on is theirs alone: Return
# choosing 粘贴 pastes without adding, Return choosing 关于 and Return closing
# its box repeat nothing, as the keypad's "=" would.
click 清空
printf '12.5' | xclip -i -selection clipboard
xdotool windowfocus "$(desktop_window)" 2>/dev/null
xdotool key Num_Lock
sleep 0.3
for k in KP_Home KP_Add KP_Home; do press "$k"; done  # keypad 7 + 7
xdotool key Num_Lock
check_soon "keypad 7 + 7" "7|7|+" '"$(text_of 编辑框1)|$(text_of 编辑框2)|$(text_of 编辑框4)"'
click 编辑框2
xdotool key F10 Right Down Down Return  # 编辑 / 粘贴
check_soon "Return choosing 粘贴 pastes" "12.5" '"$(text_of 编辑框1)"'
sleep 1  # five ticks: a Return counted as "=" would add now
probe
check "Return choosing 粘贴 is not also =" "12.5|7|+" "$(text_of 编辑框1)|$(text_of 编辑框2)|$(text_of 编辑框4)"
click 编辑框2
xdotool key F10 Right Right Down Return  # 帮助 / 关于
if wait_for '^box' 5; then
  xdotool key Return
  sleep 1
  probe
  check "Return choosing 关于 and closing its box is not also =" "no box|12.5" \
    "$(box_state)|$(text_of 编辑框1)"
  has '^box' && click_box_ok
else
  fail "about box opens from the keyboard"
fi
click 清空

# The about box: task-modal, no owner, its own title.
choose 2 0  # 帮助 / 关于
if wait_for '^box' 5; then
  check "about box" "岚舟by:kelvor|没有关于，别打我|0" \
    "$(box_text)|$(field window VantrelMainWindow 7)"
  shot about
  # The box's own loop goes on dispatching the main window's timer ticks,
  # so the keypad still acts while the window itself takes no clicks.
  xdotool windowfocus "$(desktop_window)" 2>/dev/null
  xdotool key Num_Lock
  press KP_Begin  # keypad 5
  xdotool key Num_Lock
  check_soon "keypad acts while the about box is open" "5" '"$(text_of 编辑框1)"'
  click_box_ok
  probe
  check "about box closed by OK" "no box, main enabled 1" "$(box_state), main enabled $(field window VantrelMainWindow 7)"
else
  fail "about box"
fi

# Voice prompts on: the voice window opens in dialog mode with one item per
# installed voice; Escape leaves it open, Alt+F4 closes it.
click 清空  # while prompts are off: "归零" would be spoken
voices=$("$wine_run" reg query 'HKLM\SOFTWARE\Microsoft\Speech\Voices\Tokens' 2>/dev/null |
  grep -c -F "Tokens\\")
choose 0 1  # 程序 / 语音提示
if wait_for '^window\tVantrelVoiceWindow' 10; then
  check "voice window lists the installed voices, main disabled" "$voices 0 选择语音库" \
    "$(awk -F'\t' '$1 == "voices" { print $2 }' <<<"$snap") $(field window VantrelMainWindow 7) $(field window VantrelVoiceWindow 8)"
  read -r vl vt vr vb < <(awk -F'\t' '$1 == "window" && $2 == "VantrelVoiceWindow" { print $3, $4, $5, $6 }' <<<"$snap")
  check "voice window size" "244x48" "$((vr - vl))x$((vb - vt))"
  shot voice-window
  xdotool key Escape
  sleep 0.5
  probe
  if has '^window\tVantrelVoiceWindow'; then
    pass "Escape leaves the voice window open"
  else
    fail "Escape closed the voice window"
  fi
  xdotool key alt+F4
  # Wine's one voice has no Language attribute: no installed voice is
  # Chinese, which the user is told once the voice window is closed.
  expect_no_chinese_voice_box no-chinese-voice
  probe
  check "voice window closed, main enabled" "no voice window 1" \
    "$(has '^window\tVantrelVoiceWindow' && echo voice window || echo no voice window) $(field window VantrelMainWindow 7)"
else
  fail "voice window opens"
fi

# Wine's SAPI voice cannot speak (Speak is a stub): each prompt shows the
# failure message, and "7" is spoken before it shows.
click 数字7
if wait_for '^box' 5; then
  check "refused prompt message" "信息：|发音失败，请确认语音库配置是否正确" \
    "$(box_text)"
  check "7 waits for the message" "0" "$(text_of 编辑框1)"
  shot speech-failed
  # Closed with Return, which is the box's alone: a Return counted as "="
  # would speak "等于7", refused, in a second box.
  xdotool key Return
  check_soon "7 shows after the message" "7" '"$(text_of 编辑框1)"'
  sleep 1
  probe
  if has '^box'; then
    fail "Return closing the message box is not also ="
    click_box_ok
  else
    pass "Return closing the message box is not also ="
  fi

else
  fail "prompt with a voice that cannot speak shows the failure message"
fi
choose 0 1  # 语音提示 off: no window opens
click 数字8
probe
check "prompts off: no window, no message" "78 none" \
  "$(text_of 编辑框1) $(has '^box|^window\tVantrelVoiceWindow' && echo shown || echo none)"
shot end

# 退出 ends the program at once with exit code 0.
choose 0 2  # 程序 / 退出
wait_app
check "退出 exit code" 0 "$exit_code"

# Escape in the main window closes it: a normal end, exit code 0.
if start_app; then
  xdotool windowfocus "$(desktop_window)" 2>/dev/null
  click 数字9
  xdotool key Escape
  wait_app
  check "Escape closes the main window, exit code" 0 "$exit_code"
else
  fail "second start"
fi

finish
