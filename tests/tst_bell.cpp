#include "form1.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QTableView>
#include <QTest>
#include <X11/XKBlib.h>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

// The bell that a refused character rings (in a field or in the character table), heard at
// the X server: the offscreen platform,
// where the other window tests run, rings none. Runs on a private Xvfb that main starts.
class TestBell : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();

    void refusedCharactersRingTheBell_data();
    void refusedCharactersRingTheBell();
    void copyingNothingRingsTheBell_data();
    void copyingNothingRingsTheBell();

private:
    // The grid of the character table opened from form as F2 opens it, or null.
    static QTableView* OpenTable(Form1& form);
    // The bells rung since the last call, once the program's requests have all been handled.
    int bellsRung();

    Display* listener = nullptr;
    int xkbEvent = 0;
};

void TestBell::initTestCase()
{
    QCOMPARE(QGuiApplication::platformName(), u"xcb"_s);
    listener = XOpenDisplay(nullptr);
    QVERIFY(listener);
    int opcode = 0, error = 0, major = XkbMajorVersion, minor = XkbMinorVersion;
    QVERIFY(XkbQueryExtension(listener, &opcode, &xkbEvent, &error, &major, &minor));
    QVERIFY(XkbSelectEvents(listener, XkbUseCoreKbd, XkbBellNotifyMask, XkbBellNotifyMask));
    bellsRung();
}

void TestBell::cleanupTestCase()
{
    if (listener)
        XCloseDisplay(listener);
}

int TestBell::bellsRung()
{
    // A round trip on the program's own connection: the server has handled its bells, and
    // queued their notices for the listener before the listener's round trip that follows.
    auto* x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
    XSync(x11->display(), False);
    XSync(listener, False);
    int bells = 0;
    while (XPending(listener)) {
        XEvent event;
        XNextEvent(listener, &event);
        bells += event.type == xkbEvent &&
                 reinterpret_cast<XkbAnyEvent*>(&event)->xkb_type == XkbBellNotify;
    }
    return bells;
}

void TestBell::refusedCharactersRingTheBell_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("bells");

    QTest::newRow("Text2 '5', a digit") << u"Text2"_s << u"5"_s << 0;
    QTest::newRow("Text2 'a', a letter") << u"Text2"_s << u"a"_s << 1;
    QTest::newRow("Text4 'g5G'") << u"Text4"_s << u"g5G"_s << 2;
    QTest::newRow("Text1 'Ω', outside the code page") << u"Text1"_s << u"Ω"_s << 1;
    QTest::newRow("Text1 'č'") << u"Text1"_s << u"č"_s << 0;
    QTest::newRow("character table 'ж', outside the code page") << u"table"_s << u"ж"_s << 1;
    QTest::newRow("character table 'žΩα'") << u"table"_s << u"žΩα"_s << 2;
    QTest::newRow("character table 'č'") << u"table"_s << u"č"_s << 0;
}

void TestBell::refusedCharactersRingTheBell()
{
    QFETCH(QString, field);
    QFETCH(QString, typed);
    QFETCH(int, bells);

    Form1 form;
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    QWidget* target = form.findChild<QLineEdit*>(field);
    if (field == u"table"_s) {
        target = OpenTable(form); // typed into its grid
        QVERIFY(target);
    }
    bellsRung();
    for (const QChar character : typed)
        QTest::sendKeyEvent(QTest::Click, target, Qt::Key_unknown, QString(character),
                            Qt::NoModifier);
    QCOMPARE(bellsRung(), bells);
}

QTableView* TestBell::OpenTable(Form1& form)
{
    for (QAction* action : form.actions()) {
        if (action->shortcut() == QKeySequence(Qt::Key_F2))
            action->trigger();
    }
    for (QWidget* window : QApplication::topLevelWidgets()) {
        auto* grid =
            window->objectName() == u"Form3"_s ? window->findChild<QTableView*>() : nullptr;
        if (grid && QTest::qWaitForWindowExposed(window))
            return grid;
    }
    return nullptr;
}

void TestBell::copyingNothingRingsTheBell_data()
{
    QTest::addColumn<int>("code"); // the current cell's, -1 for none
    QTest::addColumn<int>("bells");

    QTest::newRow("Ctrl+C on 232 'č'") << 232 << 0;
    QTest::newRow("Ctrl+C on undefined 129") << 129 << 1;
    QTest::newRow("Ctrl+C without a current cell") << -1 << 1;
}

void TestBell::copyingNothingRingsTheBell()
{
    QFETCH(int, code);
    QFETCH(int, bells);

    Form1 form;
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    QTableView* grid = OpenTable(form);
    QVERIFY(grid);
    if (code >= 0) {
        const QModelIndex cell = grid->model()->index((code - 32) / 16, code % 16);
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(cell).center());
        QCOMPARE(grid->currentIndex(), cell);
    }
    bellsRung();
    QTest::keyClick(grid, Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(bellsRung(), bells);
}

int main(int argc, char** argv)
{
    // Xvfb picks a free display itself and writes its number to the pipe once it listens.
    int ready[2];
    if (pipe(ready) != 0)
        return 2;
    const pid_t server = fork();
    if (server == 0) {
        close(ready[0]);
        const std::string fd = std::to_string(ready[1]);
        execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-noreset", "-nolisten", "tcp",
               static_cast<char*>(nullptr));
        _exit(127);
    }
    close(ready[1]);
    std::string display;
    char digit;
    while (read(ready[0], &digit, 1) == 1 && digit != '\n')
        display += digit;
    close(ready[0]);
    if (display.empty()) {
        std::fprintf(stderr, "Xvfb did not start\n");
        return 2;
    }
    setenv("DISPLAY", (':' + display).c_str(), 1);
    setenv("QT_QPA_PLATFORM", "xcb", 1);
    // No session bus: libdbus would otherwise launch one for the new display.
    setenv("DBUS_SESSION_BUS_ADDRESS", "disabled:", 1);

    int result;
    {
        QApplication app(argc, argv);
        TestBell test;
        result = QTest::qExec(&test, argc, argv);
    }
    kill(server, SIGTERM);
    waitpid(server, nullptr, 0);
    return result;
}

#include "tst_bell.moc"
