#!/usr/bin/env bash
# Runs a test program on Qt's Wayland platform, under a Weston compositor of
# its own that runs as a window of the test display ($DISPLAY, scripts/
# with-test-env.sh). Weston's X11 backend gives it a real seat: keys typed
# into the test display through XTest while its window has the focus reach
# the focused Wayland window, as a keyboard's would.
#   under_weston.sh xwayland|no-xwayland PROGRAM [ARGUMENTS...]
# With xwayland, Weston also runs XWayland and the program gets its display
# as $DISPLAY, as on a Wayland desktop; without, the program has no X
# display at all. Either way the keys are typed on the test display
# ($VANTREL_TEST_KEYBOARD_DISPLAY). Exits 77 (skipped) when Weston or Qt's
# Wayland platform is not installed.
set -uo pipefail

mode=$1
shift
if ! command -v weston >/dev/null || [[ -z "${DISPLAY:-}" ]] ||
  ! compgen -G "/usr/lib/*/qt6/plugins/platforms/libqwayland-generic.so" >/dev/null; then
  echo "under_weston: needs weston, qt6-wayland and a test display" >&2
  exit 77
fi
if [[ $mode == xwayland ]] && ! command -v Xwayland >/dev/null; then
  echo "under_weston: needs xwayland" >&2
  exit 77
fi

work=$(mktemp -d /tmp/vantrel-weston.XXXXXX)
export XDG_RUNTIME_DIR=${XDG_RUNTIME_DIR:-$work}
socket="vantrel-weston-$$"
options=(--backend=x11-backend.so --use-pixman --width=640 --height=480 --idle-time=0
  --shell=kiosk-shell.so --socket="$socket" --log="$work/weston.log")
[[ $mode == xwayland ]] && options+=(--xwayland)
weston "${options[@]}" &
weston_pid=$!
# Weston goes on spinning if its X server vanishes first: it is stopped
# before the test display is.
cleanup() {
  kill "$weston_pid" 2>/dev/null
  wait "$weston_pid" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

waited() {  # waited COMMAND...: true once COMMAND succeeds, within 10 s
  for _ in $(seq 200); do
    "$@" && return 0
    kill -0 "$weston_pid" 2>/dev/null || return 1
    sleep 0.05
  done
  return 1
}
weston_window() { xdotool search --class "Weston Compositor" 2>/dev/null | head -1; }
if ! waited test -S "$XDG_RUNTIME_DIR/$socket" || ! waited test -n "$(weston_window)"; then
  cat "$work/weston.log" >&2
  echo "under_weston: Weston did not start" >&2
  exit 1
fi
# The keys typed on the test display go to the window that has its focus.
xdotool windowfocus --sync "$(weston_window)"
# Weston learns the X server's Num Lock only when it changes, so it is
# toggled twice: Weston then starts with the lock as the test display has it.
xdotool key Num_Lock key Num_Lock

keyboard_display=$DISPLAY
if [[ $mode == xwayland ]]; then
  xwayland_display() { sed -n 's/.*xserver listening on display \(:[0-9]*\).*/\1/p' "$work/weston.log" | head -1; }
  if ! waited test -n "$(xwayland_display)"; then
    cat "$work/weston.log" >&2
    echo "under_weston: XWayland did not start" >&2
    exit 1
  fi
  DISPLAY=$(xwayland_display)
  export DISPLAY
else
  unset DISPLAY
fi
VANTREL_TEST_KEYBOARD_DISPLAY=$keyboard_display WAYLAND_DISPLAY=$socket QT_QPA_PLATFORM=wayland "$@"
