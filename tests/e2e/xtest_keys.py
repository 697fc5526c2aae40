"""Presses and releases keys by their X keycode, as a real keyboard does: XTest
events whose meaning is left to the current layout (xdotool sends keysyms and
remaps keys to them, so it cannot press "the key at A's place" under another
layout). Reads lines of steps from standard input, runs each line's steps in
order and answers "ok" (or what went wrong) once the X server has them:

  down:KEYCODE  up:KEYCODE   press or release a key
  layout:NAME                switch the layout (setxkbmap NAME)
  grab  ungrab               take the keyboard from every other program and give it back

Its connection stays open meanwhile, which keeps a virtual X server from
resetting the layout (it does when its last client leaves).

usage: python3 xtest_keys.py
"""
import subprocess
import sys

from Xlib import X, display
from Xlib.ext import xtest

screen = display.Display()


def run(step):
    what, _, arg = step.partition(":")
    if what in ("down", "up"):
        xtest.fake_input(screen, X.KeyPress if what == "down" else X.KeyRelease, int(arg))
    elif what == "layout":
        subprocess.run(["setxkbmap", arg], check=True)
    elif what == "grab":
        root = screen.screen().root
        status = root.grab_keyboard(True, X.GrabModeAsync, X.GrabModeAsync, X.CurrentTime)
        if status != X.GrabSuccess:
            raise RuntimeError(f"cannot grab the keyboard (status {status})")
    elif what == "ungrab":
        screen.ungrab_keyboard(X.CurrentTime)
    else:
        raise ValueError(f"unknown step '{step}'")
    screen.sync()


for line in sys.stdin:
    try:
        for step in line.split():
            run(step)
        print("ok", flush=True)
    except Exception as error:  # the test says what failed and stops
        print(error, flush=True)
