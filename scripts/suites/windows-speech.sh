#!/usr/bin/env bash
# shellcheck disable=SC2016,SC2119  # check_soon takes expressions to evaluate later; functions take no script arguments
# Speech of the Windows build, end to end: the real vantrel.exe under Wine,
# used with real clicks and keys, talks to a SAPI stand-in
# (speech/sapi/tests/sapi_standin/) registered in place of SAPI's voice and
# token category in a Wine prefix of this suite's own. The stand-in's voices
# and results come from a file the suite writes, and its log of every call,
# with the count of references after each AddRef and Release, shows what the
# program asked of SAPI. Logs and screenshots go to artifacts/windows-speech/.
# Ends with "N passed, N failed".
set -uo pipefail
cd "$(dirname "$0")/../.." || exit 1
# Apart from the prefix of scripts/suites/windows.sh, which keeps Wine's own
# SAPI.
base_prefix="${VANTREL_WINEPREFIX:-$PWD/build/win32-wine}"
export VANTREL_WINEPREFIX="$base_prefix-speech"
# shellcheck source=scripts/suites/lib/windows.sh
source scripts/suites/lib/windows.sh
artifacts=$root/artifacts/windows-speech
mkdir -p "$artifacts"

cross_build
standin=$build/speech/sapi/tests/sapi_standin/vantrel_sapi_standin.dll

# A Unix path as Wine's drive Z: shows it.
windows_path() { printf 'Z:%s' "${1//\//\\}"; }

# --- The stand-in in the prefix -------------------------------------------
echo "== windows-speech: Wine prefix $WINEPREFIX"
# Made once, as a copy of the Windows suite's prefix, which is made once too
# and takes minutes.
if [[ ! -e "$WINEPREFIX/.vantrel-ready" ]]; then
  { VANTREL_WINEPREFIX=$base_prefix "$wine_run" && rm -rf "$WINEPREFIX" &&
    cp -a "$base_prefix" "$WINEPREFIX"; } || {
    fail "Wine prefix"
    finish
  }
fi
# COM finds an in-process server through HKLM's classes; Wine 8 does not
# read per-user registrations there. Threading model "Both" puts the objects
# in the program's own apartment, as SAPI's are.
dll_path=$(windows_path "$root/$standin")
{
  echo "REGEDIT4"
  for clsid in '{96749377-3391-11D2-9EE3-00C04F797396}' '{A910187F-0C7A-45AC-92CC-59EDAFB77B53}'; do
    printf '\n[HKEY_LOCAL_MACHINE\\Software\\Classes\\CLSID\\%s\\InprocServer32]\n' "$clsid"
    printf '@="%s"\n"ThreadingModel"="Both"\n' "${dll_path//\\/\\\\}"
  done
} >"$artifacts/standin.reg"
"$wine_run" regedit /S "$(windows_path "$artifacts/standin.reg")" >/dev/null 2>&1
registered=$("$wine_run" reg query \
  'HKLM\Software\Classes\CLSID\{96749377-3391-11D2-9EE3-00C04F797396}\InprocServer32' /ve 2>/dev/null |
  grep -c -F "vantrel_sapi_standin.dll")
check "stand-in registered for SpVoice" 1 "$registered"

echo "== windows-speech: vantrel.exe with the stand-in"
need_display

config=$artifacts/voices.txt
log=$artifacts/sapi.log
VANTREL_SAPI_STANDIN_CONFIG=$(windows_path "$config")
VANTREL_SAPI_STANDIN_LOG=$(windows_path "$log")
export VANTREL_SAPI_STANDIN_CONFIG VANTREL_SAPI_STANDIN_LOG

# Five voices: a description in the interface language (804) beside a
# default one that must not be read; a default description only, in a script
# GBK cannot write; no description at all; then two Chinese voices, of which
# the first enumerated is the default. Their Language attributes say which
# speak Chinese.
write_voices() {
  cat >"$config" <<'EOF'
voice Zira
value 804 英语女声 Zira
default Microsoft Zira Desktop - English, not chinese
attribute Language 409
voice Kanya
default ภาษาไทย Kanya
attribute Language 41E
voice Mute
voice Huihui
value 804 Microsoft Huihui Desktop - CHINESE (Simplified)
default Huihui
attribute Language 804
voice Kangkang
value 804 康康 中文
attribute Language 804
EOF
}
new_log() {
  : >"$log"
  mark=0
}
voice_items='0 英语女声 Zira|1 ??????? Kanya|2 |3 Microsoft Huihui Desktop - CHINESE (Simplified)|4 康康 中文|'

