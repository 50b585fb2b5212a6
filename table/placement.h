#pragma once

#include <QRect>
#include <QSize>

// Where a window of the given frame size opens beside a main window, all in one screen's
// coordinates, frames included: to the right of the main window's frame where the work area
// has room, else to the left, else below. Where none of them fits it goes as near to one of
// them as the work area allows, off keepClear (the main window's fields) if any such place
// exists, else over as little of it as can be; a window larger than the work area starts
// at its top-left corner.
QRect PlaceBeside(const QRect& mainFrame, const QRect& keepClear, QSize frame,
                  const QRect& workArea);
