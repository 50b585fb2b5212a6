#!/usr/bin/python3
"""What a screen reader says of the built program: Orca runs on a private desktop
(xsession.Desktop), with its own home, settings and a debug log, and the test reads from the log
what Orca would speak (no speech synthesizer is needed). Keys are real X key events
(xdotool); the accessibility tree is read over AT-SPI as well.

Usage: e2e_orca.py PATH-TO-ascii-tablica"""

import os
import re
import subprocess
import sys

import xsession
from xsession import TIMEOUT, Desktop, check, descendants, find, main, wait_for

LAUNCHER = os.path.join(os.path.dirname(os.path.abspath(__file__)), "orca_launcher.py")
SPOKEN = re.compile(r"SPEECH OUTPUT: '(.*?)' ?[\[{]", re.S)
CONTINUATION = "\n" + " " * 18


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

    def wait(self, what, probe, since=0):
        try:
            return wait_for(what, probe)
        except TimeoutError:
            self.fail(what, since)
            raise

    def hear(self, what, probe, since, timeout=TIMEOUT):
        """Waits until what Orca has spoken since the mark satisfies probe, then until Orca
        has nothing left to do; gives back what it spoke. What is not heard in time is a
        failed check, and the test goes on."""
        try:
            wait_for(what, lambda: probe(self.spoken(since)), timeout)
        except TimeoutError:
            self.fail(what, since)
            check(False, f"heard {what}")
        self.wait("Orca's event queue to empty", self.settled, since)
        return self.spoken(since)

    def fail(self, what, since):
        print(f"FAIL {what}; Orca spoke since the step began:", flush=True)
        for utterance in self.spoken(since):
            print(f"    {utterance!r}")
        print("  the end of Orca's log:")
        for line in self.text().splitlines()[-40:]:
            print(f"    {line}")
        print(flush=True)


def test(program):
    with Desktop() as desktop:
        run(desktop, program)


