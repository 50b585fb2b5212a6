#pragma once

#include <QPointer>
#include <QWidget>

// Windows without an owner that exist at most once (the Info window, the character table),
// each destroyed when it is closed.

// Makes the window with make and shows it with show where window points to none; an open
// window is brought to the front instead. Closing the window destroys it, which clears
// window.
template <typename Window, typename Make, typename Show>
Window* OpenOnce(QPointer<Window>& window, Make make, Show show)
{
    if (window) {
        window->raise();
        window->activateWindow();
        return window;
    }
    window = make();
    show(window.data());
    return window;
}

// Ties a window to the one that drives it: it closes when driver closes and goes when driver
// goes.
void CloseWith(QWidget* window, QWidget* driver);
