#!/usr/bin/python3
"""The built program under a real window manager (openbox) on Xvfb: both windows are
centred on the screen's available area with their frame, and their frame offers no
maximise button.

Usage: e2e_wm.py PATH-TO-ascii-tablica"""

import os
import re
import subprocess
import sys

from xsession import Desktop, check, main, wait_for


def xprop(desktop, *arguments):
    return subprocess.run(["xprop", *arguments], env=desktop.env, capture_output=True,
                          text=True).stdout


def numbers(text):
    return [int(n, 0) for n in re.findall(r"0x[0-9a-f]+|-?\d+", text.split("=", 1)[-1])]


def frame_of(desktop, window):
    """The window's frame on the screen, (left, top, width, height), once the window
    manager has framed it."""
    extents = xprop(desktop, "-id", window, "_NET_FRAME_EXTENTS")
    if "=" not in extents:
        return None
    left, right, top, bottom = numbers(extents)
    info = subprocess.run(["xwininfo", "-id", window], env=desktop.env, capture_output=True,
                          text=True).stdout
    value = {key: int(n) for key, n in re.findall(
        r"(Absolute upper-left [XY]|Width|Height):\s+(-?\d+)", info)}
    return (value["Absolute upper-left X"] - left, value["Absolute upper-left Y"] - top,
            value["Width"] + left + right, value["Height"] + top + bottom)


def check_window(desktop, name, title):
    window = desktop.xdotool("search", "--sync", "--name", f"^{title}$").split()[0]
    area = numbers(xprop(desktop, "-root", "_NET_WORKAREA"))[:4]
    centre = (area[0] + area[2] / 2, area[1] + area[3] / 2)

    def centred():
        frame = frame_of(desktop, window)
        if frame is None:
            return None
        off = (frame[0] + frame[2] / 2 - centre[0], frame[1] + frame[3] / 2 - centre[1])
        return off if abs(off[0]) <= 1 and abs(off[1]) <= 1 else None

    try:
        wait_for(f"{name} centred", centred, 10)
        ok = True
    except TimeoutError:
        ok = False
    frame = frame_of(desktop, window)
    check(ok, f"{name} is centred on the available area {area} with its frame {frame}")

    # Openbox leaves maximising out of a fixed-size window's allowed actions, yet draws its
    # button unless the window's Motif hints (flags, functions, decorations, …) leave it out.
    actions = xprop(desktop, "-id", window, "_NET_WM_ALLOWED_ACTIONS")
    check("_NET_WM_ACTION_CLOSE" in actions and "MAXIMIZE" not in actions,
          f"{name}'s frame can be closed, not maximised: {actions.strip()}")
    motif = numbers(xprop(desktop, "-id", window, "_MOTIF_WM_HINTS"))
    functions, decorations = 1, 2
    asks = len(motif) >= 3 and motif[0] & functions and motif[0] & decorations
    check(asks and not motif[1] & 16 and motif[1] & 32 and not motif[2] & 64,
          f"{name} asks for no maximise button, a close button: _MOTIF_WM_HINTS {motif}")
    return window


def run(program):
    with Desktop() as desktop:
        desktop.start(["openbox", "--sm-disable"])
        wait_for("the window manager", lambda: "window id" in xprop(
            desktop, "-root", "_NET_SUPPORTING_WM_CHECK"))
        desktop.start([program], env=dict(desktop.env, QT_QPA_PLATFORM="xcb"), stderr=None)
        check_windows(desktop)


def check_windows(desktop):
    form1 = check_window(desktop, "the main window", "ASCII tablica")
    # The "?" picture sits at the top right of the main window's client area.
    desktop.xdotool("mousemove", "--window", form1, "388", "14", "click", "1")
    check_window(desktop, "the Info window", "Info")


if __name__ == "__main__":
    sys.exit(main(lambda: run(os.path.abspath(sys.argv[1]))))
