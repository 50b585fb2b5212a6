#!/usr/bin/python3
"""The built program started with a session bus that accepts connections and never answers,
as a hung bus daemon does: the window still appears within seconds and works, and standard
error says in one line that the program goes on without the bus. Screen readers cannot see
it then, so the fields are read through the clipboard: Ctrl+Insert copies what Tab selected.

Usage: e2e_hung_bus.py PATH-TO-ascii-tablica"""

import os
import socket
import subprocess
import sys
import threading
import time

from xsession import Desktop, check, eventually, main

# Far above the two seconds that the program waits for the bus; without its check it never
# shows the window at all.
MAP_TIMEOUT = 15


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


def test(program):
    with Desktop(accessibility=False) as desktop:
        bus = silent_bus(os.path.join(desktop.home, "bus"))
        try:
            run(desktop, program, bus.getsockname())
        finally:
            bus.close()


def run(desktop, program, bus_path):
    errors = os.path.join(desktop.home, "stderr.txt")
    env = dict(desktop.env, QT_QPA_PLATFORM="xcb",
               DBUS_SESSION_BUS_ADDRESS=f"unix:path={bus_path}")
    with open(errors, "w") as error_file:
        started = time.monotonic()
        process = desktop.start([program], env=env, stderr=error_file)
    window = desktop.window("ASCII tablica", timeout=MAP_TIMEOUT)
    print(f"the window was mapped {time.monotonic() - started:.2f} s after the start")

    desktop.xdotool("windowfocus", "--sync", window)
    desktop.xdotool("type", "--delay", "40", "A")
    desktop.xdotool("key", "Return")
    def clipboard():
        return subprocess.run(["xclip", "-o", "-selection", "clipboard"], env=desktop.env,
                              capture_output=True, text=True, timeout=10).stdout

    for caption, value in (("Broj", "65"), ("Binarni zapis", "1000001"), ("Kraći zapis", "41")):
        desktop.xdotool("key", "Tab", "ctrl+Insert")
        check(eventually(lambda value=value: clipboard() == value, 10),
              f"'A' and Enter wrote {value} into {caption} (copied: {clipboard()!r})")

    check(process.poll() is None, "the program runs")
    desktop.close_window(window)
    process.wait(10)
    with open(errors) as error_file:
        said = [line for line in error_file.read().splitlines() if "bus" in line]
    check(said == ["ascii-tablica: the D-Bus session bus does not answer; going on without "
                   "it, so screen readers do not see the program"],
          f"one line on standard error says why screen readers do not see it: {said}")


if __name__ == "__main__":
    sys.exit(main(lambda: test(os.path.abspath(sys.argv[1]))))
