"""The built program under a real window manager (openbox) on Xvfb: both windows are
centred on the screen's available area with their frame, and their frame offers no
maximise button.

    PYTHONPATH=tests/support python3 -m pytest -q tests/e2e/e2e_wm.py \
        --program build-dev/app/ascii-tablica"""

import re
import subprocess

import pytest

from xsession import eventually, wait_for

WINDOWS = [("the main window", "ASCII tablica"), ("the Info window", "Info")]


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


@pytest.fixture(scope="module")
def windows(desktop, program_path):
    """The framed window of a title; the Info window is opened by a click on the "?"
    picture, at the top right of the main window's client area."""
    desktop.start(["openbox", "--sm-disable"])
    wait_for("the window manager", lambda: "window id" in xprop(
        desktop, "-root", "_NET_SUPPORTING_WM_CHECK"))
    desktop.start([program_path], env=dict(desktop.env, QT_QPA_PLATFORM="xcb"), stderr=None)
    found = {"ASCII tablica": desktop.window("ASCII tablica")}

    def window(title):
        if title not in found:
            desktop.xdotool("mousemove", "--window", found["ASCII tablica"], "388", "14",
                            "click", "1")
            found[title] = desktop.window(title)
        return found[title]

    return window


@pytest.mark.parametrize("name, title", WINDOWS)
def test_centred_with_its_frame(desktop, windows, name, title):
    window = windows(title)
    area = numbers(xprop(desktop, "-root", "_NET_WORKAREA"))[:4]
    centre = (area[0] + area[2] / 2, area[1] + area[3] / 2)

    def centred():
        frame = frame_of(desktop, window)
        if frame is None:
            return None
        off = (frame[0] + frame[2] / 2 - centre[0], frame[1] + frame[3] / 2 - centre[1])
        return abs(off[0]) <= 1 and abs(off[1]) <= 1

    assert eventually(centred), \
        f"{name} is centred on the available area {area} with its frame " \
        f"{frame_of(desktop, window)}"


@pytest.mark.parametrize("name, title", WINDOWS)
def test_can_be_closed_not_maximised(desktop, windows, name, title):
    # Openbox leaves maximising out of a fixed-size window's allowed actions, yet draws its
    # button unless the window's Motif hints (flags, functions, decorations, …) leave it out.
    window = windows(title)
    wait_for(f"{name} framed", lambda: frame_of(desktop, window))
    actions = xprop(desktop, "-id", window, "_NET_WM_ALLOWED_ACTIONS")
    assert "_NET_WM_ACTION_CLOSE" in actions and "MAXIMIZE" not in actions, \
        f"{name}'s frame can be closed, not maximised: {actions.strip()}"
    motif = numbers(xprop(desktop, "-id", window, "_MOTIF_WM_HINTS"))
    functions, decorations = 1, 2
    asks = len(motif) >= 3 and motif[0] & functions and motif[0] & decorations
    assert asks and not motif[1] & 16 and motif[1] & 32 and not motif[2] & 64, \
        f"{name} asks for no maximise button, a close button: _MOTIF_WM_HINTS {motif}"
