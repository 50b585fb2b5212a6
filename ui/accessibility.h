#pragma once

class QTableView;
class QWidget;

// How screen readers see the program:
// - a window that says so (ShowAsWindowToScreenReaders) as a window (frame) named by its
//   caption, rather than as a plain pane, or as an alert, read whole as it appears
//   (ReadWholeWhenShown);
// - a picture that carries an action (the "?") as a button that they can press;
// - the fields' texts whole: Qt 6.4 reports a line edit's text attributes as empty runs,
//   one at each offset, and Orca builds the spoken line from those runs, so it dropped
//   every field's last character;
// - an Announcement as a notification, spoken as it appears;
// - a grid made so (ReadCellByCell) cell by cell.
void RegisterAccessibility();

// Makes a top-level widget a window (frame) to screen readers, without the controls hidden
// from them. Call it first in the window's constructor: screen readers may ask for the window
// as soon as it has a title, and Qt keeps the first answer.
void ShowAsWindowToScreenReaders(QWidget* window);

// Keeps a control of a window out of what screen readers read of that window: a copy of a
// text drawn as its shadow, a rule, a layer that only catches clicks.
void HideFromScreenReaders(QWidget* control);

// Has screen readers read a window shown to them as a window (ShowAsWindowToScreenReaders)
// whole when it appears, as they read a message box, not only its caption. Called before the
// window is shown.
void ReadWholeWhenShown(QWidget* window);

// Has screen readers read a grid of single cells (a table view that selects one cell at a
// time, a grid of characters rather than a list of records) one cell at a time, with the
// header of a row or column that the current cell enters: on AT-SPI the grid is a layered pane
// with the table interface, since Orca reads a whole row of any table at each change of row.
// Elsewhere it stays Qt's table, whose screen readers read a cell at a time. Call it first in
// the grid's constructor.
void ReadCellByCell(QTableView* grid);
