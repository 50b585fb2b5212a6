#include "placement.h"

#include <algorithm>
#include <array>

namespace {

// The same rectangle moved the least into the work area; one larger than the work area
// starts at its top-left corner.
QRect Inside(QRect place, const QRect& area)
{
    place.moveLeft(std::max(area.left(), std::min(place.left(), area.right() - place.width() + 1)));
    place.moveTop(std::max(area.top(), std::min(place.top(), area.bottom() - place.height() + 1)));
    return place;
}

long long Overlap(const QRect& a, const QRect& b)
{
    const QRect common = a.intersected(b);
    return common.isEmpty() ? 0 : static_cast<long long>(common.width()) * common.height();
}

} // namespace

QRect PlaceBeside(const QRect& mainFrame, const QRect& keepClear, QSize frame,
                  const QRect& workArea)
{
    // Beside the main window, its top edge level with the main window's (moved up or down
    // only as far as the work area needs); below it, its left edge level.
    const std::array<QRect, 3> sides = {
        QRect(QPoint(mainFrame.right() + 1, mainFrame.top()), frame),
        QRect(QPoint(mainFrame.left() - frame.width(), mainFrame.top()), frame),
        QRect(QPoint(mainFrame.left(), mainFrame.bottom() + 1), frame),
    };
    // A side fits when the window lies wholly in the work area once moved along that side.
    for (std::size_t i = 0; i < sides.size(); ++i) {
        const QRect moved = Inside(sides[i], workArea);
        const bool alongSide =
            i < 2 ? moved.left() == sides[i].left() : moved.top() == sides[i].top();
        if (alongSide && workArea.contains(moved) && !moved.intersects(mainFrame))
            return moved;
    }
    // No side has room: the nearest place inside the work area that leaves the fields clear,
    // or covers the least of them.
    QRect best;
    long long least = -1;
    for (const QRect& side : sides) {
        const QRect moved = Inside(side, workArea);
        const long long covered = Overlap(moved, keepClear);
        if (least < 0 || covered < least) {
            best = moved;
            least = covered;
        }
    }
    return best;
}
