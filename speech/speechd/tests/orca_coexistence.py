#!/usr/bin/python3
"""Vantrel beside a running Orca, both speaking through one Speech
Dispatcher: the calculator is started, its prompts switched on through the
menu as a screen-reader user does it, and keypad keys are typed while Orca
echoes them. Speech Dispatcher's own log (LogLevel 5) then shows every
message it played, whose it was, and when it began and ended.

Prints one "ok NAME" or "not ok NAME: WHY" line per check, then the timeline
of what was heard.

    orca_coexistence.py PROGRAM SPEECHD_LOG
(inside scripts/with-test-env.sh, after orca_start of scripts/lib/orca_env.sh)
"""

import datetime
import os
import re
import subprocess
import sys
import time

import pyatspi

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "..",
                                "ui", "tests"))
from atspi_tree import click, find, states, wait_for  # noqa: E402

PROGRAM, SPEECHD_LOG = sys.argv[1], sys.argv[2]
SUITE_LIB = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "..",
                         "scripts", "suites", "lib")
CLOSE_WINDOW = os.path.join(SUITE_LIB, "close_window.py")
PRESS_KEYS = os.path.join(SUITE_LIB, "press_keys.py")
# Four keypad keys, one each half second: well apart for the calculator's
# 200 ms polling, and quick enough that Orca's echo of one key and
# Vantrel's prompt for the one before are due at the same time.
KEYS = ["KP_1", "KP_Add", "KP_2", "KP_Enter"]


def request_close(title):
    """What a window manager's close button does: WM_DELETE_WINDOW."""
    subprocess.run([CLOSE_WINDOW, title], check=True)


def plain(ssml):
    """A message's text without the <speak> element and the index marks the
    server and Orca put in."""
    return re.sub(r"</?speak>|<mark [^>]*/>", "", ssml).strip()


STAMP = re.compile(r"^\[\w+ (\w+ +\d+ [\d:]+ \d+) : (\d+)\] speechd: +(.*)$")


def parse_log(path):
    """Every message Speech Dispatcher played: (client, text, start, end, stopped)."""
    client_of_fd = {}
    queued = []  # (client, text) in the order the server took them
    played = []
    last_fd = None
    current = None
    with open(path, errors="replace") as log:
        for line in log:
            m = STAMP.match(line.rstrip("\n"))
            if not m:
                continue
            when = datetime.datetime.strptime(m.group(1), "%b %d %H:%M:%S %Y") + \
                datetime.timedelta(microseconds=int(m.group(2)))
            text = m.group(3)
            data = re.match(r"(\d+):DATA:\|(.*)$", text)
            if data:
                last_fd = data.group(1)
                name = re.match(r'SET SELF CLIENT_NAME "?([^"\s]+)', data.group(2), re.I)
                if name:
                    client_of_fd[last_fd] = name.group(1).split(":")[1].lower()
                continue
            q = re.match(r"Queueing message \|(.*)\| with priority", text, re.S)
            if q:
                # A client that sends SSML (Orca) has its message queued with
                # the <speak> element the output module is sent anyway.
                queued.append((client_of_fd.get(last_fd, "?"), plain(q.group(1))))
                continue
            sent = re.match(r"Command sent to output module: \|(<speak>.*</speak>)\|", text)
            if sent:
                spoken = plain(sent.group(1))
                client = "?"
                for i, (who, t) in enumerate(queued):
                    if t == spoken:
                        client = who
                        del queued[i]
                        break
                current = {"client": client, "text": spoken, "start": when, "end": None,
                           "stopped": False, "heard": False}
                played.append(current)
                continue
            # Vantrel marks the end of its last phrase and may stop the
            # message there, cutting only the synthesiser's closing pause.
            if current is not None and "INDEX MARK: vantrel-spoken" in text:
                current["heard"] = True
                continue
            if current is not None and text.startswith("Command sent to output module: |STOP"):
                if current["end"] is None:
                    current["stopped"] = True
                continue
            if current is not None and "playback thread detected stop" in text:
                if current["end"] is None:
                    current["end"] = when
                    current["stopped"] = True
                continue
            if current is not None and "playback thread reporting end" in text:
                if current["end"] is None:
                    current["end"] = when
    return played, queued


