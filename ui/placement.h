#pragma once

#include <QRect>
#include <QSize>

class QWidget;

// Where the windows open on the screen, their window manager's frames included. A window is
// placed before it is shown, once more when its window manager's frame appears, and again
// when it changes size while it stands where it was placed (the user has not moved it).

// Shows a top-level window in the middle of the available area of the screen it opens on.
void ShowCentred(QWidget* window);

// Shows a top-level window at its layout's size beside another window, with keepClear (a
// part of the other window, in its coordinates) left uncovered where the screen allows: see
// PlaceBeside.
void ShowBeside(QWidget* window, const QWidget* other, const QRect& keepClear);

// Where a window of the given frame size opens beside a main window, all in one screen's
// coordinates, frames included: to the right of the main window's frame where the work area
// has room, else to the left, else below. Where none of them fits it goes as near to one of
// them as the work area allows, off keepClear (the main window's fields) if any such place
// exists, else over as little of it as can be; a window larger than the work area starts
// at its top-left corner.
QRect PlaceBeside(const QRect& mainFrame, const QRect& keepClear, QSize frame,
                  const QRect& workArea);
