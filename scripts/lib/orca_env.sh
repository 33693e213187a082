# shellcheck shell=bash
# A real screen reader for tests: Orca, speaking Chinese through a private
# Speech Dispatcher, inside the private desktop of scripts/with-test-env.sh
# (its display, PulseAudio null sink and session bus). Source this file, then
#
#   orca_start            starts the accessibility bus (if the session bus has
#                         not yet), Speech Dispatcher and Orca, and returns
#                         once Orca listens
#   orca_mark             remembers where Orca's debug log ends now
#   orca_wait_said TEXT [SECONDS]
#                         waits until Orca has said something holding TEXT
#                         since the last mark (fails after SECONDS, 20 by
#                         default)
#   orca_focus TITLE      gives the keyboard focus to the shown window of
#                         that caption (the test desktop has no window
#                         manager to do it)
#   orca_said             prints what Orca said since the last mark, one
#                         utterance a line
#   orca_stop             stops everything orca_start started
#
# Orca runs with settings of its own in a private home (desktop keyboard
# layout, key echo on, its defaults otherwise) and with its messages and the
# role names in simplified Chinese; its debug log is $ORCA_LOG. Speech
# Dispatcher speaks with espeak-ng into the default sink of the test desktop
# (vantrel_sink), so a test can record what is heard, too. Programs started
# after orca_start find the accessibility bus turned on, as on a desktop
# where a screen reader runs.
#
# Needs: orca, speech-dispatcher, speech-dispatcher-espeak-ng, at-spi2-core,
# locales (for the zh_CN locale built here), dbus.

orca_dir=""
orca_pid=""
speechd_pid=""
orca_bus_pid=""
orca_offset=0

# Waits until the command given succeeds, for at most $1 seconds.
_orca_until() {
  local seconds=$1
  shift
  local end=$((SECONDS + seconds))
  until "$@"; do
    ((SECONDS < end)) || return 1
    sleep 0.1
  done
}

_orca_bus_owner_pid() {
  dbus-send --session --print-reply --dest=org.freedesktop.DBus /org/freedesktop/DBus \
    org.freedesktop.DBus.GetConnectionUnixProcessID string:org.a11y.Bus 2>/dev/null |
    awk '/uint32/ {print $2}'
}

