#!/usr/bin/python3
"""Presses keys on the test display's keyboard by key code, through XTest,
without touching Num Lock on the way (xdotool presses Num Lock itself to
reach a keypad digit, which turns it off and on around the key).

    press_keys.py KEYSYM...     e.g. press_keys.py Num_Lock KP_1 KP_Decimal
    press_keys.py --num-lock on|off

Each key is pressed and released in turn; the display is synchronised after
each one. --num-lock presses Num Lock only if its light is not as asked.
"""

import ctypes
import sys

x11 = ctypes.CDLL("libX11.so.6")
xtst = ctypes.CDLL("libXtst.so.6")
x11.XOpenDisplay.restype = ctypes.c_void_p
x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
x11.XStringToKeysym.restype = ctypes.c_ulong
x11.XStringToKeysym.argtypes = [ctypes.c_char_p]
x11.XKeysymToKeycode.restype = ctypes.c_ubyte
x11.XKeysymToKeycode.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
x11.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]
x11.XCloseDisplay.argtypes = [ctypes.c_void_p]
xtst.XTestFakeKeyEvent.argtypes = [ctypes.c_void_p, ctypes.c_uint, ctypes.c_int, ctypes.c_ulong]
x11.XInternAtom.restype = ctypes.c_ulong
x11.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
x11.XkbGetNamedIndicator.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_void_p,
                                     ctypes.c_void_p, ctypes.c_void_p, ctypes.c_void_p]


def num_lock_lit(display):
    lit = ctypes.c_int(0)
    x11.XkbGetNamedIndicator(display, x11.XInternAtom(display, b"Num Lock", 0), None,
                             ctypes.byref(lit), None, None)
    return lit.value != 0


display = x11.XOpenDisplay(None)
if not display:
    sys.exit("press_keys: no display")
names = sys.argv[1:]
if names[:1] == ["--num-lock"]:
    if len(names) != 2 or names[1] not in ("on", "off"):
        sys.exit("usage: press_keys.py --num-lock on|off")
    names = [] if num_lock_lit(display) == (names[1] == "on") else ["Num_Lock"]
for name in names:
    code = x11.XKeysymToKeycode(display, x11.XStringToKeysym(name.encode()))
    if code == 0:
        sys.exit("press_keys: no key for " + name)
    for down in (1, 0):
        xtst.XTestFakeKeyEvent(display, code, down, 0)
        x11.XSync(display, 0)
x11.XCloseDisplay(display)
