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

namespace {

// The program places its windows: the main window in the middle of the screen, the character
// table beside it, clear of the fields. A Wayland client cannot place its windows (the
// compositor puts them where it likes, the table often over the fields); an X client can, also
// through XWayland. So where a Wayland session has an X server too, Qt is asked for X11 first,
// then Wayland should X11 fail. A platform that the user names is kept: QT_QPA_PLATFORM is
// left as it is, and Qt's -platform argument wins over it.
void PreferX11UnderWayland()
{
#ifdef Q_OS_LINUX
    const bool wayland =
        !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") || qgetenv("XDG_SESSION_TYPE") == "wayland";
    if (wayland && !qEnvironmentVariableIsEmpty("DISPLAY") &&
        qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "xcb;wayland");
#endif
}

} // namespace

int main(int argc, char* argv[])
{
    PreferX11UnderWayland();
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
