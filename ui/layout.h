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

// Shows a top-level window in the middle of the screen it opens on.
void ShowCentred(QWidget* window);
