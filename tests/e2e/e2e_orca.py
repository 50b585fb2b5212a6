"""What a screen reader says of the built program: Orca runs on a private desktop
(xsession.Desktop), with its own home, settings and a debug log, and the test reads from the log
what Orca would speak (no speech synthesizer is needed). Keys are real X key events
(xdotool); the accessibility tree is read over AT-SPI as well.

The tests run in order on one program, each from where the one before left it:

    PYTHONPATH=tests/support python3 -m pytest -q tests/e2e/e2e_orca.py \
        --program build-dev/app/ascii-tablica

When a test fails, Orca's whole log is kept as e2e_orca.log in the current folder."""

import os
import re
import shutil
import subprocess

import pytest

from xsession import TIMEOUT, descendants, find, wait_for

LAUNCHER = os.path.join(os.path.dirname(os.path.abspath(__file__)), "orca_launcher.py")
SPOKEN = re.compile(r"SPEECH OUTPUT: '(.*?)' ?[\[{]", re.S)
FOCUS = re.compile(r"EVENT MANAGER: locusOfFocus: \[(.*?)\] activeScript")
CONTINUATION = "\n" + " " * 18
CAPTIONS = ("Znak", "Broj", "Binarni zapis", "Kraći zapis")
VALUES = ("Č", "200", "11001000", "C8")
RESULTS = "Broj 200, binarni zapis 11001000, kraći zapis C8."
TITLE = "ASCII tablica"
DESCRIPTION = ("Pogram za pretvaranje (konverziju) alfanumeričkog znaka u ASCII broj, "
               "binarni i kraći zapis. Pretvorba radi u svim smjerovima.\n"
               "Ograničenje: ASCII brojevi u rasponu 32 - 255.")
CREDIT = "Znakovi © 2026"


class Orca:
    """Orca on the desktop's buses, and what its debug log says it has spoken."""

    def __init__(self, desktop):
        home = desktop.home
        for folder in ("config", "data", "cache", "orca"):
            os.makedirs(os.path.join(home, folder), exist_ok=True)
        self.log = os.path.join(home, "orca.log")
        env = dict(desktop.env, GSETTINGS_BACKEND="memory",
                   XDG_CONFIG_HOME=os.path.join(home, "config"),
                   XDG_DATA_HOME=os.path.join(home, "data"),
                   XDG_CACHE_HOME=os.path.join(home, "cache"),
                   # Speech stays on, but speech-dispatcher is not started: the log says
                   # what would be spoken.
                   SPEECHD_CMD="/bin/false")
        self.process = desktop.start(
            ["/usr/bin/python3", LAUNCHER, self.log, "--disable=braille",
             "--user-prefs", os.path.join(home, "orca")],
            env=env, stdout=subprocess.DEVNULL)
        self.wait("Orca to start", lambda: "ORCA: Starting ATSPI registry." in self.text())

    def text(self):
        try:
            with open(self.log, encoding="utf-8", errors="replace") as log:
                return log.read()
        except FileNotFoundError:
            return ""

    def mark(self):
        """Where the log ends now: what is spoken from here on belongs to the next step."""
        return len(self.text())

    def spoken(self, since):
        return [s.replace(CONTINUATION, "\n")
                for s in SPOKEN.findall(self.text()[since:])]

    def settled(self):
        """Whether Orca has handled every event it queued: its Queueing and Dequeued lines
        balance, and every event or key it began to process it has finished."""
        log = self.text()
        pruned = sum(int(n) for n in re.findall(r"EVENT MANAGER: (\d+) events pruned", log))
        return (log.count("EVENT MANAGER: Queueing ") ==
                log.count("EVENT MANAGER: Dequeued ") + pruned and
                len(re.findall(r"^vvvvv ", log, re.M)) == len(re.findall(r"^\^{5} ", log, re.M)))

    def focus(self, since=0):
        """What Orca had as its focus when it last handled an event after the mark, as
        "role | name"."""
        found = FOCUS.findall(self.text()[since:])
        return found[-1] if found else None

    def follow(self, focus, since):
        """Waits until Orca has taken focus ("role | name", or a pattern) as its own after
        the mark and has nothing left to do. Orca's queue can be empty while events of the
        step are still on their way to it; its focus shows that it has handled them."""
        self.wait(f"Orca's focus to be {focus}",
                  lambda: re.fullmatch(focus, self.focus(since) or "") and self.settled(), since)

    def press(self, desktop, key):
        """Presses a key of Orca's own (flat review), waits until Orca has handled it and has
        nothing left to do, and gives back what it spoke."""
        done = "^^^^^ CONSUME ATSPI_KEY_PRESSED_EVENT: '%s'" % key.split("+")[-1]
        handled = self.text().count(done)
        since = self.mark()
        desktop.xdotool("key", key)
        self.wait(f"Orca to handle {key}", lambda: self.text().count(done) > handled, since)
        self.wait("Orca's event queue to empty", self.settled, since)
        return self.spoken(since)

    def wait(self, what, probe, since=0):
        """Waits for probe(); in time or not, what Orca said meanwhile is in the failure."""
        try:
            return wait_for(what, probe)
        except TimeoutError:
            pytest.fail(self.report(f"timed out waiting for {what}", since), pytrace=False)

    def hear(self, what, probe, since, timeout=TIMEOUT):
        """Waits until what Orca has spoken since the mark satisfies probe, then until Orca
        has nothing left to do; gives back what it spoke."""
        try:
            wait_for(what, lambda: probe(self.spoken(since)), timeout)
        except TimeoutError:
            pytest.fail(self.report(f"not heard: {what}", since), pytrace=False)
        self.wait("Orca's event queue to empty", self.settled, since)
        return self.spoken(since)

    def report(self, what, since):
        lines = [f"{what}; Orca spoke since the step began:"]
        lines += [f"    {utterance!r}" for utterance in self.spoken(since)]
        lines.append("  the end of Orca's log:")
        lines += [f"    {line}" for line in self.text().splitlines()[-40:]]
        return "\n".join(lines)


