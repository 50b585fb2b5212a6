#!/usr/bin/python3
"""The Windows executable under Wine on Wine's own windows platform, in the shared Wine
session: typed with real X key events (xdotool), its fields read back through the
clipboard (Ctrl+A, Ctrl+C in the character field; Ctrl+Insert in the number fields, which
keep Ctrl+C out), its message boxes read with Ctrl+C (which copies a Windows message box's
title and text) and closed with Enter, and its Info window opened and closed.

Usage: e2e_wine.py STATE-DIR PATH-TO-ascii-tablica.exe SCREENSHOT-DIR"""

import ctypes
import importlib.util
import os
import subprocess
import sys
import time

STATE, PROGRAM, SHOTS = (os.path.abspath(a) for a in sys.argv[1:4])
TIMEOUT = 30.0
results = []

spec = importlib.util.spec_from_file_location(
    "wine_session", os.path.join(os.path.dirname(os.path.abspath(__file__)), "wine-session.py"))
session = importlib.util.module_from_spec(spec)
spec.loader.exec_module(session)
ENV = session.environment(STATE)

# Where the controls lie in the main window's client area, in pixels.
FIELDS = {1: (51, 106), 2: (114, 106), 3: (213, 106), 4: (323, 106)}
IMAGE1 = (388, 14)
INFO_CONTENT = (150, 100)
SENTINEL = "-- nothing copied --"


def check(condition, what):
    print(("ok   " if condition else "FAIL ") + what, flush=True)
    results.append(bool(condition))


def wait_for(what, probe, timeout=TIMEOUT):
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline:
        found = probe()
        if found:
            return found
        time.sleep(0.05)
    raise TimeoutError("timed out waiting for " + what)


def xdotool(*arguments, check=True):
    return subprocess.run(["xdotool", *arguments], env=ENV, check=check, capture_output=True,
                          text=True).stdout.strip()


def windows(name):
    return xdotool("search", "--onlyvisible", "--name", f"^{name}$", check=False).split()


def one_window(name):
    return wait_for(f"the window '{name}'", lambda: (windows(name) or [None])[0])


def geometry(window):
    values = dict(line.split("=") for line in xdotool("getwindowgeometry", "--shell",
                                                      window).splitlines())
    return int(values["X"]), int(values["Y"]), int(values["WIDTH"]), int(values["HEIGHT"])


def clipboard():
    result = subprocess.run(["xclip", "-o", "-selection", "clipboard"], env=ENV,
                            capture_output=True, timeout=10)
    return result.stdout.decode("utf-8", "replace") if result.returncode == 0 else None


def set_clipboard(text):
    # xclip stays behind to serve the text: it must not hold the test's output open.
    subprocess.run(["xclip", "-i", "-selection", "clipboard"], env=ENV, input=text.encode(),
                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, check=True, timeout=10)


def copied(*keys):
    """What the keys copy to the clipboard; "" when they copy nothing."""
    set_clipboard(SENTINEL)
    wait_for("the clipboard to be set", lambda: clipboard() == SENTINEL)
    xdotool("key", "--delay", "30", *keys)
    try:
        text = wait_for("a copy", lambda: (lambda t: t if t not in (None, SENTINEL) else None)(
            clipboard()), 3)
    except TimeoutError:
        return ""
    return text


class Program:
    def __init__(self):
        self.process = subprocess.Popen(["wine", PROGRAM], env=ENV, stdout=subprocess.DEVNULL,
                                        stderr=subprocess.DEVNULL)
        self.window = one_window("ASCII tablica")
        xdotool("windowfocus", "--sync", self.window)
        time.sleep(0.3)

    def click(self, window, point):
        xdotool("mousemove", "--window", window, str(point[0]), str(point[1]), "click", "1")
        time.sleep(0.2)

    def focus_field(self, number):
        xdotool("windowfocus", "--sync", self.window)
        self.click(self.window, FIELDS[number])

    def field(self, number):
        self.focus_field(number)
        if number == 1:
            return copied("ctrl+a", "ctrl+c")
        return copied("Home", "shift+End", "ctrl+Insert")

    def fields(self):
        return [self.field(number) for number in (1, 2, 3, 4)]

    def clear(self):
        for number in (1, 2, 3, 4):
            self.focus_field(number)
            xdotool("key", "End", "shift+Home", "BackSpace")

    def type_and_enter(self, number, text):
        self.focus_field(number)
        xdotool("type", "--delay", "20", text)
        xdotool("key", "Return")

    def boxes(self, count):
        """Reads and closes the next count message boxes: (title, text) of each."""
        seen = []
        for _ in range(count):
            box = wait_for("a message box", lambda: next(
                (w for title in ("POZOR", "Pogreška") for w in windows(title)), None))
            xdotool("windowfocus", "--sync", box)
            time.sleep(0.2)
            report = copied("ctrl+c")
            lines = [line.strip() for line in report.replace("\r", "").split("\n")
                     if line.strip() and not line.startswith("---")]
            seen.append(tuple(lines[:2]))
            xdotool("key", "Return")
            wait_for("the box to close", lambda: box not in windows(lines[0] if lines else
                                                                       "POZOR"), 10)
        return seen

    def screenshot(self, name):
        os.makedirs(SHOTS, exist_ok=True)
        path = os.path.join(SHOTS, name)
        subprocess.run(["import", "-window", self.window, path], env=ENV, check=True)
        return path


