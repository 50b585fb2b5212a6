"""The character table of the built program on a real X server: opened with F2 in the main
window, a cell clicked with the pointer, an arrow key and a typed character pressed as real X
key events (xdotool), the main window's fields and the table read back over AT-SPI, and
Escape closing the table.

The tests run in order on one program, each from where the one before left it:

    PYTHONPATH=tests/support python3 -m pytest -q tests/e2e/e2e_table.py \
        --program build-dev/app/ascii-tablica"""

import pytest

from xsession import eventually, find, wait_for

CCARON = (12, 8)  # the cell of 'č'


@pytest.fixture(scope="module")
def app(desktop, atspi, program_path):
    desktop.start_program(program_path)
    return desktop.application()


@pytest.fixture(scope="module")
def fields(app):
    return [wait_for(name, lambda name=name: find(app, "text", name))
            for name in ("Znak", "Broj", "Binarni zapis", "Kraći zapis")]


@pytest.fixture(scope="module")
def main_window(desktop, atspi, fields):
    window = desktop.window("ASCII tablica")
    desktop.xdotool("windowfocus", "--sync", window)
    wait_for("the focus in Znak", lambda: fields[0].getState().contains(atspi.STATE_FOCUSED))
    return window


@pytest.fixture(scope="module")
def table_window(desktop, main_window):
    desktop.xdotool("key", "F2")
    return desktop.window("Tablica znakova")


@pytest.fixture(scope="module")
def table(app, table_window):
    frame = wait_for("the table's frame", lambda: find(app, "frame", "Tablica znakova"))
    # A layered pane with the table interface: Orca reads a table's whole row at each change of
    # row (ui/gridaccessibility.cpp).
    return wait_for("the grid", lambda: find(frame, "layered pane")).queryTable()


def texts(fields):
    return [f.queryText().getText(0, -1) for f in fields]


def click(desktop, atspi, table, cell):
    extents = table.getAccessibleAt(*cell).queryComponent().getExtents(atspi.DESKTOP_COORDS)
    desktop.xdotool("mousemove", str(extents.x + extents.width // 2),
                    str(extents.y + extents.height // 2), "click", "1")


def test_opened_with_f2(table, fields):
    assert (table.nRows, table.nColumns) == (14, 16), \
        f"the grid is a table of 14 rows of 16: {table.nRows} x {table.nColumns}"
    headers = ([table.getRowHeader(row).name for row in (0, 13)] +
               [table.getColumnHeader(column).name for column in (0, 15)])
    assert headers == ["2_", "F_", "_0", "_F"], f"its row and column headers; got {headers}"
    assert texts(fields) == ["", "", "", ""], f"opening the table changes no field: {texts(fields)}"


def test_click_fills_the_fields(desktop, atspi, table, table_window, fields):
    # Under Xvfb no window manager gives the new window the focus.
    desktop.xdotool("windowfocus", "--sync", table_window)
    cell = table.getAccessibleAt(*CCARON)
    assert cell.name == "č, 232, malo slovo c s kvačicom", \
        f"the cell of 'č' is named 'č, 232, malo slovo c s kvačicom'; got {cell.name!r}"
    click(desktop, atspi, table, CCARON)
    assert eventually(lambda: texts(fields) == ["č", "232", "11101000", "E8"]), \
        f"a click on 'č' fills the four fields; got {texts(fields)}"
    assert eventually(lambda: cell.getState().contains(atspi.STATE_FOCUSED)), \
        "the clicked cell has the focus"


# Keys in the table, each from the cell of 'č', where typing 'č' moves it.
@pytest.mark.parametrize("what, keys, expected, cell", [
    ("Right moves on to 'é'", ("key", "Right"), ["é", "233", "11101001", "E9"], (12, 9)),
    ("Ctrl+Home goes to the space", ("key", "ctrl+Home"), [" ", "32", "100000", "20"], (0, 0)),
    ("a typed 'ž' moves to its cell", ("type", "--delay", "40", "ž"),
     ["ž", "158", "10011110", "9E"], (7, 14)),
])
def test_keys_move_the_current_cell(desktop, atspi, table, fields, what, keys, expected, cell):
    desktop.xdotool("type", "--delay", "40", "č")
    wait_for("the fields of 'č'", lambda: texts(fields)[0] == "č")
    desktop.xdotool(*keys)
    assert eventually(lambda: texts(fields) == expected), f"{what}; got {texts(fields)}"
    assert table.getAccessibleAt(*cell).getState().contains(atspi.STATE_SELECTED), \
        f"its cell {cell} is the selected one"


def test_enter_in_broj_moves_the_current_cell(desktop, atspi, table, main_window, fields):
    # The main window drives the table: Enter in Broj.
    desktop.xdotool("windowfocus", "--sync", main_window)
    broj = fields[1]
    broj.queryEditableText().setTextContents("65")
    broj.queryComponent().grabFocus()
    wait_for("the focus in Broj", lambda: broj.getState().contains(atspi.STATE_FOCUSED))
    desktop.xdotool("key", "Return")
    assert eventually(lambda: table.getAccessibleAt(2, 1).getState().contains(
        atspi.STATE_SELECTED)), "Enter in Broj on 65 makes 'A' the table's current cell"


def test_escape_closes_the_table(desktop, app, table_window, fields):
    desktop.xdotool("windowfocus", "--sync", table_window)
    desktop.xdotool("key", "Escape")
    assert eventually(lambda: not desktop.windows("Tablica znakova")), "Escape closes the table"
    assert eventually(lambda: find(app, "frame", "Tablica znakova") is None), \
        "and it is gone from AT-SPI"
    assert texts(fields) == ["A", "65", "1000001", "41"], \
        f"the main window keeps its fields: {texts(fields)}"