# What the log holds since the last mark, without the serial numbers of the
# objects.
mark=0
set_mark() { mark=$(wc -l <"$log"); }
since_mark() { tail -n +$((mark + 1)) "$log" | sed -E 's/#[0-9]+//g'; }
# The calls to SAPI since the mark, one a line, without reference counting;
# "destroyed" lines show when an object's last reference went.
calls() {
  since_mark |
    awk -F'\t' '$2 !~ /^(AddRef|Release|QueryInterface|created|loaded|unloaded|DllCanUnloadNow)$/'
}
calls_of() {  # calls_of METHOD: the arguments and results of its calls, "|" after each
  since_mark |
    awk -F'\t' -v m="$1" '$2 == m { $1 = ""; $2 = ""; sub(/^\t\t/, ""); printf "%s|", $0 }' OFS='\t'
}
# Objects the stand-in made that were not destroyed, and calls it does not
# implement.
leftovers() {
  awk -F'\t' '$2 == "created" { live[$1] = 1 } $2 == "destroyed" { delete live[$1] }
    END { for (o in live) printf "%s ", o }' "$log"
}
check_released() {  # check_released WHEN
  local left
  left=$(leftovers)
  check "every COM object released at $1" "none" "${left:-none}"
  check "no call the stand-in lacks ($1)" "" "$(grep -P '\tunexpected\t' "$log")"
}

# --- Start-up, the voice window, a pick, prompts, 退出 ----------------------
write_voices
new_log
if ! start_app; then
  fail "vantrel.exe shows its main window"
  finish
fi
shot start

# Opening: one voice, then one walk over the voices that reads each name in
# the interface language (804), else by its default description, releases
# each token after use (the voice keeps the one it speaks with), and stops at
# the first Chinese name.
voice_made=$(
  cat <<'EOF'
dll	DllGetClassObject	{96749377-3391-11D2-9EE3-00C04F797396}	{00000001-0000-0000-C000-000000000046}	=> 0x00000000 factory
factory	CreateInstance	outer=null	{6C44DF74-72B9-4992-A1EC-EF996E0422D4}	=> 0x00000000 voice
factory	destroyed
EOF
)
# Every walk: the category only until the enumeration has begun, then the
# voices one at a time, each named by its 804 value, else by its default one.
walk_to_huihui=$(
  cat <<'EOF'
dll	DllGetClassObject	{A910187F-0C7A-45AC-92CC-59EDAFB77B53}	{00000001-0000-0000-C000-000000000046}	=> 0x00000000 factory
factory	CreateInstance	outer=null	{2D3D3845-39AF-4850-BBF9-40B49780011D}	=> 0x00000000 category
factory	destroyed
category	SetId	"HKEY_LOCAL_MACHINE\SOFTWARE\Microsoft\Speech\Voices"	create=0	=> 0x00000000
category	EnumTokens	""	""	=> 0x00000000 enum
category	destroyed
enum	GetCount	=> 0x00000000 5
enum	Next	1	fetched=null	=> 0x00000000 token:Zira
token:Zira	GetStringValue	"804"	=> 0x00000000 "英语女声 Zira"
token:Zira	destroyed
enum	Next	1	fetched=null	=> 0x00000000 token:Kanya
token:Kanya	GetStringValue	"804"	=> 0x8004503A
token:Kanya	GetStringValue	null	=> 0x00000000 "ภาษาไทย Kanya"
token:Kanya	destroyed
enum	Next	1	fetched=null	=> 0x00000000 token:Mute
token:Mute	GetStringValue	"804"	=> 0x8004503A
token:Mute	GetStringValue	null	=> 0x8004503A
token:Mute	destroyed
enum	Next	1	fetched=null	=> 0x00000000 token:Huihui
token:Huihui	GetStringValue	"804"	=> 0x00000000 "Microsoft Huihui Desktop - CHINESE (Simplified)"
EOF
)
# Opening stops the walk at the first Chinese name; the voice keeps that
# token.
opening="$voice_made
$walk_to_huihui
voice	SetVoice	token:Huihui	=> 0x00000000
enum	destroyed"
# Listing goes on to the end of the voices.
listing="$walk_to_huihui
token:Huihui	destroyed
enum	Next	1	fetched=null	=> 0x00000000 token:Kangkang
token:Kangkang	GetStringValue	\"804\"	=> 0x00000000 \"康康 中文\"
token:Kangkang	destroyed
enum	Next	1	fetched=null	=> 0x00000001
enum	destroyed"
check "opening: a voice, the names walked, the first Chinese one chosen" "$opening" "$(calls)"
measure_menus || fail "menus open from the keyboard"

