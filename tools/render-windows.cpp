// Renders both windows at 96 dpi to PNG files: the main window after "A" and Enter in the
// character field, and the Info window.

#include "fonts.h"
#include "form1.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTimer>
#include <cstdio>

using namespace Qt::StringLiterals;

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    RegisterFonts();
    const QString folder = argc > 1 ? QString::fromLocal8Bit(argv[1]) : u"."_s;

    Form1 form;
    form.show();
    auto* text1 = form.findChild<QLineEdit*>(u"Text1"_s);
    text1->setText(u"A"_s);
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, u"\r"_s);
    QCoreApplication::sendEvent(text1, &enter);

    QMouseEvent press(QEvent::MouseButtonPress, QPointF(12, 12), QPointF(12, 12), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(12, 12), QPointF(12, 12),
                        Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QWidget* image = form.findChild<QWidget*>(u"Image1"_s);
    QCoreApplication::sendEvent(image, &press);
    QCoreApplication::sendEvent(image, &release);
    QWidget* info = nullptr;
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (window->objectName() == u"Form2"_s)
            info = window;
    }
    if (!info) {
        std::fprintf(stderr, "the Info window did not open\n");
        return 1;
    }
    QApplication::processEvents();
    const bool saved =
        form.grab().save(folder + u"/form1.png"_s) && info->grab().save(folder + u"/form2.png"_s);
    return saved ? 0 : 1;
}
