"""The built program on a real X server: typed with real X key events (xdotool), read back
through the accessibility tree (AT-SPI), its message boxes closed with their OK button, and
its windows closed the way a window manager closes them.

The tests run in order on one program, each from where the one before left it:

    PYTHONPATH=tests/support python3 -m pytest -q tests/e2e/e2e_desktop.py \
        --program build-dev/app/ascii-tablica

Every server it needs (Xvfb, a session bus, the accessibility bus) is its own and ends
with it."""

import subprocess

import pytest

from xsession import TIMEOUT, descendants, eventually, find, wait_for

CAPTIONS = ("Znak", "Broj", "Binarni zapis", "Kraći zapis")


@pytest.fixture(scope="module")
def program(desktop, program_path):
    return desktop.start_program(program_path)


@pytest.fixture(scope="module")
def app(desktop, atspi, program):
    return desktop.application()


@pytest.fixture(scope="module")
def fields(app):
    return [wait_for(name, lambda name=name: find(app, "text", name)) for name in CAPTIONS]


@pytest.fixture(scope="module")
def window(desktop, app):
    # The accessibility tree can show the window before the X server maps it, and a window
    # that is not mapped cannot take the focus.
    return desktop.window("ASCII tablica")


@pytest.fixture(scope="module")
def image(app):
    return wait_for("the '?' button", lambda: find(app, "push button", "Info"))


def texts(fields):
    return [f.queryText().getText(0, -1) for f in fields]


def focused(field):
    import pyatspi  # already imported by the atspi fixture, after the desktop started

    return field.getState().contains(pyatspi.STATE_FOCUSED)


def alert(app):
    return next((n for n in descendants(app) if n.getRoleName() == "alert"), None)


def test_labels(app):
    frame = wait_for("the main window", lambda: find(app, "frame", "ASCII tablica"))
    # The maker's mark, drawn in three labels, is one label to screen readers.
    labels = [n.name for n in descendants(frame) if n.getRoleName() == "label"]
    assert labels == ["Znak", "Broj", "Binarni zapis", "Kraći zapis", "© Znakovi"], \
        f"the main window's labels, the maker's mark as one; got {labels}"


def test_start(desktop, fields, window):
    assert texts(fields) == ["", "", "", ""], "the four fields start empty"
    desktop.xdotool("windowfocus", "--sync", window)
    assert eventually(lambda: focused(fields[0])), "the focus is in Text1 at start"


def test_character_typed_as_a_real_key(desktop, fields):
    desktop.xdotool("type", "--delay", "40", "č")
    desktop.xdotool("key", "Return")
    wait_for("the cascade of 'č'", lambda: texts(fields)[3] == "E8")
    assert texts(fields) == ["č", "232", "11101000", "E8"], "'č' typed as a real key, then Enter"


def test_number_field_keeps_out_what_is_not_a_digit(desktop, fields):
    # Ctrl+A and Ctrl+C work in the character field; the number fields keep out what is not
    # their digit, Ctrl+V included.
    desktop.xdotool("key", "ctrl+a", "ctrl+c")
    desktop.xdotool("key", "Tab")
    wait_for("the focus in Text2", lambda: focused(fields[1]))
    fields[1].queryEditableText().setTextContents("")
    desktop.xdotool("type", "--delay", "40", "1a0-0 0")
    desktop.xdotool("key", "ctrl+v")
    assert eventually(lambda: texts(fields)[1] == "1000"), \
        f"Text2 admits only digits; it holds {texts(fields)[1]!r}"


def test_out_of_range_warnings(desktop, app, fields):
    desktop.xdotool("key", "Return")
    seen = []
    for _ in range(2):
        box = wait_for("a message box", lambda: alert(app))
        label = next(n for n in descendants(box) if n.getRoleName() == "label" and n.name)
        seen.append((box.name, label.name, texts(fields)))
        ok = next(n for n in descendants(box) if n.getRoleName() == "push button")
        assert ok.name == "U redu", f"the box has one OK button, in Croatian; got {ok.name!r}"
        ok.queryAction().doAction(0)
        wait_for("the box to close", lambda box=box: not any(
            n.getRoleName() == "alert" and n.name == box.name for n in descendants(app)))
    assert [s[0] for s in seen] == ["POZOR", "POZOR"], f"two range warnings for 1000: {seen}"
    assert all(s[1] == "ASCII kod nije u rasponu od 32 do 255 !" for s in seen), \
        f"the range warning's text: {seen}"
    assert seen[0][2] == ["", "1000", "", ""], \
        f"the other fields are empty at the first warning: {seen[0][2]}"
    assert seen[1][2] == ["", "1000", "1111101000", ""], \
        f"Text3 is written by the second one: {seen[1][2]}"
    wait_for("the cascade's end", lambda: texts(fields)[1] == "")
    assert texts(fields) == ["", "", "1111101000", ""], "the cascade of 1000 ends as it should"


