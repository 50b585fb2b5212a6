#pragma once

#include <QGuiApplication>
#include <QRect>
#include <QScreen>
#include <QWidget>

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
inline void ShowCentred(QWidget* window)
{
    const QScreen* screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    QRect frame = window->frameGeometry();
    frame.moveCenter(screen->availableGeometry().center());
    window->move(frame.topLeft());
    window->show();
}
