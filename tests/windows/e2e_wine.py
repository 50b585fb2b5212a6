"""The Windows executable under Wine on Wine's own windows platform, in the shared Wine
session: typed with real X key events (xdotool), its fields read back through the
clipboard (Ctrl+A, Ctrl+C in the character field; Ctrl+Insert in the number fields, which
keep Ctrl+C out; clipboardtext.exe reads the Windows clipboard), its message boxes read
with Ctrl+C (which copies a box's title, text and buttons on Windows) and closed with Enter,
its windows' places checked against Windows' own account of their frames, its Info window
opened and closed, and its character table opened with F2 and clicked. Last, under a
Croatian and an English Windows, "č" copied from the character field and from the table as
a program that reads the clipboard from Windows gets it: CF_TEXT as Windows itself makes it
of a Unicode copy.

The tests run in order on one program, each from where the one before left it:

    python3 -m pytest -q tests/windows/e2e_wine.py --wine-state STATE-DIR \
        --program PATH-TO-ascii-tablica.exe --helper PATH-TO-windowrect.exe \
        --helper PATH-TO-clipboardtext.exe --output-dir SCREENSHOT-DIR"""

import os
import shutil
import subprocess

import pytest

import winesession
from xsession import TIMEOUT, Display, eventually, start_x_server, wait_for

# Each test may take a while: Wine starts a helper program for every look at the clipboard.
pytestmark = pytest.mark.timeout(120)

# Where the controls lie in the main window's client area, in pixels.
FIELDS = {1: (51, 106), 2: (114, 106), 3: (213, 106), 4: (323, 106)}
IMAGE1 = (388, 14)
INFO_CONTENT = (150, 100)
SEPARATOR = "---------------------------"
# "č" in each locale's ANSI code page, as Windows converts it: code page 1252 lacks it, and
# Windows' converter writes the nearest letter, "c".
ANSI_CCARON = {"hr_HR.UTF-8": "E8", "en_US.UTF-8": "63"}


