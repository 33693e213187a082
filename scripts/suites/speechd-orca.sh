#!/usr/bin/env bash
# Vantrel beside a real screen reader: Orca 43 with key echo on and the
# calculator both speaking through one private Speech Dispatcher; keypad
# keys typed with prompts on. Speech Dispatcher's log shows every message
# played, whose it was and when: Orca's and Vantrel's one after another,
# never together, every Vantrel prompt played in full
# (speech/speechd/tests/orca_coexistence.py). Needs the dev build.
# Ends with "N passed, N failed".
set -uo pipefail
cd "$(dirname "$0")/../.." || exit 1

# shellcheck source=scripts/lib/suite.sh
source scripts/lib/suite.sh
# shellcheck source=scripts/lib/orca_env.sh
source scripts/lib/orca_env.sh
finish_suite() { orca_stop; }

program=build/dev/ui/vantrel
if [[ ! -x $program ]]; then
  fail "the dev build holds $program"
  finish
fi

echo "== Speech Dispatcher beside Orca"
# Level 5 logs each message with its client and text, and its playback's end.
export ORCA_SPEECHD_CONF="LogLevel 5"
if ! orca_start; then
  fail "Orca starts with its private Speech Dispatcher"
  finish
fi
pass "Orca starts with its private Speech Dispatcher"

log="$orca_dir/speech-dispatcher.log"
mkdir -p artifacts/speechd-orca
out=artifacts/speechd-orca/timeline.txt
/usr/bin/python3 speech/speechd/tests/orca_coexistence.py "$program" "$log" >"$out" 2>&1
status=$?
while read -r line; do
  case $line in
    "ok "*) pass "${line#ok }" ;;
    "not ok "*) fail "${line#not ok }" ;;
    *) echo "$line" ;;
  esac
done <"$out"
[[ $status -eq 0 ]] || fail "the checks ran to their end (exit status $status)"
cp "$log" artifacts/speechd-orca/ 2>/dev/null
finish