# 语音提示 on: the engine is opened afresh (the old voice and the token it
# kept are released), and the window lists every voice in enumeration order,
# the name GBK cannot write with "?" for each such character, none picked.
set_mark
choose 0 1 # 程序 / 语音提示
if wait_for '^window\tVantrelVoiceWindow' 10; then
  check "voice window opens with no voice picked" "" "$(text_of 组合框1)"
  check "reopening releases the voice and its token, opens afresh, then lists the voices" \
    "token:Huihui	destroyed
voice	destroyed
$opening
$listing" "$(calls)"
  shot voice-window
  # A pick as a person makes it: into the combo box, F4 drops its list, a
  # click on the voice.
  set_mark
  click 组合框1
  xdotool key F4
  if wait_for '^droplist' 5; then
    shot voice-list
    check "the dropped list shows the voices' names in order" "$voice_items" \
      "$(awk -F'\t' '$1 == "item" { printf "%s %s|", $2, $3 }' <<<"$snap")"
    read -r list_top item_h < <(awk -F'\t' '$1 == "droplist" { print $3, $6; exit }' <<<"$snap")
    xdotool mousemove "$(field control 组合框1 3)" $((list_top + 1 + item_h + item_h / 2)) click 1
    sleep 0.5
    check_soon "the pick shows in the combo box" "??????? Kanya" '"$(text_of 组合框1)"'
  else
    fail "F4 drops the voice list"
  fi
  xdotool key alt+F4
  sleep 0.8
  check "closing after a pick: SetVoice with that voice's token" "token:Kanya	=> 0x00000000|" \
    "$(calls_of SetVoice)"
  probe
  check "a Chinese voice installed: no message" "no box" "$(box_state)"
else
  fail "voice window opens"
fi

# Prompts: one Speak per phrase, in order, of its UTF-16 text, with
# SPF_ASYNC (1) alone and no stream number asked for.
set_mark
for k in 数字7 加号 数字5 等号 十六进制; do click "$k"; done
check_soon "7 + 5 = then 十六进制" "C" '"$(text_of 编辑框1)"'
sleep 0.3 # the radix change is spoken after it shows
probe
check "no failure message while the voice speaks" "no box" "$(box_state)"
spoken=""
for phrase in 7 加 5 等于十二 十进制转十六进制; do
  spoken+="\"$phrase\"	flags=1	stream=null	=> 0x00000000|"
done
check "prompts spoken in order, the result in words" "$spoken" "$(calls_of Speak)"
shot prompts

# Results as a Chinese voice would misread them if given the digits (a
# binary 1011 as 一千零一十一, 1e+013 spelt out): each is spoken in the words
# of the radix it is written in, letters by name and a space apart, zero
# outside decimal as 零.
results_spoken() {
  since_mark | awk -F'\t' '$2 == "Speak" && $3 ~ /^"等于/ { printf "%s|", substr($3, 2, length($3) - 2) }'
}
keys() { for k in "$@"; do click "$k"; done; }
set_mark
keys 清空 字母F 字母F 字母F 字母F 加号 数字0 等号 # FFFF + 0 in hexadecimal
keys 八进制 清空 数字3 数字7 数字7 加号 数字0 等号
keys 二进制 清空 数字1 数字0 数字1 数字0 加号 数字1 等号
keys 清空 数字1 减号 数字1 等号 # zero, shown as nothing
keys 十进制 清空 数字1 数字0 数字0 数字0 数字0 数字0 数字0 数字0 乘号 数字1 数字0 数字0 数字0 数字0 数字0 数字0 等号
check_soon "10000000 × 1000000 shows in exponent form" "1e+013" '"$(text_of 编辑框1)"'
keys 清空 数字1 除号 数字0 等号
check_soon "1 ÷ 0 shows an infinity" "1.#INF" '"$(text_of 编辑框1)"'
sleep 0.3
check "results spoken in words: hexadecimal, octal, binary, binary zero, exponent, infinity" \
  "等于F F F F|等于三七七|等于一零一一|等于零|等于一乘以十的十三次方|等于无穷大|" "$(results_spoken)"
check "a key's digit or letter is spoken as it is" \
  "\"F\"	flags=1	stream=null	=> 0x00000000|" "$(calls_of Speak | cut -d'|' -f2)|"

# 退出 ends the program at once; by then every object has been released.
choose 0 2 # 程序 / 退出
wait_app
check "退出 exit code" 0 "$exit_code"
check_released 退出
cp "$log" "$artifacts/sapi-exit-menu.log"