def test_wide_number_shows_its_start(desktop, app, fields, window):
    # A number wider than its field shows from its first digit; the field typed in keeps its
    # cursor at the end.
    desktop.xdotool("windowfocus", "--sync", window)
    desktop.xdotool("key", "Tab", "Tab")
    wait_for("the focus in Text4", lambda: focused(fields[3]))
    desktop.xdotool("type", "--delay", "40", "FFFF")
    desktop.xdotool("key", "Return")
    box = wait_for("a message box", lambda: alert(app))
    next(n for n in descendants(box) if n.getRoleName() == "push button").queryAction() \
        .doAction(0)
    wait_for("the box to close", lambda: alert(app) is None)
    wait_for("the cascade of FFFF", lambda: texts(fields)[1] == "65535")
    assert texts(fields) == ["", "65535", "1" * 16, "FFFF"], "'FFFF' and Enter in Text4"
    carets = [f.queryText().caretOffset for f in fields]
    assert carets[1:] == [0, 0, 4], \
        f"written fields show their start, Text4 keeps its cursor (carets {carets})"


def test_image_names_its_key(image):
    assert image.description == "Info (F1)", \
        f"the '?' tooltip names its key: {image.description!r}"
    press = image.queryAction()
    names = [press.getName(i) for i in range(press.nActions)]
    assert names == ["Press"], f"the '?' has one press action ({names})"
    assert press.getKeyBinding(0) == "F1", \
        f"the press action names F1 as its key: {press.getKeyBinding(0)!r}"


# The keyboard alone: F1 opens the Info window (an alert to screen readers, which read it
# whole as it appears), Escape closes it; a screen reader presses the "?", and Enter closes
# the window again.
@pytest.mark.parametrize("opening, closing", [("F1", "Escape"), ("the press action", "Return")])
def test_info_window_opens_and_closes(desktop, app, window, image, opening, closing):
    if opening == "F1":
        desktop.xdotool("windowfocus", "--sync", window)
        desktop.xdotool("key", "F1")
    else:
        image.queryAction().doAction(0)
    assert eventually(lambda: find(app, "alert", "Info")), f"{opening} opens the Info window"
    desktop.xdotool("windowfocus", "--sync", desktop.window("Info"))
    desktop.xdotool("key", closing)
    assert eventually(lambda: find(app, "alert", "Info") is None), \
        f"{closing} closes the Info window"


def test_info_window_outlives_the_main_window(desktop, atspi, app, program, window, image):
    # The Info window opens from the "?" picture.
    desktop.xdotool("windowfocus", "--sync", window)
    extents = image.queryComponent().getExtents(atspi.DESKTOP_COORDS)
    desktop.xdotool("mousemove", str(extents.x + extents.width // 2),
                    str(extents.y + extents.height // 2), "click", "1")
    assert eventually(lambda: find(app, "alert", "Info")), "a click on '?' opens the Info window"
    info = int(desktop.window("Info"))

    # Without a window manager nothing but the program itself restacks its windows.
    def above(upper, lower):
        order = desktop.stacking()
        return upper in order and lower in order and order.index(upper) > order.index(lower)

    desktop.xdotool("windowraise", window)
    wait_for("the main window above the Info window", lambda: above(int(window), info))
    desktop.xdotool("click", "1")
    assert eventually(lambda: above(info, int(window))), \
        "a second click on '?' brings the Info window to the front"
    shown = desktop.windows("Info")
    assert shown == [str(info)], f"and opens no second one: {shown}"

    desktop.close_window(int(window))
    wait_for("the main window to close", lambda: find(app, "frame", "ASCII tablica") is None)
    # The program has handled the close; a question that its event loop answers afterwards
    # shows that the loop goes on.
    box = wait_for("the Info window", lambda: find(app, "alert", "Info"))
    assert box.queryComponent().getExtents(atspi.DESKTOP_COORDS).width > 0 \
        and program.poll() is None, "the program runs on while the Info window is open"
    desktop.close_window(info)
    try:
        code = program.wait(TIMEOUT)
    except subprocess.TimeoutExpired:
        code = None
    assert code == 0, f"closing the last window ends the program: exit code {code}"