def main():
    results = []

    def check(name, ok, why=""):
        results.append(ok)
        print(("ok " if ok else "not ok ") + name + ("" if ok else ": " + why), flush=True)

    env = dict(os.environ, QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1")
    process = subprocess.Popen([PROGRAM], env=env)
    try:
        desktop = pyatspi.Registry.getDesktop(0)
        app = wait_for(lambda: next((a for a in desktop if a is not None and
                                     a.get_process_id() == process.pid), None),
                       what="the program on the accessibility bus")
        frame = wait_for(lambda: find(app, "Vantrel", "frame"), what="the main window")
        wait_for(lambda: "showing" in states(frame), what="the main window shown")

        # 程序 > 语音提示, then the voice window closed without a pick.
        click(find(frame, "程序", "menu item"))
        item = find(frame, "语音提示")
        wait_for(lambda: "showing" in states(item), what="语音提示 on screen")
        time.sleep(0.2)
        click(item)
        wait_for(lambda: find(app, "选择语音库", "dialog"), what="the voice window")
        request_close("选择语音库")
        wait_for(lambda: find(app, "选择语音库", "dialog") is None, what="the voice window closed")
        subprocess.run(["xdotool", "search", "--sync", "--onlyvisible", "--name", "^Vantrel$",
                        "windowfocus", "--sync"], check=True, capture_output=True)
        subprocess.run([PRESS_KEYS, "--num-lock", "on"], check=True)
        time.sleep(1.0)

        for key in KEYS:
            subprocess.run(["xdotool", "key", key], check=True)
            time.sleep(0.5)

        # Done when the server has played nothing new for three seconds.
        def settled():
            played, _ = parse_log(SPEECHD_LOG)
            if not played or played[-1]["end"] is None:
                return False
            return os.path.getsize(SPEECHD_LOG) == settled.size and \
                time.monotonic() - settled.since > 3
        settled.size, settled.since = -1, time.monotonic()

        def still():
            size = os.path.getsize(SPEECHD_LOG)
            if size != settled.size:
                settled.size, settled.since = size, time.monotonic()
            return settled()
        wait_for(still, timeout=60, what="the speech to end")
    finally:
        process.terminate()
        process.wait(timeout=20)

    played, never = parse_log(SPEECHD_LOG)
    played = [p for p in played if p["start"] is not None]
    ours = [p for p in played if p["client"] == "vantrel"]
    orca = [p for p in played if p["client"] == "orca"]
    # Prompts that came while one of Vantrel's messages was speaking were
    # sent together as one message, a break between each two.
    prompts = [piece for p in ours for piece in re.split(r"<break [^>]*/>", plain(p["text"]))
               if piece.strip()]
    check("Vantrel's prompts go through Speech Dispatcher", len(prompts) >= len(KEYS),
          "%d of %d prompts played" % (len(prompts), len(KEYS)))
    check("every prompt is played, none dropped before its turn",
          not any(who == "vantrel" for who, _ in never),
          "never played: %s" % [t for who, t in never if who == "vantrel"])
    check("the last prompt is the result", bool(prompts) and prompts[-1].startswith("等于"),
          prompts[-1] if prompts else "none")
    cut = [p["text"] for p in ours if not p["end"] or (p["stopped"] and not p["heard"])]
    check("each prompt is played to its end", not cut, "%s" % cut)
    check("Orca spoke too", len(orca) > 0, "no message of Orca's played")
    # A message its client stopped before the module reported any playback
    # (Orca cancelling its own echo as the next key comes) has no end in the
    # log; it made no sound after the stop. Orca's messages following each
    # other are Orca's own business; what counts is Vantrel beside them.
    def sounds_into(a, b):
        if a["end"] is None:
            return not a["stopped"]
        return b["start"] < a["end"]
    overlaps = [(a["text"], b["text"]) for a, b in zip(played, played[1:])
                if "vantrel" in (a["client"], b["client"]) and sounds_into(a, b)]
    check("Vantrel's and Orca's messages never at once", not overlaps, "%s" % overlaps)

    print("\nTimeline (Speech Dispatcher's log):")
    t0 = played[0]["start"] if played else None
    for p in played:
        end = (p["end"] - t0).total_seconds() if p["end"] else float("nan")
        print("  %8.3f - %8.3f s  %-8s %s%s" % ((p["start"] - t0).total_seconds(), end,
                                              p["client"], plain(p["text"]),
                                              "  (stopped by its client)" if p["stopped"] else ""))
    return 0 if all(results) else 1


if __name__ == "__main__":
    sys.exit(main())