# --- No Chinese voice installed --------------------------------------------
# An English Windows without the Chinese speech pack: no voice's Language is
# Chinese. Switching prompts on tells the user once per run; prompts go on
# with the voice the rule picked.
cat >"$config" <<'EOF'
voice Zira
default Microsoft Zira Desktop - English (United States)
attribute Language 409
voice David
default Microsoft David Desktop - English (United States)
attribute Language 409
EOF
no_chinese_voice='没有安装中文语音库，语音提示会用其他语言的语音朗读，汉字提示和结果可能听不到或听不懂。'
no_chinese_voice+='添加中文语音：打开 Windows 的“设置 > 时间和语言 > 语音”，在“管理语音”中选择“添加语音”，'
no_chinese_voice+='添加中文（简体，中国）的语音；或在“设置 > 时间和语言 > 语言和区域”中添加中文，'
no_chinese_voice+='并为它安装“文本到语音转换”功能。添加后请重新打开“语音提示”。'
new_log
if start_app; then
  choose 0 1 # 语音提示 on
  if wait_for '^window\tVantrelVoiceWindow' 10; then
    xdotool key alt+F4
    if wait_for '^box' 5; then
      check "no Chinese voice: the message once the voice window is closed" \
        "信息：|$no_chinese_voice" "$(box_text)"
      shot no-chinese-voice
      click_box_ok
    else
      fail "no Chinese voice: the message"
    fi
  else
    fail "voice window opens"
  fi
  set_mark
  click 数字7
  check_soon "prompts go on with the voice the rule picked" "7 no box" \
    '"$(text_of 编辑框1) $(has "^box" && echo box || echo no box)"'
  check "the prompt is spoken" "\"7\"	flags=1	stream=null	=> 0x00000000|" "$(calls_of Speak)"
  choose 0 1 # off
  choose 0 1 # on again
  if wait_for '^window\tVantrelVoiceWindow' 10; then
    xdotool key alt+F4
    sleep 0.8
    probe
    check "the message is shown once per run" "no box" "$(box_state)"
  else
    fail "voice window opens again"
  fi
  choose 0 2 # 退出
  wait_app
  check "退出 exit code" 0 "$exit_code"
  check_released "退出 without a Chinese voice"
  cp "$log" "$artifacts/sapi-no-chinese-voice.log"
else
  fail "start without a Chinese voice"
fi

# --- A voice made late, a refused phrase, and Escape -----------------------
# The voice cannot be made at start but can when prompts are switched on; the
# only Chinese name is one holding "中文". The first Speak succeeds with a
# remark (S_FALSE), the next ones fail.
cat >"$config" <<'EOF'
voice Zira
value 804 英语女声 Zira
attribute Language 409
voice Kangkang
value 804 康康 中文
attribute Language 804
result CreateInstance 0x80004005 0x00000000
result Speak 0x00000001 0x80004005
EOF
new_log
if start_app; then
  check "a voice that cannot be made: nothing more asked" "factory	CreateInstance	outer=null	{6C44DF74-72B9-4992-A1EC-EF996E0422D4}	=> 0x80004005
factory	destroyed" "$(calls | grep -v -P '^dll\t')"
  choose 0 1 # 语音提示 on
  if wait_for '^window\tVantrelVoiceWindow' 10; then
    check "made when prompts are switched on, 中文 chosen, the voices listed" \
      "token:Kangkang	=> 0x00000000|2" "$(calls_of SetVoice)$(awk -F'\t' '$1 == "voices" { print $2 }' <<<"$snap")"
    set_mark
    xdotool key alt+F4 # closed without a pick
    sleep 0.8
    check "closing without a pick switches no voice" "" "$(calls_of SetVoice)"
  else
    fail "voice window opens"
  fi
  click 数字7 # spoken before it shows: a failure message would hold it back
  check_soon "a success with a remark is no failure" "7 no box" \
    '"$(text_of 编辑框1) $(has "^box" && echo box || echo no box)"'
  click 数字8
  if wait_for '^box' 5; then
    check "refused phrase: the failure message" "信息：|发音失败，请确认语音库配置是否正确" \
      "$(box_text)"
    shot speech-failed
    click_box_ok
    check_soon "8 shows after the message" "78" '"$(text_of 编辑框1)"'
  else
    fail "refused phrase shows the failure message"
  fi
  click 编辑框2 # the main window takes the keys again
  xdotool key Escape
  wait_app
  check "Escape closes the main window, exit code" 0 "$exit_code"
  check_released Escape
  cp "$log" "$artifacts/sapi-escape.log"
else
  fail "second start"
fi

finish
