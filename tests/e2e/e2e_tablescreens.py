"""The character table opened from the main window on the screens people have, under a real
window manager (openbox) on Xvfb, with and without a panel (openbox's screen margins stand in
for a panel's: the work area it announces leaves them out): the table's frame lies in the
work area, and covers none of the main window's four fields.

    PYTHONPATH=tests/support python3 -m pytest -q tests/e2e/e2e_tablescreens.py \\
        --program build-dev/app/ascii-tablica"""

import os
import re
import shutil
import subprocess
import tempfile

import pytest

from xsession import start_x_server, wait_for

# (screen, scale factor): the common laptop and desktop screens.
SCREENS = [("1024x768", "1"), ("1280x800", "1"), ("1366x768", "1"), ("1920x1080", "1"),
           ("1920x1080", "1.5"), ("1920x1080", "2"), ("2560x1440", "2"), ("3840x2160", "2")]
# The four fields in the main window's client area, in pixels at scale 1.
FIELDS = {"Znak": (32, 90, 39, 33), "Broj": (86, 90, 57, 33), "Binarni zapis": (156, 90, 115, 33),
          "Kraći zapis": (284, 90, 79, 33)}
PANEL = 32  # a panel's height at the top of the screen, at scale 1

OPENBOX_CONFIG = """<?xml version="1.0" encoding="UTF-8"?>
<openbox_config xmlns="http://openbox.org/3.4/rc">
  <margins><top>{top}</top><bottom>0</bottom><left>0</left><right>0</right></margins>
</openbox_config>
"""


def run(env, *command):
    return subprocess.run(command, env=env, capture_output=True, text=True).stdout


def numbers(text):
    return [int(n) for n in re.findall(r"-?\d+", text.split("=", 1)[-1])]


def frame(env, window):
    """The window's frame on the screen (left, top, width, height), once it is framed."""
    extents = run(env, "xprop", "-id", window, "_NET_FRAME_EXTENTS")
    if "=" not in extents:
        return None
    left, right, top, bottom = numbers(extents)
    info = run(env, "xwininfo", "-id", window)
    value = {key: int(n) for key, n in re.findall(
        r"(Absolute upper-left [XY]|Width|Height):\s+(-?\d+)", info)}
    return (value["Absolute upper-left X"] - left, value["Absolute upper-left Y"] - top,
            value["Width"] + left + right, value["Height"] + top + bottom), \
        (value["Absolute upper-left X"], value["Absolute upper-left Y"])


def window(env, title):
    found = run(env, "xdotool", "search", "--name", f"^{title}$").split()
    return found[0] if found else None


def inside(rect, area):
    return (rect[0] >= area[0] and rect[1] >= area[1] and rect[0] + rect[2] <= area[0] + area[2]
            and rect[1] + rect[3] <= area[1] + area[3])


def overlap(a, b):
    return not (a[0] + a[2] <= b[0] or b[0] + b[2] <= a[0] or a[1] + a[3] <= b[1]
                or b[1] + b[3] <= a[1])


@pytest.fixture
def session():
    """A private HOME, an Xvfb of the test's screen and openbox on it; everything started is
    ended afterwards."""
    home = tempfile.mkdtemp(prefix="ascii-tablica-screens-")
    env = {k: v for k, v in os.environ.items()
           if k not in ("WAYLAND_DISPLAY", "DBUS_SESSION_BUS_ADDRESS", "SESSION_MANAGER")}
    runtime = os.path.join(home, "runtime")
    os.mkdir(runtime, 0o700)
    env.update(HOME=home, XDG_RUNTIME_DIR=runtime, LANG="C.UTF-8")
    processes = []

    def start(size, panel, program, scale):
        processes.append(start_x_server(env, size=size))
        config = os.path.join(home, "rc.xml")
        with open(config, "w") as file:
            file.write(OPENBOX_CONFIG.format(top=panel))
        processes.append(subprocess.Popen(["openbox", "--sm-disable", "--config-file", config],
                                          env=env, stderr=subprocess.DEVNULL))
        wait_for("the window manager",
                 lambda: "window id" in run(env, "xprop", "-root", "_NET_SUPPORTING_WM_CHECK"))
        processes.append(subprocess.Popen(
            [program], env=dict(env, QT_QPA_PLATFORM="xcb", QT_SCALE_FACTOR=scale),
            stderr=subprocess.DEVNULL))
        return env

    yield start
    for process in reversed(processes):
        process.kill()
        process.wait()
    shutil.rmtree(home, ignore_errors=True)


@pytest.mark.timeout(60)
@pytest.mark.parametrize("panel", [0, PANEL], ids=["no panel", "a panel"])
@pytest.mark.parametrize("size, scale", SCREENS, ids=[f"{s} at {f}" for s, f in SCREENS])
def test_table_opens_beside_the_fields(session, program_path, size, scale, panel):
    factor = float(scale)
    env = session(size, str(round(panel * factor)), program_path, scale)
    area = wait_for("the work area",
                    lambda: numbers(run(env, "xprop", "-root", "_NET_WORKAREA"))[:4])
    main = wait_for("the main window, framed",
                    lambda: (w := window(env, "ASCII tablica")) and frame(env, w) and w)
    run(env, "xdotool", "windowfocus", "--sync", main)
    run(env, "xdotool", "key", "--window", main, "F2")
    table = wait_for("the character table, framed",
                     lambda: (w := window(env, "Tablica znakova")) and frame(env, w) and w)

    def placed():
        """The frames once the table stands inside the work area and off the fields, or
        None while it does not (yet)."""
        (main_frame, client), (table_frame, _) = frame(env, main), frame(env, table)
        fields = {name: (client[0] + round(x * factor), client[1] + round(y * factor),
                         round(w * factor), round(h * factor))
                  for name, (x, y, w, h) in FIELDS.items()}
        covered = [name for name, rect in fields.items() if overlap(rect, table_frame)]
        placed.last = (main_frame, table_frame, covered)
        return inside(table_frame, area) and inside(main_frame, area) and not covered

    try:
        wait_for("the table placed", placed, 20)
    except TimeoutError:
        main_frame, table_frame, covered = placed.last
        pytest.fail(f"work area {area}: main window {main_frame}, table {table_frame}, "
                    f"fields covered {covered}")
