#pragma once

#include <QRect>
#include <QSize>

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

// Asks the window manager for a frame without a maximise button: a window of fixed size
// cannot be maximised. Its other buttons stay.
void DropMaximiseButton(QWidget* window);
