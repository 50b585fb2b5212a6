#!/usr/bin/python3
"""The Windows executable under Wine on Wine's own windows platform, in the shared Wine
session: typed with real X key events (xdotool), its fields read back through the
clipboard (Ctrl+A, Ctrl+C in the character field; Ctrl+Insert in the number fields, which
keep Ctrl+C out), its message boxes read with Ctrl+C (which copies a box's title, text and
buttons on Windows) and closed with Enter, its windows' places checked against Windows' own
account of their frames, its Info window opened and closed, and its character table opened
with F2 and clicked. Last, under a Croatian and an English Windows, "č" copied from the
character field and from the table as a program that reads the clipboard from Windows gets
it (clipboardtext.exe): CF_TEXT as Windows itself makes it of a Unicode copy.

Usage: e2e_wine.py STATE-DIR PATH-TO-ascii-tablica.exe PATH-TO-windowrect.exe SCREENSHOT-DIR
                   PATH-TO-clipboardtext.exe"""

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
# "č" in each locale's ANSI code page, as Windows converts it: code page 1252 lacks it, and
# Windows' converter writes the nearest letter, "c".
ANSI_CCARON = {"hr_HR.UTF-8": "E8", "en_US.UTF-8": "63"}


class Program:
    """The executable started under Wine on the session's display, and what the test does
    with its windows."""

    def __init__(self, display, exe, windowrect, shots, env=None):
        self.display, self.windowrect, self.shots = display, windowrect, shots
        self.env = env or display.env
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

    def rects(self, title):
        """The work area, the window's frame and its client area, as Windows reports them."""
        result = subprocess.run(["wine", self.windowrect, title], env=self.env,
                                capture_output=True, text=True, timeout=TIMEOUT)
        rects = {line.split()[0]: [int(v) for v in line.split()[1:]]
                 for line in result.stdout.splitlines() if line.strip()}
        print(f"{title}: {rects}", flush=True)
        return rects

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

    def screenshot(self, name, window=None):
        os.makedirs(self.shots, exist_ok=True)
        path = os.path.join(self.shots, name)
        subprocess.run(["import", "-window", window or self.window, path], env=self.env,
                       check=True, timeout=TIMEOUT)
        return path

    def cell_centre(self, window, row, column):
        """Where a cell of the character table lies in its window: Wine's fonts set the cells'
        size, so the grid's lines are found in the window's pixels. A grid line is a column
        (or row) of pixels whose longest run of one colour, neither the window's ground nor
        the cells', spans most of the grid."""
        centre, widths, heights = wait_for("the table's grid to be drawn",
                                           lambda: self.grid_cell_centre(window, row, column))
        # Every column and row whole: none is cut off by the window's edge.
        check(max(widths) - min(widths) <= 1 and max(heights) - min(heights) <= 1,
              f"the table's 16 columns and 14 rows are drawn whole: widths {sorted(widths)}, "
              f"heights {sorted(heights)}")
        return centre

    def grid_cell_centre(self, window, row, column):
        image = subprocess.run(["import", "-window", window, "-depth", "8", "ppm:-"],
                               env=self.env, capture_output=True, check=True,
                               timeout=TIMEOUT).stdout
        # A binary PPM: "P6", the width, the height and the largest value, then the pixels.
        header = image.split(maxsplit=4)
        width, height = int(header[1]), int(header[2])
        pixels = header[4]
        colour = lambda x, y: pixels[3 * (y * width + x):3 * (y * width + x) + 3]
        window_ground = colour(1, 1)
        cells_ground = colour(width // 2, height // 2)

        def longest_run(points):
            best, run, last = 0, 0, None
            for point in points:
                value = colour(*point)
                run = run + 1 if value == last else 1
                last = value
                if value not in (window_ground, cells_ground):
                    best = max(best, run)
            return best

        def lines(length, across, count, point):
            found = [i for i in range(length)
                     if longest_run(point(i, j) for j in range(across)) > across * 0.6]
            merged = [i for n, i in enumerate(found) if n == 0 or found[n - 1] != i - 1]
            return merged[-count:]

        # The right (lower) edges of the 16 columns (14 rows); cells are as wide (high) as
        # the space between two edges.
        xs = lines(width, height, 16, lambda i, j: (i, j))
        ys = lines(height, width, 14, lambda i, j: (j, i))
        if len(xs) < 16 or len(ys) < 14:
            return None
        cell_width, cell_height = xs[1] - xs[0], ys[1] - ys[0]
        widths = {b - a for a, b in zip(xs, xs[1:])}
        heights = {b - a for a, b in zip(ys, ys[1:])}
        return (xs[column] - cell_width // 2, ys[row] - cell_height // 2), widths, heights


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

    # The character table: F2 opens it from a field, a click on the cell of "č" fills the
    # four fields, Escape closes it.
    program.clear()
    program.focus_field(2)
    program.xdotool("key", "F2")
    table = display.window("Tablica znakova")
    # On this screen the table cannot go beside the main window: it is moved into the work
    # area with its frame. Qt on Wine knows the frame without its right and bottom border
    # (4 px), as the centring above shows; that much is allowed.
    placed = program.rects("Tablica znakova")
    work, frame = placed["work"], placed["frame"]
    border = 4
    check(work[0] <= frame[0] and work[1] <= frame[1] and frame[2] <= work[2] + border
          and frame[3] <= work[3] + border,
          f"the table's frame {frame} lies in the work area {work}")
    program.xdotool("windowfocus", "--sync", table)
    cell = program.cell_centre(table, 12, 8)
    program.click(table, cell)
    print("screenshot: " + program.screenshot("table-ccaron.png", table), flush=True)
    # On this 1024 x 768 screen the table is too tall to leave the fields clear: it is moved
    # aside to read them.
    program.xdotool("windowmove", table, "700", "0")
    fields = program.fields()
    check(fields == ["č", "232", "11101000", "E8"],
          f"F2, then a click on the cell of 'č' in the character table; the fields {fields}")
    program.xdotool("windowfocus", "--sync", table)
    program.click(table, cell)  # the keys go to the table
    program.xdotool("key", "Escape")
    check(eventually(lambda: not display.windows("Tablica znakova"), 10),
          "Escape closes the character table")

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


def clipboard_formats(env, clipboardtext, *arguments):
    """The clipboard's CF_TEXT and CF_UNICODETEXT in hexadecimal, as a Windows program reads
    them: {"CF_TEXT": "E8", "CF_UNICODETEXT": "010D"}."""
    result = subprocess.run(["wine", clipboardtext, *arguments], env=env, capture_output=True,
                            text=True, timeout=TIMEOUT)
    return {line.split()[0]: " ".join(line.split()[1:])
            for line in result.stdout.splitlines() if line.strip()}


def copies_under_locales(state, exe, windowrect, shots, clipboardtext):
    """"č" copied from the character field (its own Ctrl+C) and from the table (Ctrl+C) under
    each locale: CF_UNICODETEXT exact, and CF_TEXT what Windows makes of CF_UNICODETEXT when a
    Unicode program copies "č", the ANSI code page's byte."""
    display = wine_session.display(state)
    for lang in wine_session.LOCALES:
        env = wine_session.environment(state, lang)
        windows = clipboard_formats(env, clipboardtext, "--place", "č")
        print(f"{lang}: a Unicode program's copy of 'č' reads {windows}", flush=True)
        program = Program(display, exe, windowrect, shots, env)
        try:
            program.type_and_enter(1, "č")
            check(program.field(1) == "č", f"{lang}: Ctrl+A, Ctrl+C in the character field")
            from_field = clipboard_formats(env, clipboardtext)
            program.xdotool("key", "F2")
            table = display.window("Tablica znakova")
            program.xdotool("windowfocus", "--sync", table)
            check(program.copied("ctrl+c") == "č", f"{lang}: Ctrl+C in the table")
            print("screenshot: " + program.screenshot(f"table-ccaron-{lang}.png", table),
                  flush=True)
            from_table = clipboard_formats(env, clipboardtext)
        finally:
            program.end()
        print(f"{lang}: the field's copy reads {from_field}, the table's {from_table}", flush=True)
        check(windows == {"CF_TEXT": ANSI_CCARON[lang], "CF_UNICODETEXT": "010D"},
              f"{lang}: Windows' own CF_TEXT of 'č' is the ANSI code page's")
        for where, formats in (("character field", from_field), ("table", from_table)):
            check(formats == windows,
                  f"{lang}: the {where}'s copy reads as a Unicode program's: {formats}")


def test(state, exe, windowrect, shots, clipboardtext):
    program = Program(wine_session.display(state), exe, windowrect, shots)
    try:
        run(program)
    finally:
        program.end()
    copies_under_locales(state, exe, windowrect, shots, clipboardtext)


if __name__ == "__main__":
    sys.exit(main(lambda: test(*(os.path.abspath(a) for a in sys.argv[1:6])), run_timeout=280))
