"""The built program started with a session bus that accepts connections and never answers,
as a hung bus daemon does: the window still appears within seconds and works, and standard
error says in one line that the program goes on without the bus. Screen readers cannot see
it then, so the fields are read through the clipboard: Ctrl+Insert copies what Tab selected.

    PYTHONPATH=tests/support python3 -m pytest -q tests/e2e/e2e_hung_bus.py \
        --program build-dev/app/ascii-tablica"""

import os
import socket
import subprocess
import threading
import time

import pytest

from xsession import TIMEOUT, eventually

# Far above the two seconds that the program waits for the bus; without its check it never
# shows the window at all.
MAP_TIMEOUT = 15
# A point of the character field in the main window.
ZNAK = (51, 106)


def silent_bus(path):
    """A socket at path that accepts every connection and never reads or writes."""
    server = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
    server.bind(path)
    server.listen(16)
    held = []

    def accept():
        while True:
            try:
                held.append(server.accept()[0])
            except OSError:
                return  # closed at the end

    threading.Thread(target=accept, daemon=True).start()
    return server


@pytest.fixture(scope="module")
def program(bare_desktop, program_path):
    """The program on a silent bus, its window, and the file that holds its standard
    error."""
    desktop = bare_desktop
    bus = silent_bus(os.path.join(desktop.home, "bus"))
    errors = os.path.join(desktop.home, "stderr.txt")
    env = dict(desktop.env, QT_QPA_PLATFORM="xcb",
               DBUS_SESSION_BUS_ADDRESS=f"unix:path={bus.getsockname()}")
    with open(errors, "w") as error_file:
        started = time.monotonic()
        process = desktop.start([program_path], env=env, stderr=error_file)
    window = desktop.window("ASCII tablica", timeout=MAP_TIMEOUT)
    print(f"the window was mapped {time.monotonic() - started:.2f} s after the start")
    yield process, window, errors
    bus.close()


def clipboard(desktop):
    return subprocess.run(["xclip", "-o", "-selection", "clipboard"], env=desktop.env,
                          capture_output=True, text=True, timeout=10).stdout


def test_typed_character_and_enter(bare_desktop, program):
    _, window, _ = program
    bare_desktop.xdotool("windowfocus", "--sync", window)
    bare_desktop.xdotool("type", "--delay", "40", "A")
    bare_desktop.xdotool("key", "Return")
    bare_desktop.xdotool("key", "ctrl+a", "ctrl+c")
    assert eventually(lambda: clipboard(bare_desktop) == "A"), \
        f"'A' typed into Znak (copied: {clipboard(bare_desktop)!r})"


# Tab from the character field selects a field's text; Ctrl+Insert copies it.
@pytest.mark.parametrize("caption, tabs, value", [
    ("Broj", 1, "65"), ("Binarni zapis", 2, "1000001"), ("Kraći zapis", 3, "41")])
def test_enter_wrote_the_field(bare_desktop, program, caption, tabs, value):
    _, window, _ = program
    bare_desktop.xdotool("windowfocus", "--sync", window)
    bare_desktop.xdotool("mousemove", "--window", window, *map(str, ZNAK), "click", "1")
    bare_desktop.xdotool("key", *["Tab"] * tabs, "ctrl+Insert")
    assert eventually(lambda: clipboard(bare_desktop) == value), \
        f"'A' and Enter wrote {value} into {caption} (copied: {clipboard(bare_desktop)!r})"


def test_one_line_says_why(bare_desktop, program):
    process, window, errors = program
    assert process.poll() is None, "the program runs"
    bare_desktop.close_window(window)
    process.wait(TIMEOUT)
    with open(errors) as error_file:
        said = [line for line in error_file.read().splitlines() if "bus" in line]
    assert said == ["ascii-tablica: the D-Bus session bus does not answer; going on without "
                    "it, so screen readers do not see the program"], \
        f"one line on standard error says why screen readers do not see it: {said}"
