#!/usr/bin/python3
"""The built program on a real X server: typed with real X key events (xdotool), read back
through the accessibility tree (AT-SPI), its message boxes closed with their OK button, and
its windows closed the way a window manager closes them.

Usage: e2e_desktop.py PATH-TO-ascii-tablica
Every server it needs (Xvfb, a session bus, the accessibility bus) is its own and ends
with it."""

import os
import subprocess
import sys
import time

from xsession import TIMEOUT, Desktop, check, descendants, eventually, find, main, wait_for


def test(program_path):
    with Desktop() as desktop:
        run(desktop, program_path)


def run(desktop, program_path):
    import pyatspi  # after the desktop has pointed the environment at its buses

    program = desktop.start_program(program_path)
    app = desktop.application()

    frame = wait_for("the main window", lambda: find(app, "frame", "ASCII tablica"))
    # The maker's mark, drawn in three labels, is one label to screen readers.
    labels = [n.name for n in descendants(frame) if n.getRoleName() == "label"]
    check(labels == ["Znak", "Broj", "Binarni zapis", "Kraći zapis", "© Znakovi"],
          f"the main window's labels, the maker's mark as one; got {labels}")
    fields = [wait_for(name, lambda name=name: find(app, "text", name))
              for name in ("Znak", "Broj", "Binarni zapis", "Kraći zapis")]

    def texts():
        return [f.queryText().getText(0, -1) for f in fields]

    check(texts() == ["", "", "", ""], "the four fields start empty")
    # The accessibility tree can show the window before the X server maps it, and a window
    # that is not mapped cannot take the focus.
    window = desktop.xdotool("search", "--sync", "--onlyvisible", "--name",
                             "^ASCII tablica$").split()[0]
    desktop.xdotool("windowfocus", "--sync", window)
    check(eventually(lambda: fields[0].getState().contains(pyatspi.STATE_FOCUSED)),
          "the focus is in Text1 at start")

    desktop.xdotool("type", "--delay", "40", "č")
    desktop.xdotool("key", "Return")
    wait_for("the cascade of 'č'", lambda: texts()[3] == "E8")
    check(texts() == ["č", "232", "11101000", "E8"], "'č' typed as a real key, then Enter")

    # Ctrl+A and Ctrl+C work in the character field; the number fields keep out what is not
    # their digit, Ctrl+V included.
    desktop.xdotool("key", "ctrl+a", "ctrl+c")
    desktop.xdotool("key", "Tab")
    wait_for("the focus in Text2", lambda: fields[1].getState().contains(pyatspi.STATE_FOCUSED))
    fields[1].queryEditableText().setTextContents("")
    desktop.xdotool("type", "--delay", "40", "1a0-0 0")
    desktop.xdotool("key", "ctrl+v")
    check(eventually(lambda: texts()[1] == "1000"), "Text2 admits only digits")

    desktop.xdotool("key", "Return")
    seen = []
    for expected in ("POZOR", "POZOR"):
        box = wait_for("a message box", lambda: next(
            (n for n in descendants(app) if n.getRoleName() == "alert"), None))
        label = next(n for n in descendants(box) if n.getRoleName() == "label" and n.name)
        seen.append((box.name, label.name, texts()))
        ok = next(n for n in descendants(box) if n.getRoleName() == "push button")
        check(ok.name == "U redu", "the box has one OK button, in Croatian")
        ok.queryAction().doAction(0)
        wait_for("the box to close", lambda box=box: not any(
            n.getRoleName() == "alert" and n.name == box.name for n in descendants(app)))
    check([s[0] for s in seen] == ["POZOR", "POZOR"], "two range warnings for 1000")
    check(all(s[1] == "ASCII kod nije u rasponu od 32 do 255 !" for s in seen),
          "the range warning's text")
    check(seen[0][2] == ["", "1000", "", ""], "the other fields are empty at the first warning")
    check(seen[1][2] == ["", "1000", "1111101000", ""], "Text3 is written by the second one")
    wait_for("the cascade's end", lambda: texts()[1] == "")
    check(texts() == ["", "", "1111101000", ""], "the cascade of 1000 ends as it should")

    def close_box():
        box = wait_for("a message box", lambda: next(
            (n for n in descendants(app) if n.getRoleName() == "alert"), None))
        next(n for n in descendants(box) if n.getRoleName() == "push button").queryAction() \
            .doAction(0)
        wait_for("the box to close", lambda: not any(
            n.getRoleName() == "alert" for n in descendants(app)))

    # A number wider than its field shows from its first digit; the field typed in keeps its
    # cursor at the end.
    desktop.xdotool("windowfocus", "--sync", window)
    desktop.xdotool("key", "Tab", "Tab")
    wait_for("the focus in Text4", lambda: fields[3].getState().contains(pyatspi.STATE_FOCUSED))
    desktop.xdotool("type", "--delay", "40", "FFFF")
    desktop.xdotool("key", "Return")
    close_box()
    wait_for("the cascade of FFFF", lambda: texts()[1] == "65535")
    check(texts() == ["", "65535", "1" * 16, "FFFF"], "'FFFF' and Enter in Text4")
    carets = [f.queryText().caretOffset for f in fields]
    check(carets[1:] == [0, 0, 4], f"written fields show their start, Text4 keeps its cursor "
          f"(carets {carets})")

    # The keyboard alone: F1 opens the Info window (an alert to screen readers, which read it
    # whole as it appears), Escape closes it; a screen reader presses the "?", and Enter closes
    # the window again.
    image = wait_for("the '?' button", lambda: find(app, "push button", "Info"))
    check(image.description == "Info (F1)", f"the '?' tooltip names its key: {image.description!r}")
    desktop.xdotool("windowfocus", "--sync", window)
    desktop.xdotool("key", "F1")
    check(eventually(lambda: find(app, "alert", "Info")), "F1 opens the Info window")
    info = desktop.xdotool("search", "--sync", "--name", "^Info$").split()[0]
    desktop.xdotool("windowfocus", "--sync", info)
    desktop.xdotool("key", "Escape")
    check(eventually(lambda: find(app, "alert", "Info") is None), "Escape closes the Info window")
    press = image.queryAction()
    names = [press.getName(i) for i in range(press.nActions)]
    check(names == ["Press"], f"the '?' has one press action ({names})")
    check(press.getKeyBinding(0) == "F1", "the press action names F1 as its key")
    press.doAction(0)
    check(eventually(lambda: find(app, "alert", "Info")), "pressing the '?' opens the Info window")
    info = desktop.xdotool("search", "--sync", "--name", "^Info$").split()[0]
    desktop.xdotool("windowfocus", "--sync", info)
    desktop.xdotool("key", "Return")
    check(eventually(lambda: find(app, "alert", "Info") is None), "Enter closes the Info window")

    # The Info window opens from the "?" picture and outlives the main window.
    desktop.xdotool("windowfocus", "--sync", window)
    extents = image.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    desktop.xdotool("mousemove", str(extents.x + extents.width // 2),
                    str(extents.y + extents.height // 2), "click", "1")
    check(eventually(lambda: find(app, "alert", "Info")), "a click on '?' opens the Info window")
    info = int(desktop.xdotool("search", "--sync", "--onlyvisible", "--name", "^Info$").split()[0])

    # Without a window manager nothing but the program itself restacks its windows.
    def above(upper, lower):
        order = desktop.stacking()
        return upper in order and lower in order and order.index(upper) > order.index(lower)

    desktop.xdotool("windowraise", window)
    wait_for("the main window above the Info window", lambda: above(int(window), info))
    desktop.xdotool("click", "1")
    check(eventually(lambda: above(info, int(window))),
          "a second click on '?' brings the Info window to the front")
    check(desktop.xdotool("search", "--onlyvisible", "--name", "^Info$").split() == [str(info)],
          "and opens no second one")

    desktop.close_window(int(window))
    wait_for("the main window to close", lambda: find(app, "frame", "ASCII tablica") is None)
    time.sleep(0.3)
    check(program.poll() is None, "the program runs on while the Info window is open")
    desktop.close_window(info)
    try:
        code = program.wait(TIMEOUT)
    except subprocess.TimeoutExpired:
        code = None
    check(code == 0, "closing the last window ends the program")


if __name__ == "__main__":
    sys.exit(main(lambda: test(os.path.abspath(sys.argv[1]))))
