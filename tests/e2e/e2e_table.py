#!/usr/bin/python3
"""The character table of the built program on a real X server: opened with F2 in the main
window, a cell clicked with the pointer, an arrow key and a typed character pressed as real X
key events (xdotool), the main window's fields and the table read back over AT-SPI, and
Escape closing the table.

Usage: e2e_table.py PATH-TO-ascii-tablica"""

import os
import sys

from xsession import Desktop, check, eventually, find, main, wait_for


def test(program):
    with Desktop() as desktop:
        run(desktop, program)


def run(desktop, program):
    import pyatspi  # after the desktop has pointed the environment at its buses

    desktop.start_program(program)
    app = desktop.application()
    fields = [wait_for(name, lambda name=name: find(app, "text", name))
              for name in ("Znak", "Broj", "Binarni zapis", "Kraći zapis")]

    def texts():
        return [f.queryText().getText(0, -1) for f in fields]

    main_window = desktop.window("ASCII tablica")
    desktop.xdotool("windowfocus", "--sync", main_window)
    wait_for("the focus in Znak", lambda: fields[0].getState().contains(pyatspi.STATE_FOCUSED))

    desktop.xdotool("key", "F2")
    table_window = desktop.window("Tablica znakova")
    frame = wait_for("the table's frame", lambda: find(app, "frame", "Tablica znakova"))
    grid = wait_for("the grid", lambda: find(frame, "table"))
    table = grid.queryTable()
    check((table.nRows, table.nColumns) == (14, 16), "the grid is a table of 14 rows of 16")
    headers = ([table.getRowHeader(row).name for row in (0, 13)] +
               [table.getColumnHeader(column).name for column in (0, 15)])
    check(headers == ["2_", "F_", "_0", "_F"], f"its row and column headers; got {headers}")
    check(texts() == ["", "", "", ""], "opening the table changes no field")

    # Under Xvfb no window manager gives the new window the focus.
    desktop.xdotool("windowfocus", "--sync", table_window)
    cell = table.getAccessibleAt(12, 8)
    check(cell.name == "č, 232", f"the cell of 'č' is named 'č, 232'; got {cell.name!r}")
    extents = cell.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    desktop.xdotool("mousemove", str(extents.x + extents.width // 2),
                    str(extents.y + extents.height // 2), "click", "1")
    check(eventually(lambda: texts() == ["č", "232", "11101000", "E8"]),
          f"a click on 'č' fills the four fields; got {texts()}")
    check(eventually(lambda: cell.getState().contains(pyatspi.STATE_FOCUSED)),
          "the clicked cell has the focus")

    desktop.xdotool("key", "Right")
    check(eventually(lambda: texts() == ["é", "233", "11101001", "E9"]),
          f"Right moves on to 'é'; got {texts()}")
    desktop.xdotool("key", "ctrl+Home")
    check(eventually(lambda: texts() == [" ", "32", "100000", "20"]),
          f"Ctrl+Home goes to the space; got {texts()}")
    desktop.xdotool("type", "--delay", "40", "ž")
    check(eventually(lambda: texts() == ["ž", "158", "10011110", "9E"]),
          f"a typed 'ž' moves to its cell; got {texts()}")
    check(table.getAccessibleAt(7, 14).getState().contains(pyatspi.STATE_SELECTED),
          "its cell is the selected one")

    # The main window drives the table: Enter in Broj.
    desktop.xdotool("windowfocus", "--sync", main_window)
    broj = fields[1]
    broj.queryEditableText().setTextContents("65")
    broj.queryComponent().grabFocus()
    wait_for("the focus in Broj", lambda: broj.getState().contains(pyatspi.STATE_FOCUSED))
    desktop.xdotool("key", "Return")
    check(eventually(lambda: table.getAccessibleAt(2, 1).getState().contains(
        pyatspi.STATE_SELECTED)), "Enter in Broj on 65 makes 'A' the table's current cell")

    desktop.xdotool("windowfocus", "--sync", table_window)
    desktop.xdotool("key", "Escape")
    check(eventually(lambda: not desktop.windows("Tablica znakova")),
          "Escape closes the table")
    check(eventually(lambda: find(app, "frame", "Tablica znakova") is None),
          "and it is gone from AT-SPI")
    check(texts() == ["A", "65", "1000001", "41"], "the main window keeps its fields")


if __name__ == "__main__":
    sys.exit(main(lambda: test(os.path.abspath(sys.argv[1]))))
