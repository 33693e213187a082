#!/usr/bin/env bash
# Runs a command inside a private test desktop: its own Xvfb display, its own
# PulseAudio server with a null sink (monitor: vantrel_sink.monitor), and its
# own session bus. Everything is stopped again when the command ends.
#   scripts/with-test-env.sh ctest --preset dev
set -euo pipefail

work=$(mktemp -d /tmp/vantrel-env.XXXXXX)
export XDG_RUNTIME_DIR="$work/runtime"
mkdir -p -m 700 "$XDG_RUNTIME_DIR"

cleanup() {
  [[ -n "${xvfb_pid:-}" ]] && kill "$xvfb_pid" 2>/dev/null || true
  pulseaudio --kill >/dev/null 2>&1 || true
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

# Display: Xvfb takes the first free number itself and writes it back
# (-displayfd), so two test runs started at the same instant never pick the
# same one. -noreset: by default Xvfb starts afresh whenever its last client
# leaves and refuses connections meanwhile, so a program started just after
# another ended could find no display.
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -noreset \
  3>"$work/display" >"$work/xvfb.log" 2>&1 &
xvfb_pid=$!
display=""
for _ in $(seq 200); do
  display=$(cat "$work/display" 2>/dev/null) && [[ -n "$display" ]] && break
  sleep 0.05
done
if [[ -z "$display" ]]; then
  cat "$work/xvfb.log" >&2
  echo "with-test-env: Xvfb did not start" >&2
  exit 1
fi
export DISPLAY=":$display"

# Sound: a private server, never the user's. Root needs --system=no and a home.
export HOME="${HOME:-$work}"
pulseaudio -n --daemonize=yes --exit-idle-time=-1 --disallow-exit --use-pid-file=yes \
  --log-target=file:"$work/pulse.log" \
  --load="module-null-sink sink_name=vantrel_sink" \
  --load="module-native-protocol-unix" >/dev/null 2>&1 || echo "with-test-env: PulseAudio did not start" >&2
for _ in $(seq 100); do pactl info >/dev/null 2>&1 && break; sleep 0.05; done
pactl set-default-sink vantrel_sink >/dev/null 2>&1 || true
export VANTREL_TEST_SINK=vantrel_sink

# Speech Dispatcher: a program that finds none running starts one on demand,
# with the system's settings, and it outlives the test. Here none is started
# on demand (libspeechd runs SPEECHD_CMD to start one), so programs under
# test speak with the built-in engine unless a test starts a server of its
# own and points them at it (SPEECHD_ADDRESS).
export SPEECHD_CMD=false

# Without a session bus Qt starts a dbus-daemon that outlives it.
dbus-run-session -- "$@"
