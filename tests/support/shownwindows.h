#pragma once

#include "form1.h"
#include "placement.h"

#include <QApplication>
#include <QTest>

// The main window as the program shows it: centred, deleted when closed, and active; null
// where the platform did not show or activate it.
inline Form1* ShowMainWindow()
{
    auto* form = new Form1;
    form->setAttribute(Qt::WA_DeleteOnClose);
    ShowCentred(form);
    if (QTest::qWaitForWindowExposed(form)) {
        form->activateWindow();
        if (QTest::qWaitForWindowActive(form))
            return form;
    }
    delete form;
    return nullptr;
}

inline void DeletePosted()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Closes every window a test left open, and deletes those that closing let go.
inline void CloseEveryWindow()
{
    for (QWidget* window : QApplication::topLevelWidgets())
        window->close();
    DeletePosted();
}
