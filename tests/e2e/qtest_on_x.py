#!/usr/bin/python3
"""Runs a QtTest suite on a real X server (Xvfb) through Qt's xcb platform rather than
offscreen: there Qt's key bindings follow the X11 scheme and the X primary selection exists,
as on a Linux desktop. The suite runs on a private desktop without the accessibility bus; it
reports for itself, so this stays a plain launcher rather than a pytest script.

Usage: qtest_on_x.py PATH-TO-TEST [ARGUMENTS OF THE TEST...]"""

import subprocess
import sys

from xsession import Desktop

SUITE_TIMEOUT = 120


def run(command):
    with Desktop(accessibility=False) as desktop:
        env = dict(desktop.env, QT_QPA_PLATFORM="xcb")
        return subprocess.run(command, env=env, timeout=SUITE_TIMEOUT).returncode


if __name__ == "__main__":
    sys.exit(run(sys.argv[1:]))
