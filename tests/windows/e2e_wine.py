#!/usr/bin/python3
"""The Windows executable under Wine on Wine's own windows platform, in the shared Wine
session: typed with real X key events (xdotool), its fields read back through the
clipboard (Ctrl+A, Ctrl+C in the character field; Ctrl+Insert in the number fields, which
keep Ctrl+C out), its message boxes read with Ctrl+C (which copies a box's title, text and
buttons on Windows) and closed with Enter, its windows' places checked against Windows' own
account of their frames, and its Info window opened and closed.

Usage: e2e_wine.py STATE-DIR PATH-TO-ascii-tablica.exe PATH-TO-windowrect.exe SCREENSHOT-DIR"""

import os
import subprocess
import sys

import wine_session
from xsession import TIMEOUT, check, eventually, main, wait_for

# Where the controls lie in the main window's client area, in pixels.
FIELDS = {1: (51, 106), 2: (114, 106), 3: (213, 106), 4: (323, 106)}
IMAGE1 = (388, 14)
INFO_CONTENT = (150, 100)
SENTINEL = "-- nothing copied --"
# How long a copy may take to reach the clipboard before a field counts as empty (an empty
# field copies nothing, so there is nothing to wait for).
EMPTY_AFTER = 2.0
SEPARATOR = "---------------------------"


class Program:
    """The executable started under Wine on the session's display, and what the test does
    with its windows."""

    def __init__(self, display, exe, windowrect, shots):
        self.display, self.windowrect, self.shots = display, windowrect, shots
        self.env = display.env
        others = display.windows("ASCII tablica")
        self.process = subprocess.Popen(["wine", exe], env=self.env, stdout=subprocess.DEVNULL,
                                        stderr=subprocess.DEVNULL)
        try:
            self.window = display.window("ASCII tablica", others)
            self.xdotool("windowfocus", "--sync", self.window)
        except BaseException:
            self.end()
            raise

    def xdotool(self, *arguments):
        return self.display.xdotool(*arguments)

    def end(self):
        if self.process.poll() is None:
            self.process.kill()
            self.process.wait()

    def geometry(self, window):
        values = dict(line.split("=") for line in self.xdotool("getwindowgeometry", "--shell",
                                                               window).splitlines())
        return int(values["X"]), int(values["Y"]), int(values["WIDTH"]), int(values["HEIGHT"])

    def clipboard(self):
        result = subprocess.run(["xclip", "-o", "-selection", "clipboard"], env=self.env,
                                capture_output=True, timeout=10)
        return result.stdout.decode("utf-8", "replace") if result.returncode == 0 else None

    def set_clipboard(self, text):
        # xclip stays behind to serve the text: it must not hold the test's output open.
        subprocess.run(["xclip", "-i", "-selection", "clipboard"], env=self.env,
                       input=text.encode(), stdout=subprocess.DEVNULL,
                       stderr=subprocess.DEVNULL, check=True, timeout=10)

    def copied(self, *keys):
        """What the keys copy to the clipboard; "" when they copy nothing."""
        self.set_clipboard(SENTINEL)
        wait_for("the clipboard to be set", lambda: self.clipboard() == SENTINEL)
        self.xdotool("key", "--delay", "30", *keys)
        try:
            return wait_for("a copy", lambda: (lambda t: t if t not in (None, SENTINEL)
                                               else None)(self.clipboard()), EMPTY_AFTER)
        except TimeoutError:
            return ""

    def frame_offset(self, title):
        """How far the centre of the window's frame lies from the centre of the work area,
        as Windows (here Wine) reports both."""
        result = subprocess.run(["wine", self.windowrect, title], env=self.env,
                                capture_output=True, text=True, timeout=TIMEOUT)
        rects = {line.split()[0]: [int(v) for v in line.split()[1:]]
                 for line in result.stdout.splitlines() if line.strip()}
        print(f"{title}: {rects}", flush=True)
        work, frame = rects["work"], rects["frame"]
        return ((frame[0] + frame[2]) - (work[0] + work[2])) / 2, \
            ((frame[1] + frame[3]) - (work[1] + work[3])) / 2

    def click(self, window, point):
        self.xdotool("mousemove", "--window", window, str(point[0]), str(point[1]), "click", "1")

    def focus_field(self, number):
        self.xdotool("windowfocus", "--sync", self.window)
        self.click(self.window, FIELDS[number])

    def field(self, number):
        self.focus_field(number)
        if number == 1:
            return self.copied("ctrl+a", "ctrl+c")
        return self.copied("Home", "shift+End", "ctrl+Insert")

    def fields(self):
        """The four fields' texts; the character field is read last, and stays selected."""
        texts = {number: self.field(number) for number in (2, 3, 4, 1)}
        return [texts[number] for number in (1, 2, 3, 4)]

    def clear(self):
        for number in (1, 2, 3, 4):
            self.focus_field(number)
            self.xdotool("key", "End", "shift+Home", "BackSpace")

    def type_and_enter(self, number, text):
        self.focus_field(number)
        self.xdotool("type", "--delay", "10", text)
        self.xdotool("key", "Return")

    def boxes(self, count):
        """Reads and closes the next count message boxes: (title, text, buttons) of each."""
        seen = []
        for _ in range(count):
            box = wait_for("a message box", lambda: next(
                (w for title in ("POZOR", "Pogreška") for w in self.display.windows(title)),
                None))
            self.xdotool("windowfocus", "--sync", box)
            # "---\nTitle\n---\nText\n---\nButtons\n---\n", as Windows copies a box.
            parts = self.copied("ctrl+c").replace("\r", "").split(SEPARATOR + "\n")
            if len(parts) == 5:
                seen.append((parts[1].strip(), "\n".join(
                    line.rstrip() for line in parts[2].rstrip("\n").split("\n")),
                    parts[3].strip()))
            else:
                seen.append(tuple(parts))
            self.xdotool("key", "Return")
            wait_for("the box to close",
                     lambda: box not in self.display.windows(seen[-1][0]), 10)
        return seen

    def screenshot(self, name):
        os.makedirs(self.shots, exist_ok=True)
        path = os.path.join(self.shots, name)
        subprocess.run(["import", "-window", self.window, path], env=self.env, check=True,
                       timeout=TIMEOUT)
        return path


