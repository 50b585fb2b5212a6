#include "accessibility.h"
#include "fonts.h"
#include "form1.h"
#include "placement.h"
#include "sessionbus.h"
#include "translation.h"

#include <QApplication>

#ifdef Q_OS_WIN
#include <windows.h>
#endif

int main(int argc, char* argv[])
{
#ifdef Q_OS_WIN
    // The installer and the uninstaller look for this mutex to learn that the program runs
    // in the user's session, and ask for it to be closed before they touch its files. It is
    // held until the process ends, when Windows releases it.
    CreateMutexW(nullptr, FALSE, L"Local\\hr.znakovi.ascii_tablica");
#endif
    LeaveOutAHungSessionBus();
    QApplication app(argc, argv);
    QGuiApplication::setDesktopFileName(QStringLiteral("hr.znakovi.ascii_tablica"));
    InstallQtTranslation();
    RegisterFonts();
    RegisterAccessibility();
    auto* form = new Form1;
    form->setAttribute(Qt::WA_DeleteOnClose);
    ShowCentred(form);
    return app.exec();
}