class Program:
    """The executable started under Wine on the session's display, and what the test does
    with its windows."""

    def __init__(self, display, exe, helpers, shots, env=None):
        self.display, self.helpers, self.shots = display, helpers, shots
        self.windowrect = helpers["windowrect"]
        self.sequence = None  # the clipboard's number, as last seen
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
        """The Windows clipboard's number and its text (CF_UNICODETEXT)."""
        formats = clipboard_formats(self.env, self.helpers["clipboardtext"])
        units = formats["CF_UNICODETEXT"].split()
        text = b"".join(int(unit, 16).to_bytes(2, "little") for unit in units
                        if unit != "none").decode("utf-16-le")
        return int(formats["SEQUENCE"]), text

    def visible_windows(self):
        return set(self.xdotool("search", "--onlyvisible", "--name", ".*").split())

    def copied(self, *keys, always=False):
        """What the keys copy to the clipboard; "" when they copy nothing. Keys that copy
        always are waited for until the clipboard changes. Otherwise Shift+F10 follows them
        in the field, and once its menu is shown the program has handled them (it handles
        keys in turn): an unchanged clipboard then means that nothing was copied. The
        field's menu is a popup, which Wine shows and hides at once (a framed window such as
        the Info window takes Wine two seconds to hide where no window manager answers).
        Nothing but these keys changes the clipboard, so its last number seen is the number
        before them."""
        if self.sequence is None:
            self.sequence = self.clipboard()[0]
        before = self.sequence
        self.xdotool("key", "--delay", "30", *keys)
        if always:
            self.sequence, text = wait_for("a copy", lambda: (
                lambda now: now if now[0] != before and now[1] else None)(self.clipboard()))
            return text
        shown = self.visible_windows()
        self.xdotool("key", "shift+F10")
        menu = wait_for("the field's menu", lambda: self.visible_windows() - shown)
        self.xdotool("key", "Escape")
        wait_for("the field's menu to close", lambda: not self.visible_windows() & menu)
        self.sequence, text = self.clipboard()
        return text if self.sequence != before else ""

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
            parts = self.copied("ctrl+c", always=True).replace("\r", "").split(
                SEPARATOR + "\n")
            if len(parts) == 5:
                seen.append((parts[1].strip(), "\n".join(
                    line.rstrip() for line in parts[2].rstrip("\n").split("\n")),
                    parts[3].strip()))
            else:
                seen.append(tuple(parts))
            self.xdotool("key", "Return")
            wait_for("the box to close",
                     lambda: box not in self.display.windows(seen[-1][0]))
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
        assert max(widths) - min(widths) <= 1 and max(heights) - min(heights) <= 1, \
            f"the table's 16 columns and 14 rows are drawn whole: widths {sorted(widths)}, " \
            f"heights {sorted(heights)}"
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
            """The longest run of one colour but the grounds: its length and where it ends."""
            best, end, run, last = 0, 0, 0, None
            for index, point in enumerate(points):
                value = colour(*point)
                run = run + 1 if value == last else 1
                last = value
                if value not in (window_ground, cells_ground) and run > best:
                    best, end = run, index
            return best, end

        def lines(length, across, point, within=None):
            """Where the lines across the window lie (the first of each group of neighbours),
            those inside within alone, and the span that their runs cover."""
            found, spans = [], []
            for i in range(length):
                best, end = longest_run(point(i, j) for j in range(across))
                if best > across * 0.6 and (within is None or within[0] <= i <= within[1]):
                    found.append(i)
                    spans.append((end - best + 1, end))
            merged = [i for n, i in enumerate(found) if n == 0 or found[n - 1] != i - 1]
            return merged, (min(s[0] for s in spans), max(s[1] for s in spans)) if spans else None

        # The right (lower) edges of the 16 columns (14 rows); cells are as wide (high) as
        # the space between two edges. The rows' edges lie where the columns' lines run: the
        # fields above and below the grid have edges as long.
        xs, grid_rows = lines(width, height, lambda i, j: (i, j))
        ys, _ = lines(height, width, lambda i, j: (j, i), grid_rows)
        xs, ys = xs[-16:], ys[-14:]
        if len(xs) < 16 or len(ys) < 14:
            return None
        cell_width, cell_height = xs[1] - xs[0], ys[1] - ys[0]
        widths = {b - a for a, b in zip(xs, xs[1:])}
        heights = {b - a for a, b in zip(ys, ys[1:])}
        return (xs[column] - cell_width // 2, ys[row] - cell_height // 2), widths, heights


@pytest.fixture(scope="module")
def program(wine_display, program_path, helpers, output_dir):
    program = Program(wine_display, program_path, helpers, output_dir)
    yield program
    program.end()


def test_main_window_place(program):
    x, y, width, height = program.geometry(program.window)
    print(f"main window's client area at {x},{y}, {width}x{height} on a 1024x768 screen",
          flush=True)
    assert (width, height) == (401, 221), \
        f"the main window's client area is 401x221: {width}x{height}"
    dx, dy = program.frame_offset("ASCII tablica")
    assert abs(dx) <= 2 and abs(dy) <= 2, \
        f"the main window is centred with its frame (off by {dx:+}, {dy:+})"


# A character typed as a real key, and a hexadecimal code.
@pytest.mark.parametrize("what, field, typed, expected", [
    ("'č' and Enter in Text1", 1, "č", ["č", "232", "11101000", "E8"]),
    ("'4a' and Enter in Text4", 4, "4a", ["J", "74", "1001010", "4a"]),
])
def test_typed_and_enter(program, what, field, typed, expected):
    program.clear()
    program.type_and_enter(field, typed)
    fields = program.fields()
    assert fields == expected, f"{what}: the fields {fields}"
    if typed == "č":
        print("screenshot: " + program.screenshot("ccaron-enter.png"), flush=True)


def test_out_of_range(program):
    # A code out of range: two warnings, and the cascade of 1000 ends with Text3 alone.
    program.clear()
    program.type_and_enter(2, "1a0-0 0")
    warning = ("POZOR", "ASCII kod nije u rasponu od 32 do 255 !", "U redu")
    shown = program.boxes(2)
    assert shown == [warning, warning], \
        f"two range warnings for 1000, their button in Croatian, closed with Enter: {shown}"
    fields = program.fields()
    assert fields == ["", "", "1111101000", ""], \
        f"the cascade of 1000 ends as it should: the fields {fields}"


# Binary numbers too big and too long to read: the failures' boxes, the fields as typed.
@pytest.mark.parametrize("typed, text", [
    ("1" * 255, "Upisali ste preveliki broj !\n  (max. je 2147483647)"),
    ("0" * 254 + "1", "Zapis je predugačak !\n(max. 254 znamenke)"),
], ids=["255 ones", "254 zeros and a one"])
def test_binary_failure(program, typed, text):
    program.clear()
    program.type_and_enter(3, typed)
    shown = program.boxes(1)
    assert shown == [("Pogreška", text, "U redu")], \
        f"{len(typed)} binary digits from {typed[0]}: the failure's box {shown}"
    fields = program.fields()
    assert fields == ["", "", typed, ""], \
        f"the failure leaves the fields as they were: the fields {fields}"


def test_info_window_opened_by_a_click(program):
    # The Info window: opened by the "?" picture, centred, closed by a click on its content.
    # A second click opens no second window: after one closes, none is left.
    display = program.display
    program.click(program.window, IMAGE1)
    info = display.window("Info")
    dx, dy = program.frame_offset("Info")
    assert abs(dx) <= 2 and abs(dy) <= 2, \
        f"the Info window is centred with its frame (off by {dx:+}, {dy:+})"
    program.click(program.window, IMAGE1)
    program.click(info, INFO_CONTENT)
    assert eventually(lambda: not display.windows("Info")), \
        "a click on its content closes the Info window, and a second click opened no other"


def test_info_window_opened_by_f1(program):
    # F1 opens it from a field, Escape closes it.
    display = program.display
    program.focus_field(2)
    program.xdotool("key", "F1")
    info = display.window("Info")
    program.xdotool("windowfocus", "--sync", info)
    program.xdotool("key", "Escape")
    assert eventually(lambda: not display.windows("Info")), \
        "F1 opens the Info window, Escape closes it"


def test_character_table(program):
    # The character table: F2 opens it from a field, a click on the cell of "č" fills the
    # four fields, Escape closes it.
    display = program.display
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
    assert work[0] <= frame[0] and work[1] <= frame[1] and frame[2] <= work[2] + border \
        and frame[3] <= work[3] + border, f"the table's frame {frame} lies in the work area {work}"
    program.xdotool("windowfocus", "--sync", table)
    cell = program.cell_centre(table, 12, 8)
    program.click(table, cell)
    print("screenshot: " + program.screenshot("table-ccaron.png", table), flush=True)
    # On this 1024 x 768 screen the table is too tall to leave the fields clear: it is moved
    # aside to read them.
    program.xdotool("windowmove", table, "700", "0")
    fields = program.fields()
    assert fields == ["č", "232", "11101000", "E8"], \
        f"F2, then a click on the cell of 'č' in the character table; the fields {fields}"
    program.xdotool("windowfocus", "--sync", table)
    program.click(table, cell)  # the keys go to the table
    program.xdotool("key", "Escape")
    assert eventually(lambda: not display.windows("Tablica znakova")), \
        "Escape closes the character table"


@pytest.fixture
def full_hd_at_144_dpi(wine_state, tmp_path):
    """A Wine session of its own, as a laptop with a 1920 x 1080 screen at 150 % has it: an
    Xvfb of that size and a copy of the shared prefix whose screen density is 144 dpi (Wine
    keeps a prefix's screen in its server, so the shared session's 1024 x 768 cannot be
    changed for one test)."""
    env = winesession.environment(wine_state)
    prefix = os.path.join(tmp_path, "prefix")
    subprocess.run(["cp", "-a", "--reflink=auto", env["WINEPREFIX"], prefix], check=True)
    env["WINEPREFIX"] = prefix
    server = start_x_server(env, size="1920x1080")
    try:
        subprocess.run(["wine", "reg", "add", r"HKCU\Control Panel\Desktop", "/v", "LogPixels",
                        "/t", "REG_DWORD", "/d", "144", "/f"], env=env, check=True,
                       capture_output=True, timeout=TIMEOUT)
        yield Display(env)
    finally:
        subprocess.run(["wineserver", "-k"], env=env, stderr=subprocess.DEVNULL)
        server.kill()
        server.wait()
        shutil.rmtree(prefix, ignore_errors=True)


def test_character_table_at_144_dpi(full_hd_at_144_dpi, program_path, helpers, output_dir):
    # Drawn half as large again, the table still goes beside the main window with its grid
    # and its details whole and its frame on the screen.
    display = full_hd_at_144_dpi
    program = Program(display, program_path, helpers, output_dir)
    try:
        _, _, width, height = program.geometry(program.window)
        assert (width, height) == (602, 332), \
            f"at 144 dpi the main window is half as large again: {width}x{height}"
        program.focus_field(1)
        program.xdotool("key", "F2")
        table = display.window("Tablica znakova")
        placed = program.rects("Tablica znakova")
        work, frame, client = placed["work"], placed["frame"], placed["client"]
        main = program.rects("ASCII tablica")["frame"]
        # Qt on Wine knows the frame without its left, right and bottom border, and at 1.5
        # a window's edge may round half a pixel out: that much is allowed.
        border = frame[2] - client[2] + 1
        assert work[0] <= frame[0] + border and work[1] <= frame[1] \
            and frame[2] <= work[2] + border and frame[3] <= work[3] + border \
            and client[3] <= work[3] + 1, \
            f"at 144 dpi the table's frame {frame} and client area {client} lie in the work " \
            f"area {work}"
        # Beside the main window: the two frames meet where Qt places them, each border
        # unknown to it.
        assert frame[0] >= main[2] - 2 * border or frame[2] <= main[0] + 2 * border, \
            f"... beside the main window's frame {main}"
        program.xdotool("windowfocus", "--sync", table)
        # Every column and row drawn whole; "č" chosen, its details shown beside the grid.
        program.click(table, program.cell_centre(table, 12, 8))
        print("screenshot: " + program.screenshot("table-144dpi.png", table), flush=True)
    finally:
        program.end()


def test_info_window_outlives_the_main_window(program):
    # Opened again, it outlives the main window, and closing it ends the program.
    display = program.display
    program.click(program.window, IMAGE1)
    info = display.window("Info")
    display.close_window(program.window)
    wait_for("the main window to close", lambda: not display.windows("ASCII tablica"))
    # The program has handled the close. Moved on the X server, the Info window is where
    # Windows says it is once the program has handled that too: its event loop goes on.
    x, y, _, _ = program.geometry(info)
    before = program.rects("Info")["frame"]
    program.xdotool("windowmove", info, str(x + 10), str(y + 10))
    moved = [before[0] + 10, before[1] + 10, before[2] + 10, before[3] + 10]
    assert eventually(lambda: program.rects("Info")["frame"] == moved) \
        and program.process.poll() is None and display.windows("Info"), \
        "the program runs on while the Info window is open"
    program.click(info, INFO_CONTENT)
    try:
        code = program.process.wait(TIMEOUT)
    except subprocess.TimeoutExpired:
        code = None
        program.process.kill()
    assert code == 0, f"closing the last window ends the program: exit code {code}"


def clipboard_formats(env, clipboardtext, *arguments):
    """The clipboard's number, CF_TEXT and CF_UNICODETEXT (in hexadecimal) as a Windows
    program reads them: {"SEQUENCE": "12", "CF_TEXT": "E8", "CF_UNICODETEXT": "010D"}."""
    result = subprocess.run(["wine", clipboardtext, *arguments], env=env, capture_output=True,
                            text=True, check=True, timeout=TIMEOUT)
    return {line.split()[0]: " ".join(line.split()[1:])
            for line in result.stdout.splitlines() if line.strip()}


def text_formats(formats):
    return {name: value for name, value in formats.items() if name.startswith("CF_")}


# "č" copied from the character field (its own Ctrl+C) and from the table (Ctrl+C) under
# each locale: CF_UNICODETEXT exact, and CF_TEXT what Windows makes of CF_UNICODETEXT when a
# Unicode program copies "č", the ANSI code page's byte.
@pytest.mark.parametrize("lang", winesession.LOCALES)
def test_copies_under_locale(wine_state, wine_display, program_path, helpers, output_dir,
                             lang):
    clipboardtext = helpers["clipboardtext"]
    display = wine_display
    env = winesession.environment(wine_state, lang)
    windows = text_formats(clipboard_formats(env, clipboardtext, "--place", "č"))
    print(f"{lang}: a Unicode program's copy of 'č' reads {windows}", flush=True)
    program = Program(display, program_path, helpers, output_dir, env)
    try:
        program.type_and_enter(1, "č")
        copied = program.field(1)
        assert copied == "č", f"{lang}: Ctrl+A, Ctrl+C in the character field: {copied!r}"
        from_field = text_formats(clipboard_formats(env, clipboardtext))
        program.xdotool("key", "F2")
        table = display.window("Tablica znakova")
        program.xdotool("windowfocus", "--sync", table)
        copied = program.copied("ctrl+c", always=True)
        assert copied == "č", f"{lang}: Ctrl+C in the table: {copied!r}"
        print("screenshot: " + program.screenshot(f"table-ccaron-{lang}.png", table),
              flush=True)
        from_table = text_formats(clipboard_formats(env, clipboardtext))
    finally:
        program.end()
    print(f"{lang}: the field's copy reads {from_field}, the table's {from_table}", flush=True)
    assert windows == {"CF_TEXT": ANSI_CCARON[lang], "CF_UNICODETEXT": "010D"}, \
        f"{lang}: Windows' own CF_TEXT of 'č' is the ANSI code page's: {windows}"
    for where, formats in (("character field", from_field), ("table", from_table)):
        assert formats == windows, \
            f"{lang}: the {where}'s copy reads as a Unicode program's: {formats}"