@pytest.fixture(scope="module")
def orca(desktop, atspi):
    orca = Orca(desktop)
    yield orca
    orca.process.terminate()


@pytest.fixture(autouse=True)
def keep_log_of_failure(request, orca):
    """Copies Orca's whole log to the current folder when a test fails."""
    failed = request.session.testsfailed
    yield
    if request.session.testsfailed > failed:
        shutil.copy(orca.log, "e2e_orca.log")


@pytest.fixture(scope="module")
def app(desktop, orca, program_path):
    desktop.start_program(program_path)
    return desktop.application()


@pytest.fixture(scope="module")
def fields(app):
    return [wait_for(caption, lambda caption=caption: find(app, "text", caption))
            for caption in CAPTIONS]


@pytest.fixture(scope="module")
def window(desktop, app):
    return desktop.window("ASCII tablica")


def test_focused_field_presented(desktop, orca, fields, window):
    since = orca.mark()
    desktop.xdotool("windowfocus", "--sync", window)
    orca.hear("Orca to present the focused field", lambda s: "Znak text." in s, since)
    orca.follow(r"text \| Znak", since)


# Enter in the character field: the other three fields' new values are announced; Enter
# again announces the same sentence again.
@pytest.mark.parametrize("what, typed", [("Enter", "Č"), ("a second Enter", "")])
def test_results_announced(desktop, orca, what, typed):
    since = orca.mark()
    if typed:
        desktop.xdotool("type", "--delay", "40", typed)
    desktop.xdotool("key", "Return")
    spoken = orca.hear(f"the announcement after {what}",
                       lambda s: any(u.startswith("notification") for u in s), since)
    assert f"notification {RESULTS}" in spoken, \
        f"{what} is followed by 'notification {RESULTS}'; heard {spoken}"


def test_results_are_a_notification(atspi, app, fields):
    wait_for("the cascade of 'Č'", lambda: fields[3].queryText().getText(0, -1) == "C8")
    notification = find(app, "notification")
    assert notification is not None and notification.name == RESULTS \
        and notification.getState().contains(atspi.STATE_SHOWING), \
        "the results are a showing notification on AT-SPI"


