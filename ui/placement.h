#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>
#include <functional>

class QWidget;

// Where the windows open on the screen, their window manager's frames included. A window is
// placed before it is shown, once more when its window manager's frame appears, and again
// when it changes size while it stands where it was placed (the user has not moved it).

// Shows a top-level window in the middle of the available area of the screen it opens on.
void ShowCentred(QWidget* window);

// The sizes a window can take, the first the largest: how many, and what lays the window out
// at one of them. None: the window has the one size of its layout. The sizes take turns
// through so many arrangements: size k and size k + arrangements are laid out alike, the
// later no larger either way. atLeast, if given, says cheaply, without laying the window out,
// a size that the window is no smaller than at each size: sizes that cannot fit are then
// never laid out to know.
struct Sizes {
    int count = 1;
    std::function<void(int size)> apply;
    int arrangements = 1;
    std::function<QSize(int size)> atLeast;
};

// Shows a top-level window at its layout's size beside another window, with keepClear (a
// part of the other window, in its coordinates) left uncovered where the screen allows: see
// PlaceBeside, and FitBeside for a window of several sizes, which may move the other window.
void ShowBeside(QWidget* window, QWidget* other, const QRect& keepClear, const Sizes& sizes = {});

// Where a window of the given frame size opens beside a main window, all in one screen's
// coordinates, frames included: to the right of the main window's frame where the work area
// has room, else to the left, else below. Where none of them fits it goes as near to one of
// them as the work area allows, off keepClear (the main window's fields) if any such place
// exists, else over as little of it as can be; a window larger than the work area starts
// at its top-left corner.
QRect PlaceBeside(const QRect& mainFrame, const QRect& keepClear, QSize frame,
                  const QRect& workArea);

// Where a window of several sizes opens beside a main window: frameAt gives its frame at each
// of sizes sizes, the first the largest, taking turns through arrangements as Sizes has them.
// The largest that has room on a side of the main window (as PlaceBeside finds one) is taken;
// where none has, the two side by side across the work area, the main window moved
// (mainFrameAt) and the window at the largest size that fits; else the smallest size where
// PlaceBeside puts it. Only the frames that decide it are asked for, and none whose least size
// (frameAtLeast, if given, no larger either way than frameAt's) already rules it out.
struct Placement {
    QRect frame;
    QPoint mainFrameAt;
    int size = 0;
};
Placement FitBeside(const QRect& mainFrame, const QRect& keepClear, int sizes, int arrangements,
                    const std::function<QSize(int)>& frameAt, const QRect& workArea,
                    const std::function<QSize(int)>& frameAtLeast = {});