def close_window(window_id):
    """Sends WM_DELETE_WINDOW, as a window manager's close button does."""
    x11 = ctypes.cdll.LoadLibrary("libX11.so.6")
    x11.XOpenDisplay.restype = ctypes.c_void_p
    x11.XInternAtom.restype = ctypes.c_ulong
    x11.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
    x11.XSendEvent.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_long,
                               ctypes.c_void_p]
    x11.XFlush.argtypes = x11.XCloseDisplay.argtypes = [ctypes.c_void_p]

    class ClientMessage(ctypes.Structure):
        _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong),
                    ("send_event", ctypes.c_int), ("display", ctypes.c_void_p),
                    ("window", ctypes.c_ulong), ("message_type", ctypes.c_ulong),
                    ("format", ctypes.c_int), ("data", ctypes.c_long * 5),
                    ("pad", ctypes.c_long * 12)]

    display = x11.XOpenDisplay(ENV["DISPLAY"].encode())
    event = ClientMessage(type=33, window=int(window_id), format=32,
                          message_type=x11.XInternAtom(display, b"WM_PROTOCOLS", 0))
    event.data[0] = x11.XInternAtom(display, b"WM_DELETE_WINDOW", 0)
    x11.XSendEvent(display, int(window_id), 0, 0, ctypes.byref(event))
    x11.XFlush(display)
    x11.XCloseDisplay(display)


def run():
    program = Program()
    x, y, width, height = geometry(program.window)
    print(f"main window at {x},{y}, {width}x{height} on a 1024x768 screen", flush=True)
    check((width, height) == (401, 221), "the main window's client area is 401x221")

    # A character typed as a real key.
    program.type_and_enter(1, "č")
    time.sleep(0.5)
    print("screenshot: " + program.screenshot("ccaron-enter.png"), flush=True)
    check(program.fields() == ["č", "232", "11101000", "E8"], "'č' and Enter in Text1")

    program.clear()
    program.type_and_enter(4, "4a")
    check(program.fields() == ["J", "74", "1001010", "4a"], "'4a' and Enter in Text4")

    # A code out of range: two warnings, and only the binary form is written.
    program.clear()
    program.type_and_enter(2, "1a0-0 0")
    warning = ("POZOR", "ASCII kod nije u rasponu od 32 do 255 !")
    check(program.boxes(2) == [warning, warning], "two range warnings for 1000, closed with Enter")
    check(program.fields() == ["", "1000", "1111101000", ""],
          "Text2 took only the digits; the cascade of 1000 writes Text3 alone")

    # A binary number too long to read: the failure's box, and the fields as they stood.
    program.clear()
    program.type_and_enter(3, "1" * 255)
    check(program.boxes(1) == [("Pogreška", "Zapis je predugačak !")],
          "255 binary digits: the failure's box")
    check(program.fields() == ["", "", "1" * 255, ""], "the failure leaves the fields as they were")

    # The Info window: opened by the "?" picture, closed by a click on its content; opened
    # again, it outlives the main window, and closing it ends the program.
    program.click(program.window, IMAGE1)
    info = one_window("Info")
    check(len(windows("Info")) == 1, "a click on '?' opens the Info window")
    program.click(program.window, IMAGE1)
    time.sleep(0.3)
    check(len(windows("Info")) == 1, "a second click opens no second Info window")
    program.click(info, INFO_CONTENT)
    check(bool(wait_for("the Info window to close", lambda: not windows("Info"), 10)),
          "a click on its content closes the Info window")
    program.click(program.window, IMAGE1)
    info = one_window("Info")
    close_window(program.window)
    wait_for("the main window to close", lambda: not windows("ASCII tablica"), 10)
    time.sleep(0.5)
    check(program.process.poll() is None and windows("Info"),
          "the program runs on while the Info window is open")
    program.click(info, INFO_CONTENT)
    try:
        code = program.process.wait(TIMEOUT)
    except subprocess.TimeoutExpired:
        code = None
        program.process.kill()
    check(code == 0, "closing the last window ends the program")


def main():
    try:
        run()
    except TimeoutError as error:
        check(False, str(error))
    failed = results.count(False)
    print(f"{results.count(True)} passed, {failed} failed")
    return 1 if failed or not results else 0


if __name__ == "__main__":
    sys.exit(main())