@pytest.mark.parametrize("caption, value", zip(CAPTIONS, VALUES))
def test_one_attribute_run(fields, caption, value):
    text = fields[CAPTIONS.index(caption)].queryText()
    runs = [tuple(text.getAttributeRun(offset, False)[1:]) for offset in range(len(value) + 1)]
    assert runs == [(0, len(value))] * (len(value) + 1), \
        f"{caption}: one attribute run covers '{value}'; got {runs}"


# Tab through the fields, from the character field round to it again: each one's value is
# spoken whole.
@pytest.mark.parametrize("caption, value", zip(CAPTIONS[1:] + CAPTIONS[:1],
                                                VALUES[1:] + VALUES[:1]))
def test_tab_speaks_the_value(desktop, orca, caption, value):
    def line(spoken):
        """What is spoken after the field's name, up to its selection."""
        if f"{caption} text." not in spoken:
            return None
        after = spoken[spoken.index(f"{caption} text.") + 1:]
        end = next((i + 1 for i, u in enumerate(after) if u.endswith("selected.")), None)
        return end and " ".join(after[:end])

    since = orca.mark()
    desktop.xdotool("key", "Tab")
    spoken = orca.hear(f"Orca to present {caption} and its selection", line, since)
    orca.follow(rf"text \| {caption}", since)
    assert line(spoken) == f"{value} selected.", \
        f"{caption}: '{value} selected.' spoken after '{caption} text.'; heard {spoken}"


def hear_info(orca, what, since):
    """What Orca says of the Info window: its title and description, once each."""
    spoken = orca.hear(what, lambda s: TITLE in " ".join(s) and DESCRIPTION in " ".join(s),
                       since)
    said = " ".join(spoken)
    assert said.count(TITLE) == 1 and said.count(DESCRIPTION) == 1, \
        f"{what}: the title and the description once each; heard {spoken}"