def run(program):
    display = program.display
    x, y, width, height = program.geometry(program.window)
    print(f"main window's client area at {x},{y}, {width}x{height} on a 1024x768 screen",
          flush=True)
    check((width, height) == (401, 221), "the main window's client area is 401x221")
    dx, dy = program.frame_offset("ASCII tablica")
    check(abs(dx) <= 2 and abs(dy) <= 2,
          f"the main window is centred with its frame (off by {dx:+}, {dy:+})")

    # A character typed as a real key.
    program.type_and_enter(1, "č")
    check(program.fields() == ["č", "232", "11101000", "E8"], "'č' and Enter in Text1")
    print("screenshot: " + program.screenshot("ccaron-enter.png"), flush=True)

    program.clear()
    program.type_and_enter(4, "4a")
    check(program.fields() == ["J", "74", "1001010", "4a"], "'4a' and Enter in Text4")

    # A code out of range: two warnings, and the cascade of 1000 ends with Text3 alone.
    program.clear()
    program.type_and_enter(2, "1a0-0 0")
    warning = ("POZOR", "ASCII kod nije u rasponu od 32 do 255 !", "U redu")
    check(program.boxes(2) == [warning, warning],
          "two range warnings for 1000, their button in Croatian, closed with Enter")
    check(program.fields() == ["", "", "1111101000", ""], "the cascade of 1000 ends as it should")

    # Binary numbers too big and too long to read: the failures' boxes, the fields as typed.
    for typed, text in (("1" * 255, "Upisali ste preveliki broj !\n  (max. je 2147483647)"),
                        ("0" * 254 + "1", "Zapis je predugačak !\n(max. 254 znamenke)")):
        program.clear()
        program.type_and_enter(3, typed)
        shown = program.boxes(1)
        check(shown == [("Pogreška", text, "U redu")],
              f"{len(typed)} binary digits from {typed[0]}: the failure's box {shown}")
        check(program.fields() == ["", "", typed, ""], "the failure leaves the fields as they were")

    # The Info window: opened by the "?" picture, centred, closed by a click on its content.
    # A second click opens no second window: after one closes, none is left.
    program.click(program.window, IMAGE1)
    info = display.window("Info")
    dx, dy = program.frame_offset("Info")
    check(abs(dx) <= 2 and abs(dy) <= 2,
          f"the Info window is centred with its frame (off by {dx:+}, {dy:+})")
    program.click(program.window, IMAGE1)
    program.click(info, INFO_CONTENT)
    check(eventually(lambda: not display.windows("Info"), 10),
          "a click on its content closes the Info window, and a second click opened no other")

    # F1 opens it from a field, Escape closes it.
    program.focus_field(2)
    program.xdotool("key", "F1")
    info = display.window("Info")
    program.xdotool("windowfocus", "--sync", info)
    program.xdotool("key", "Escape")
    check(eventually(lambda: not display.windows("Info"), 10),
          "F1 opens the Info window, Escape closes it")

    # Opened again, it outlives the main window, and closing it ends the program.
    program.click(program.window, IMAGE1)
    info = display.window("Info")
    display.close_window(program.window)
    wait_for("the main window to close", lambda: not display.windows("ASCII tablica"), 10)
    check(not eventually(lambda: program.process.poll() is not None, 1)
          and display.windows("Info"),
          "the program runs on while the Info window is open")
    program.click(info, INFO_CONTENT)
    try:
        code = program.process.wait(TIMEOUT)
    except subprocess.TimeoutExpired:
        code = None
        program.process.kill()
    check(code == 0, "closing the last window ends the program")


def test(state, exe, windowrect, shots):
    program = Program(wine_session.display(state), exe, windowrect, shots)
    try:
        run(program)
    finally:
        program.end()


if __name__ == "__main__":
    sys.exit(main(lambda: test(*(os.path.abspath(a) for a in sys.argv[1:5])), run_timeout=280))
