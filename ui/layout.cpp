#include "layout.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

void ShowCentred(QWidget* window)
{
    const QScreen* screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    QRect frame = window->frameGeometry();
    frame.moveCenter(screen->availableGeometry().center());
    window->move(frame.topLeft());
    window->show();
}