def test_info_window_opened_by_a_click(desktop, atspi, orca, app):
    image = wait_for("the '?' picture", lambda: find(app, "push button", "Info"))
    extents = image.queryComponent().getExtents(atspi.DESKTOP_COORDS)
    since = orca.mark()
    desktop.xdotool("mousemove", str(extents.x + extents.width // 2),
                    str(extents.y + extents.height // 2), "click", "1")
    info = wait_for("the Info window", lambda: find(app, "alert", "Info"))
    children = [(c.getRoleName(), c.name) for c in descendants(info)]
    assert children == [("image", ""), ("label", TITLE), ("label", DESCRIPTION),
                        ("label", CREDIT)], \
        f"the Info window shows AT-SPI its picture, title, description and credit; got {children}"
    # A window manager gives a new window the focus; Orca speaks the window as it is
    # activated.
    desktop.xdotool("windowfocus", "--sync", desktop.window("Info"))
    hear_info(orca, "the Info window opened by a click", since)
    orca.follow(r"alert \| Info", since)


# Where Am I (keypad Enter) and Say All (keypad plus) read it again.
@pytest.mark.parametrize("command, key", [("Where Am I", "KP_Enter"), ("Say All", "KP_Add")])
def test_info_window_read_again(desktop, orca, command, key):
    since = orca.mark()
    desktop.xdotool("key", key)
    hear_info(orca, f"{command} in the Info window", since)


def test_flat_review_reads_the_info_window(desktop, orca):
    # Read line by line with Orca's flat review from its top.
    lines = []
    keys = ["Insert+KP_Home"] + ["KP_Page_Up"] * 6
    for key in keys:
        spoken = orca.press(desktop, key)
        if not spoken and key != keys[0]:
            break  # the last line was read
        lines.extend(spoken)
    assert lines == [TITLE, DESCRIPTION, CREDIT], \
        f"flat review reads the title once, the description and the credit; heard {lines}"


def test_info_window_opened_by_f1(desktop, atspi, orca, app, fields, window):
    # Closed with Escape, opened again with F1 from the main window.
    since = orca.mark()
    desktop.xdotool("key", "Escape")
    wait_for("the Info window to close", lambda: find(app, "alert", "Info") is None)
    desktop.xdotool("windowfocus", "--sync", window)
    wait_for("the focus in Znak", lambda: fields[0].getState().contains(atspi.STATE_FOCUSED))
    orca.follow(r"text \| Znak", since)
    since = orca.mark()
    desktop.xdotool("key", "F1")
    desktop.xdotool("windowfocus", "--sync", desktop.window("Info"))
    hear_info(orca, "the Info window opened by F1", since)
    orca.follow(r"alert \| Info", since)
    since = orca.mark()
    desktop.xdotool("key", "Escape")
    wait_for("the Info window to close", lambda: find(app, "alert", "Info") is None)
    desktop.xdotool("windowfocus", "--sync", window)
    orca.follow(r"text \| Znak", since)


@pytest.fixture(scope="module")
def table(desktop, orca, app, window):
    """The character table, opened with F2 and presented by Orca."""
    desktop.xdotool("windowfocus", "--sync", window)
    desktop.xdotool("key", "F2")
    table_window = desktop.window("Tablica znakova")
    since = orca.mark()
    desktop.xdotool("windowfocus", "--sync", table_window)
    orca.hear("Orca to present the table's window",
              lambda s: any("Tablica znakova" in u for u in s), since)
    orca.follow(r"(layered pane|table cell) \| .*", since)
    frame = wait_for("the table's frame", lambda: find(app, "frame", "Tablica znakova"))
    # The grid is a layered pane with the table interface (ui/gridaccessibility.cpp).
    return wait_for("the grid", lambda: find(frame, "layered pane")).queryTable()


# Each cell is spoken by its name as the current cell moves with the keys: a typed character,
# then the arrows. Orca reads the cell alone, with the header of a row or column that it
# enters; the rest of the cell's details follow last. (Opened on the main window's 'Č', in
# column _8, the grid has said that cell as it took the focus.)
@pytest.mark.parametrize("what, keys, cell, line", [
    ("a typed 'č'", ("type", "č"), (12, 8), "E_ row header č, 232, malo slovo c s kvačicom."),
    ("Right", ("key", "Right"), (12, 9), "_9 column header é, 233, malo slovo e s akutom."),
    ("Down", ("key", "Down"), (13, 9), "F_ row header ů, 249, malo slovo u s kružićem."),
    ("Left", ("key", "Left"), (13, 8), "_8 column header ř, 248, malo slovo r s kvačicom."),
])
def test_cell_spoken(desktop, orca, table, what, keys, cell, line):
    target = table.getAccessibleAt(*cell)
    details = target.description
    since = orca.mark()
    desktop.xdotool(*keys)
    spoken = orca.hear(f"Orca to speak the cell's details after {what}",
                       lambda s: f"{details}." in s, since)
    orca.follow(rf"table cell \| {re.escape(target.name)}", since)
    assert line in spoken and spoken[-1] == f"{details}.", \
        f"after {what} Orca speaks '{line}', then '{details}.'; heard {spoken}"


def test_click_on_a_cell(desktop, atspi, orca, table):
    """A click on the cell of 'č' makes it Orca's focus. Orca handles a button press that it
    is told of on its own: when the program has already focused the cell by then, Orca takes
    it as its focus without a word (its mouse-button handler), and the cell's focus event
    that follows says nothing new; otherwise that event has the cell spoken as the keys do.
    Which comes first depends on the machine's speed, so the log decides what is heard."""
    target = table.getAccessibleAt(12, 8)
    details = target.description
    extents = target.queryComponent().getExtents(atspi.DESKTOP_COORDS)
    since = orca.mark()
    desktop.xdotool("mousemove", str(extents.x + extents.width // 2),
                    str(extents.y + extents.height // 2), "click", "1")
    cell = f"table cell | {target.name}"
    orca.follow(re.escape(cell), since)
    before, press, after = orca.text()[since:].partition("Dequeued mouse:button:1p")
    taken_by_press = press and cell not in FOCUS.findall(before) and \
        FOCUS.findall(after)[:1] == [cell]
    spoken = orca.spoken(since)
    if taken_by_press:
        assert spoken == [], f"Orca took the clicked cell as its focus silently; heard {spoken}"
        # Taken so, the cell leaves Orca's idea of the current row where the keys last left
        # it: the moves that follow start from 'č' reached by keys, left and back.
        for key, cell in (("Left", (12, 7)), ("Right", (12, 8))):
            since = orca.mark()
            desktop.xdotool("key", key)
            orca.follow(rf"table cell \| {re.escape(table.getAccessibleAt(*cell).name)}", since)
    else:
        line = f"E_ row header {target.name}."
        assert line in spoken and spoken[-1] == f"{details}.", \
            f"after a click on 'č' Orca speaks '{line}', then '{details}.'; heard {spoken}"


# Moves that change the row, and one that stays in it, from the clicked 'č': Orca speaks the
# new cell (its character, code and Croatian name) with the header of the row or column that
# it enters, once, then the rest of its details, once, and nothing of the other cells of the
# row (Orca 43 reads every showing cell of a table's row at each change of row).
@pytest.mark.parametrize("what, key, cell, line", [
    ("Down", "Down", (13, 8), "F_ row header ř, 248, malo slovo r s kvačicom."),
    ("Up", "Up", (12, 8), "E_ row header č, 232, malo slovo c s kvačicom."),
    ("End, in the row", "End", (12, 15), "_F column header ď, 239, malo slovo d s kvačicom."),
    ("Right at the row's end", "Right", (13, 0),
     "F_ row header _0 column header đ, 240, malo slovo d s potezom."),
    ("Left at the row's start", "Left", (12, 15),
     "E_ row header _F column header ď, 239, malo slovo d s kvačicom."),
])
def test_row_change_speaks_the_cell_once(desktop, orca, table, what, key, cell, line):
    target = table.getAccessibleAt(*cell)
    since = orca.mark()
    desktop.xdotool("key", key)
    orca.follow(rf"table cell \| {re.escape(target.name)}", since)
    spoken = orca.spoken(since)
    assert spoken == [line, f"{target.description}."], \
        f"after {what} Orca speaks '{line}', then the details once; heard {spoken}"
    assert not target.description.startswith(target.name.split(",")[0]), \
        f"the details leave out the character that the name says: {target.description!r}"


def notifications(spoken):
    return [u.removeprefix("notification ") for u in spoken if u.startswith("notification ")]


# The copy commands say what they copied, once: Ctrl+C in the grid on 'č', a click on a line
# of the details.
@pytest.mark.parametrize("how, said", [
    ("Ctrl+C in the grid", "Kopirano: znak č."),
    ("a click on the details' UTF-8 line", "Kopirano: UTF-8 C4 8D."),
])
def test_copy_says_what_was_copied(desktop, atspi, orca, app, table, how, said):
    ccaron = table.getAccessibleAt(12, 8)
    if how.startswith("Ctrl+C"):
        since = orca.mark()
        desktop.xdotool("type", "č")
        orca.follow(rf"table cell \| {re.escape(ccaron.name)}", since)
        since = orca.mark()
        desktop.xdotool("key", "ctrl+c")
    else:
        frame = find(app, "frame", "Tablica znakova")
        line = wait_for("the UTF-8 line", lambda: find(frame, "push button", "UTF-8 C4 8D"))
        extents = line.queryComponent().getExtents(atspi.DESKTOP_COORDS)
        since = orca.mark()
        desktop.xdotool("mousemove", str(extents.x + extents.width // 2),
                        str(extents.y + extents.height // 2), "click", "1")
    spoken = orca.hear(f"the notification after {how}", lambda s: notifications(s), since)
    assert notifications(spoken) == [said], \
        f"after {how} Orca speaks 'notification {said}' once; heard {spoken}"


# The table's stops for the keys, each spoken as it takes the focus: Ctrl+F into the search
# field the first time it takes the focus (Qt told its caret's first move ahead of the focus,
# and Orca took the field without a word); Tab back into the grid, which says its current
# cell after its name; Tab from the grid to the first line of the details (an empty stop of
# the notes' scroll area came between).
@pytest.mark.parametrize("what, key, focus, said", [
    ("Ctrl+F", "ctrl+f", r"text \| Traži", ["Traži: text."]),
    ("Tab into the grid", "Tab", r"table cell \| č, .*",
     ["Znakovi kodne stranice Windows-1250",
      "E_ row header _8 column header č, 232, malo slovo c s kvačicom.",
      "Binarni zapis 11101000, Kraći zapis E8, Unicode U+010D, UTF-8 C4 8D."]),
    ("Tab from the grid", "Tab", r"push button \| Broj 232", ["Broj 232 push button."]),
])
def test_keys_move_between_the_tables_parts(desktop, orca, table, what, key, focus, said):
    # From where the copies left the table: 'č' current, the focus on its UTF-8 line.
    since = orca.mark()
    desktop.xdotool("key", key)
    orca.follow(focus, since)
    spoken = orca.spoken(since)
    # Orca echoes the key and reads the field's placeholder or the line's tooltip after it.
    heard = [u for u in spoken if u not in ("tab ", "left control ")
             and not u.startswith(("ime, znak", "Kopiraj "))]
    assert heard == said, f"after {what} Orca speaks {said}; heard {spoken}"


# Typed into the search field letter by letter, each change of what is found is counted once:
# a letter that finds the same characters again says nothing, a text that finds nothing says
# so, and the next change is counted again.
SEARCH_STEPS = [
    ("k", "k", ["2 znaka."]),
    ("v", "kv", ["19 znakova."]),
    ("a", "kva", []),
    ("c", "kvac", []),
    ("i", "kvaci", []),
    ("c", "kvacic", []),
    ("a", "kvacica", []),
    ("x", "kvacicax", ["Nema takvog znaka."]),
    ("y", "kvacicaxy", []),
    ("BackSpace", "kvacicax", []),
    ("BackSpace", "kvacica", ["19 znakova."]),
]


@pytest.mark.parametrize("key, text, said", SEARCH_STEPS,
                         ids=[f"{key} to '{text}'" for key, text, _ in SEARCH_STEPS])
def test_search_counts_each_change_once(desktop, orca, search_field, key, text, said):
    since = orca.mark()
    desktop.xdotool("key", key)
    # The field's caret moves after the program has announced what the text finds: once Orca
    # has queued that move, it has every announcement of the key.
    caret = rf"Queueing object:text-caret-moved \[text \| Traži\] \({len(text)},"
    orca.wait(f"the caret after '{text}'",
              lambda: re.search(caret, orca.text()[since:]) and orca.settled(), since)
    assert search_field.queryText().getText(0, -1) == text
    spoken = orca.spoken(since)
    assert notifications(spoken) == said, \
        f"after '{text}' Orca speaks {said} of the search; heard {spoken}"


@pytest.fixture(scope="module")
def search_field(desktop, orca, app, table):
    """The table's search field, reached with Ctrl+F."""
    since = orca.mark()
    desktop.xdotool("key", "ctrl+f")
    orca.follow(r"text \| Traži", since)
    frame = find(app, "frame", "Tablica znakova")
    return wait_for("the search field", lambda: find(frame, "text", "Traži"))


def test_flat_review_reads_every_cell(desktop, orca, table, search_field):
    """The grid read cell by cell is no less there for flat review: from the window's top, line
    by line, the first row of the grid reads its header and all its cells."""
    row = " ".join(["2_"] + [table.getAccessibleAt(0, column).name for column in range(16)])
    lines = []
    for key in ["Insert+KP_Home"] + ["KP_Page_Up"] * 4:
        lines.extend(orca.press(desktop, key))
        if lines and lines[-1].startswith("2_"):
            break
    assert lines and lines[-1] == row, \
        f"flat review reads the grid's first row '{row}'; heard {lines}"
