// Renders the windows at 96 dpi to PNG files: the main window after "A" and Enter in the
// character field, the Info window, and the character table after a click on "č".
// With a scheme name ("dark", "light", "high contrast") as the second argument, only the
// table is rendered, under that desktop colour scheme, as form3-SCHEME.png.

#include "colourschemes.h"
#include "fonts.h"
#include "form1.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTimer>
#include <cstdio>

using namespace Qt::StringLiterals;

namespace {

QWidget* Window(const QString& name)
{
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (window->objectName() == name)
            return window;
    }
    return nullptr;
}

void Click(QWidget* widget, QPoint at)
{
    QMouseEvent press(QEvent::MouseButtonPress, at, widget->mapToGlobal(at), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QMouseEvent release(QEvent::MouseButtonRelease, at, widget->mapToGlobal(at), Qt::LeftButton,
                        Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(widget, &press);
    QCoreApplication::sendEvent(widget, &release);
}

// Opens the character table as F2 does and clicks the cell of "č" (232).
QWidget* OpenTable(Form1& form)
{
    for (QAction* action : form.actions()) {
        if (action->shortcut() == QKeySequence(Qt::Key_F2))
            action->trigger();
    }
    QWidget* table = Window(u"Form3"_s);
    if (!table)
        return nullptr;
    auto* grid = table->findChild<QAbstractItemView*>();
    const QModelIndex cell = grid->model()->index((232 - 32) / 16, 232 % 16);
    Click(grid->viewport(), grid->visualRect(cell).center());
    QApplication::processEvents();
    return table;
}

} // namespace

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    RegisterFonts();
    const QString folder = argc > 1 ? QString::fromLocal8Bit(argv[1]) : u"."_s;
    const QString scheme = argc > 2 ? QString::fromLocal8Bit(argv[2]) : QString();
    if (!scheme.isEmpty())
        QApplication::setPalette(Scheme(scheme));

    Form1 form;
    form.show();
    if (!scheme.isEmpty()) {
        QWidget* table = OpenTable(form);
        QString name = scheme;
        return table && table->grab().save(folder + u"/form3-"_s + name.replace(u' ', u'-') +
                                           u".png"_s)
                   ? 0
                   : 1;
    }
    auto* text1 = form.findChild<QLineEdit*>(u"Text1"_s);
    text1->setText(u"A"_s);
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, u"\r"_s);
    QCoreApplication::sendEvent(text1, &enter);

    Click(form.findChild<QWidget*>(u"Image1"_s), QPoint(12, 12));
    QWidget* info = Window(u"Form2"_s);
    if (!info) {
        std::fprintf(stderr, "the Info window did not open\n");
        return 1;
    }
    QApplication::processEvents();
    bool saved =
        form.grab().save(folder + u"/form1.png"_s) && info->grab().save(folder + u"/form2.png"_s);
    info->close();
    QWidget* table = OpenTable(form);
    if (!table) {
        std::fprintf(stderr, "the character table did not open\n");
        return 1;
    }
    saved = saved && table->grab().save(folder + u"/form3.png"_s);
    return saved ? 0 : 1;
}
