#pragma once

#include <QRect>
#include <QSize>
#include <functional>

class QWidget;

// The windows are laid out in twips, 15 to a device-independent pixel.
constexpr int twipsPerPixel = 15;

constexpr QRect FromTwips(QRect twips)
{
    return {twips.x() / twipsPerPixel, twips.y() / twipsPerPixel, twips.width() / twipsPerPixel,
            twips.height() / twipsPerPixel};
}

constexpr QSize FromTwips(QSize twips)
{
    return {twips.width() / twipsPerPixel, twips.height() / twipsPerPixel};
}

// Shows a top-level window where place puts it, its window manager's frame included: place
// runs before the window is shown, and once more when the window manager's frame appears.
void ShowPlaced(QWidget* window, const std::function<void()>& place);

// Shows a top-level window in the middle of the available area of the screen it opens on,
// its window manager's frame included.
void ShowCentred(QWidget* window);

// Asks the window manager for a frame without a maximise button: a window of fixed size
// cannot be maximised. Its other buttons stay.
void DropMaximiseButton(QWidget* window);
