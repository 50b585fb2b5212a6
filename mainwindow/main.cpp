/*
 * Prepares the session bus before QApplication exists, then translation, fonts and accessibility
 * before the first window is built.
 */
#include "accessibility.h"
#include "fonts.h"
#include "form1.h"
#include "layout.h"
#include "sessionbus.h"
#include "translation.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    LeaveOutAHungSessionBus();
    QApplication app(argc, argv);
    QGuiApplication::setDesktopFileName(QStringLiteral("hr.znakovi.ascii_tablica"));
    InstallQtTranslation();
    RegisterFonts();
    RegisterAccessibility();
    auto* form = new Form1;
    // Closing deletes the form, so it must be on the heap.
    form->setAttribute(Qt::WA_DeleteOnClose);
    ShowCentred(form);
    return app.exec();
}