def run(desktop, program):
    import pyatspi  # after the desktop has pointed the environment at its buses

    orca = Orca(desktop)
    desktop.start_program(program)
    app = desktop.application()
    captions = ("Znak", "Broj", "Binarni zapis", "Kraći zapis")
    fields = [wait_for(caption, lambda caption=caption: find(app, "text", caption))
              for caption in captions]
    window = desktop.xdotool("search", "--sync", "--name", "^ASCII tablica$").split()[0]

    since = orca.mark()
    desktop.xdotool("windowfocus", "--sync", window)
    orca.hear("Orca to present the focused field", lambda s: "Znak text." in s, since)

    # Enter in the character field: the other three fields' new values are announced.
    since = orca.mark()
    desktop.xdotool("type", "--delay", "40", "Č")
    desktop.xdotool("key", "Return")
    results_sentence = "Broj 200, binarni zapis 11001000, kraći zapis C8."
    spoken = orca.hear("the announcement of the results",
                       lambda s: any(u.startswith("notification") for u in s), since, 10)
    check(f"notification {results_sentence}" in spoken,
          f"Enter is followed by 'notification {results_sentence}'; heard {spoken}")

    # Enter again: the same sentence is announced again.
    since = orca.mark()
    desktop.xdotool("key", "Return")
    spoken = orca.hear("the announcement of the second Enter",
                       lambda s: any(u.startswith("notification") for u in s), since, 10)
    check(f"notification {results_sentence}" in spoken,
          f"a second Enter is followed by 'notification {results_sentence}' again; heard {spoken}")

    wait_for("the cascade of 'Č'", lambda: fields[3].queryText().getText(0, -1) == "C8")
    notification = find(app, "notification")
    check(notification is not None and notification.name == results_sentence
          and notification.getState().contains(pyatspi.STATE_SHOWING),
          "the results are a showing notification on AT-SPI")
    values = ("Č", "200", "11001000", "C8")
    for field, value in zip(fields, values):
        text = field.queryText()
        runs = [tuple(text.getAttributeRun(offset, False)[1:]) for offset in range(len(value) + 1)]
        check(runs == [(0, len(value))] * (len(value) + 1),
              f"{field.name}: one attribute run covers '{value}'; got {runs}")

    # Tab through the fields: each one's value is spoken whole.
    for caption, value in zip(captions[1:] + captions[:1], values[1:] + values[:1]):
        since = orca.mark()
        desktop.xdotool("key", "Tab")
        spoken = orca.hear(f"Orca to present {caption}",
                           lambda s, caption=caption: f"{caption} text." in s, since)
        after = spoken[spoken.index(f"{caption} text.") + 1:]
        line = " ".join(after[:next((i + 1 for i, u in enumerate(after)
                                     if u.endswith("selected.")), len(after))])
        check(line == f"{value} selected.",
              f"{caption}: '{value} selected.' spoken after '{caption} text.'; heard {spoken}")

    # The Info window, opened by a click on the "?": AT-SPI shows its texts once each.
    image = wait_for("the '?' picture", lambda: find(app, "push button", "Info"))
    extents = image.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    since = orca.mark()
    desktop.xdotool("mousemove", str(extents.x + extents.width // 2),
                    str(extents.y + extents.height // 2), "click", "1")
    info = wait_for("the Info window", lambda: find(app, "alert", "Info"))
    children = [(c.getRoleName(), c.name) for c in descendants(info)]
    title = "ASCII tablica"
    description = ("Pogram za pretvaranje (konverziju) alfanumeričkog znaka u ASCII broj, "
                   "binarni i kraći zapis. Pretvorba radi u svim smjerovima.\n"
                   "Ograničenje: ASCII brojevi u rasponu 32 - 255.")
    check(children == [("image", ""), ("label", title), ("label", description),
                       ("label", "Znakovi © 2026")],
          f"the Info window shows AT-SPI its picture, title, description and credit; got "
          f"{children}")

    def reads_whole(spoken):
        said = " ".join(spoken)
        return said.count(title) == 1 and said.count(description) == 1

    def hear_info(what, since):
        """What Orca says of the Info window: its title and description, once each."""
        spoken = orca.hear(what, lambda s: title in " ".join(s) and description in " ".join(s),
                           since, 10)
        check(reads_whole(spoken), f"{what}: the title and the description once each; "
              f"heard {spoken}")

    # A window manager gives a new window the focus; Orca speaks the window as it is
    # activated.
    desktop.xdotool("windowfocus", "--sync", desktop.window("Info"))
    hear_info("the Info window opened by a click", since)
    # Where Am I (keypad Enter) and Say All (keypad plus) read it again.
    for key, command in (("KP_Enter", "Where Am I"), ("KP_Add", "Say All")):
        since = orca.mark()
        desktop.xdotool("key", key)
        hear_info(f"{command} in the Info window", since)

    # Read line by line with Orca's flat review from its top.
    lines = []
    keys = ["Insert+KP_Home"] + ["KP_Page_Up"] * 6
    for key in keys:
        done = "^^^^^ CONSUME ATSPI_KEY_PRESSED_EVENT: '%s'" % key.split("+")[-1]
        handled = orca.text().count(done)
        since = orca.mark()
        desktop.xdotool("key", key)
        orca.wait(f"Orca to handle {key}", lambda: orca.text().count(done) > handled, since)
        orca.wait("Orca's event queue to empty", orca.settled, since)
        spoken = orca.spoken(since)
        if not spoken and key != keys[0]:
            break  # the last line was read
        lines.extend(spoken)
    check(lines == [title, description, "Znakovi © 2026"],
          f"flat review reads the title once, the description and the credit; heard {lines}")

    # Closed with Escape, opened again with F1 from the main window.
    desktop.xdotool("key", "Escape")
    wait_for("the Info window to close", lambda: find(app, "alert", "Info") is None)
    desktop.xdotool("windowfocus", "--sync", window)
    wait_for("the focus in Znak", lambda: fields[0].getState().contains(pyatspi.STATE_FOCUSED))
    orca.wait("Orca's event queue to empty", orca.settled)
    since = orca.mark()
    desktop.xdotool("key", "F1")
    desktop.xdotool("windowfocus", "--sync", desktop.window("Info"))
    hear_info("the Info window opened by F1", since)

    desktop.xdotool("key", "Escape")
    wait_for("the Info window to close", lambda: find(app, "alert", "Info") is None)

    # The character table: each cell is spoken by its name as the current cell moves, after a
    # click and after the arrow keys.
    desktop.xdotool("windowfocus", "--sync", window)
    desktop.xdotool("key", "F2")
    table_window = desktop.window("Tablica znakova")
    since = orca.mark()
    desktop.xdotool("windowfocus", "--sync", table_window)
    orca.hear("Orca to present the table's window",
              lambda s: any("Tablica znakova" in u for u in s), since)
    frame = wait_for("the table's frame", lambda: find(app, "frame", "Tablica znakova"))
    table = wait_for("the grid", lambda: find(frame, "table")).queryTable()
    cell = table.getAccessibleAt(12, 8)
    extents = cell.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    # Orca reads the whole row on entering it (its default for tables in applications) and
    # the column header with the cell within a row; the cell's details follow last.
    steps = [("a click on 'č'", ("mousemove", str(extents.x + extents.width // 2),
                                 str(extents.y + extents.height // 2), "click", "1"),
              (12, 8), "č, 232."),
             ("Right", ("key", "Right"), (12, 9), "_9 column header é, 233."),
             ("Down", ("key", "Down"), (13, 9), "ů, 249."),
             ("Left", ("key", "Left"), (13, 8), "_8 column header ř, 248.")]
    for what, command, (row, column), line in steps:
        details = table.getAccessibleAt(row, column).description
        since = orca.mark()
        desktop.xdotool(*command)
        spoken = orca.hear(f"Orca to speak the cell's details after {what}",
                           lambda s, details=details: f"{details}." in s, since)
        print(f"     after {what}: {spoken}", flush=True)
        check(line in spoken and spoken[-1] == f"{details}.",
              f"after {what} Orca speaks '{line}', then '{details}.'; heard {spoken}")
    if xsession.results.count(False):
        orca.fail("some checks", 0)


if __name__ == "__main__":
    sys.exit(main(lambda: test(os.path.abspath(sys.argv[1]))))
