#!/usr/bin/env bash
# Wake-ups of the running calculator: idle, and while a keypad key is held.
# The keypad polling lets 时钟1 rest while no polled key is down, so an idle
# calculator should not wake up at all. Counts context switches (each one a
# wake-up of a sleeping thread) from /proc, per thread, over a few seconds.
#   scripts/with-test-env.sh bench/keypad_idle_wakeups.sh [build-dir] [seconds]
set -euo pipefail
build=${1:-build/dev}
seconds=${2:-10}
app="$build/ui/vantrel"
[[ -x "$app" ]] || { echo "no $app: build first" >&2; exit 1; }
[[ -n "${DISPLAY:-}" ]] || { echo "needs a display: run under scripts/with-test-env.sh" >&2; exit 1; }

"$app" >/dev/null 2>&1 &
pid=$!
trap 'kill $pid 2>/dev/null || true' EXIT
sleep 3  # start-up, and the first ticks that find nothing

switches() {  # thread id -> voluntary + involuntary context switches
  for task in /proc/$pid/task/*; do
    awk -v t="${task##*/}" '/ctxt_switches/ {s += $2} END {print t, s}' "$task/status"
  done
}
measure() {  # label; prints wake-ups per second, main thread and all threads
  local before after
  before=$(switches)
  sleep "$seconds"
  after=$(switches)
  join <(sort <<<"$before") <(sort <<<"$after") |
    awk -v pid="$pid" -v s="$seconds" -v label="$1" '
      { d = $3 - $2; all += d; if ($1 == pid) main = d }
      END { printf "%-28s main thread %6.1f/s   all threads %6.1f/s\n", label, main / s, all / s }'
}

measure "idle"
# A keypad key held: 时钟1 ticks, and each tick enters a digit.
xdotool key Num_Lock  # the test display starts with Num Lock off
xdotool keydown 84    # keypad 5 on the stock keymap
measure "keypad 5 held"
xdotool keyup 84
sleep 1
measure "idle again"
