/*
 * Replaces a window's whole flag set, leaving out the maximise button.
 */
#include "layout.h"

#include <QWidget>

void DropMaximiseButton(QWidget* window)
{
    // Qt hides a visible window here, so call it before show().
    window->setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                           Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
}