orca_start() {
  orca_dir=$(mktemp -d /tmp/vantrel-orca.XXXXXX)
  export ORCA_LOG="$orca_dir/orca-debug.log"

  # Chinese messages and role names, as a Chinese desktop has them: the
  # locale is built privately, since a test machine generates none.
  mkdir -p "$orca_dir/locale"
  localedef -i zh_CN -f UTF-8 "$orca_dir/locale/zh_CN.UTF-8" 2>/dev/null ||
    { echo "orca_env: could not build the zh_CN.UTF-8 locale" >&2; return 1; }

  # The accessibility bus: the session bus starts it on the first request.
  # Stopped again by orca_stop only if it was not running before.
  local before
  before=$(_orca_bus_owner_pid)
  dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus org.a11y.Bus.GetAddress \
    >/dev/null || { echo "orca_env: no accessibility bus" >&2; return 1; }
  [[ -z "$before" ]] && orca_bus_pid=$(_orca_bus_owner_pid)

  # Speech Dispatcher with the system's configuration and modules, but its
  # own socket, log and audio: espeak-ng through PulseAudio.
  cp -r /etc/speech-dispatcher "$orca_dir/speechd"
  cat >>"$orca_dir/speechd/speechd.conf" <<'EOF'
AudioOutputMethod "pulse"
DefaultModule espeak-ng
DefaultLanguage "zh"
EOF
  # A test may add lines of its own (a higher LogLevel, say).
  [[ -n "${ORCA_SPEECHD_CONF:-}" ]] && printf '%s\n' "$ORCA_SPEECHD_CONF" >>"$orca_dir/speechd/speechd.conf"
  export SPEECHD_ADDRESS="unix_socket:$orca_dir/speechd.sock"
  speech-dispatcher -s -t 0 -C "$orca_dir/speechd" -S "$orca_dir/speechd.sock" \
    -P "$orca_dir/speechd.pid" -L "$orca_dir" >"$orca_dir/speechd.out" 2>&1 &
  speechd_pid=$!
  _orca_until 20 test -S "$orca_dir/speechd.sock" ||
    { echo "orca_env: Speech Dispatcher did not start" >&2; return 1; }

  # Orca's settings: the desktop layout (the numeric keypad reviews the
  # screen while Num Lock is off), key echo on, Speech Dispatcher.
  mkdir -p "$orca_dir/home" "$orca_dir/prefs"
  cat >"$orca_dir/prefs/user-settings.conf" <<'EOF'
{
    "general": {
        "keyboardLayout": 1,
        "enableKeyEcho": true,
        "enableEchoByCharacter": false,
        "enableEchoByWord": false,
        "speechServerFactory": "orca.speechdispatcherfactory",
        "enableSpeech": true,
        "enableBraille": false,
        "enableTutorialMessages": false,
        "startingProfile": ["Default", "default"],
        "activeProfile": ["Default", "default"]
    },
    "keybindings": {},
    "pronunciations": {},
    "profiles": {
        "default": {
            "profile": ["Default", "default"]
        }
    }
}
EOF
  # Orca's own launcher would look for (and with --replace kill) every other
  # Orca of this user on the machine, and writes its debug log in blocks. This
  # one starts the same main loop under another process name, leaving any
  # other Orca alone, and writes the log line by line so that a test can wait
  # for what Orca says.
  cat >"$orca_dir/run_orca.py" <<'EOF'
import sys
from orca import debug
debug.debugLevel = debug.LEVEL_ALL
debug.eventDebugLevel = debug.LEVEL_OFF
debug.debugFile = open(sys.argv[2], "w", buffering=1)
from orca import orca
manager = orca.getSettingsManager()
manager.activate(sys.argv[1], {})
sys.path.insert(0, manager.getPrefsDir())
sys.exit(orca.main())
EOF
  HOME="$orca_dir/home" XDG_CONFIG_HOME="$orca_dir/home/.config" \
    XDG_DATA_HOME="$orca_dir/home/.local/share" XDG_CACHE_HOME="$orca_dir/home/.cache" \
    LOCPATH="$orca_dir/locale" LANG=zh_CN.UTF-8 LANGUAGE=zh_CN LC_ALL=zh_CN.UTF-8 \
    /usr/bin/python3 "$orca_dir/run_orca.py" "$orca_dir/prefs" "$ORCA_LOG" >"$orca_dir/orca.out" 2>&1 &
  orca_pid=$!
  if ! _orca_until 60 grep -q "ORCA: Starting registry" "$ORCA_LOG" 2>/dev/null; then
    echo "orca_env: Orca did not start; its output:" >&2
    tail -20 "$orca_dir/orca.out" >&2
    return 1
  fi
  orca_mark
}

orca_focus() {
  timeout 30 xdotool search --sync --onlyvisible --name "^$1\$" windowfocus --sync
}

orca_mark() {
  orca_offset=$(stat -c %s "$ORCA_LOG")
}

# What Orca handed its speech server since the mark, one utterance a line,
# without the quotes of the debug log.
orca_said() {
  tail -c +"$((orca_offset + 1))" "$ORCA_LOG" |
    sed -n "/SPEECH OUTPUT: '/{s/^.*SPEECH OUTPUT: '//; s/'[[:space:]]*\\[\\{0,1\\}{.*\$//; s/'[[:space:]]*\$//; p}"
}

orca_wait_said() {
  local text=$1 seconds=${2:-20}
  _orca_until "$seconds" _orca_has_said "$text"
}

_orca_has_said() {
  orca_said | grep -qF -- "$1"
}

# Ends process $1: asks first, and kills it if it has not ended after five
# seconds (Orca, asked to stop, may wait for a speech server that is going).
_orca_end() {
  local pid=$1
  [[ -n "$pid" ]] || return 0
  kill "$pid" 2>/dev/null || return 0
  _orca_until 5 _orca_gone "$pid" || kill -KILL "$pid" 2>/dev/null
  wait "$pid" 2>/dev/null
  return 0
}

_orca_gone() {
  ! kill -0 "$1" 2>/dev/null
}

orca_stop() {
  _orca_end "$orca_pid"
  _orca_end "$speechd_pid"
  [[ -n "$orca_bus_pid" ]] && kill "$orca_bus_pid" 2>/dev/null
  orca_pid="" speechd_pid="" orca_bus_pid=""
  [[ -n "$orca_dir" && -z "${ORCA_KEEP:-}" ]] && rm -rf "$orca_dir"
  return 0
}
