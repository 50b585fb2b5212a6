#include "layout.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <QWindow>

namespace {

void Centre(QWidget* window)
{
    const QScreen* screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    QRect frame = window->frameGeometry();
    frame.moveCenter(screen->availableGeometry().center());
    window->move(frame.topLeft());
}

} // namespace

void ShowPlaced(QWidget* window, const std::function<void()>& place)
{
#ifdef Q_OS_WIN
    // Windows knows a window's frame as soon as its native window exists: placed framed.
    window->winId();
#endif
    place();
    window->show();
    // A window manager frames a window only once it is shown, so it was placed without its
    // frame; when the frame appears (the window moves into it), it is placed again.
    QWindow* handle = window->windowHandle();
    if (!handle || !handle->frameMargins().isNull())
        return;
    auto* watch = new QObject(window);
    const auto framed = [handle, watch, place] {
        if (handle->frameMargins().isNull())
            return;
        delete watch; // once
        place();
    };
    QObject::connect(handle, &QWindow::xChanged, watch, framed);
    QObject::connect(handle, &QWindow::yChanged, watch, framed);
}

void ShowCentred(QWidget* window)
{
    ShowPlaced(window, [window] { Centre(window); });
}

void DropMaximiseButton(QWidget* window)
{
    window->setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                           Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
}
