/*
 * Puts the colours of the windows to the test under three schemes: a data row names a scheme, its
 * palette becomes the application's, a form is then made and shown, and colours are read back from
 * its palettes and from grabbed pictures. Some checks compare a contrast ratio with a least value,
 * others compare drawn pixels or a whole palette with the expected colours. The palette is shared
 * by the whole application, so cleanup() has to delete the windows and put the first palette back
 * before the next row runs.
 */
#include "colourschemes.h"
#include "fonts.h"
#include "form1.h"
#include "form2.h"
#include "palette.h"

#include <QAbstractButton>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QStyle>
#include <QStyleFactory>
#include <QTest>
#include <QTimer>
#include <memory>

using namespace Qt::StringLiterals;

class TestColourSchemes : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { RegisterFonts(); }
    void cleanup();

    void textsReadAsUnderTheDefaultScheme_data();
    void textsReadAsUnderTheDefaultScheme();
    void boxesReadInTheDesktopsColours_data();
    void boxesReadInTheDesktopsColours();
    void lastColumnIsInTheButtonColour_data();
    void lastColumnIsInTheButtonColour();
    void lightPaletteIsQtsOwn();

private:
    // Read when the test object is made, which QTEST_MAIN does after creating the application, so
    // it holds the palette from before the first setPalette().
    QPalette original_ = QApplication::palette();
};

// Runs after each data row, also when a failed check has left the test function early. The tests
// make their forms with new and free none of them, so the deletion here is what keeps windows from
// piling up.
void TestColourSchemes::cleanup()
{
    for (QWidget* window : QApplication::topLevelWidgets())
        delete window;
    QApplication::setPalette(original_);
}

void TestColourSchemes::textsReadAsUnderTheDefaultScheme_data()
{
    QTest::addColumn<QString>("scheme");
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("control");
    QTest::addColumn<double>("least");

    // The least is the contrast under the default light scheme: the fixed colours on the
    // white of the pictures (dark blue 11.9 : 1 … orange 2.5 : 1), and 4.5 : 1 for what is
    // drawn in a colour of the desktop's scheme.
    const double system = 4.5;
    // Works the bound out instead of writing it down, so that the least and the measured value
    // come from the same Contrast() function.
    const auto onWhite = [](int red, int green, int blue) {
        return Contrast(QColor(red, green, blue), Qt::white);
    };
    const double darkBlue = onWhite(0, 0, 192), green = onWhite(0, 128, 0),
                 red = onWhite(255, 0, 0), purple = onWhite(192, 0, 192);
    const QList<std::tuple<QString, QString, double>> controls = {
        {u"Form1"_s, u"Label1"_s, darkBlue},
        {u"Form1"_s, u"Label2"_s, green},
        {u"Form1"_s, u"Label3"_s, red},
        {u"Form1"_s, u"Label7"_s, purple},
        {u"Form1"_s, u"Text1"_s, darkBlue},
        {u"Form1"_s, u"Text2"_s, green},
        {u"Form1"_s, u"Text3"_s, red},
        {u"Form1"_s, u"Text4"_s, purple},
        {u"Form1"_s, u"Label6"_s, system},
        {u"Form1"_s, u"Label4"_s, onWhite(255, 128, 0)},
        {u"Form1"_s, u"Label5"_s, onWhite(0, 0, 128)},
        {u"Form2"_s, u"Label1"_s, onWhite(0, 0, 255)},
        {u"Form2"_s, u"Label2"_s, onWhite(192, 192, 192)},
        {u"Form2"_s, u"Label3"_s, system},
        {u"Form2"_s, u"Label4"_s, system},
        {u"Form2"_s, u"Line2"_s, system},
    };
    // Three schemes times sixteen controls make 48 rows, tagged for instance "dark Form1 Label1".
    for (const QString& scheme : {u"dark"_s, u"light"_s, u"high contrast"_s}) {
        for (const auto& [window, control, least] : controls) {
            QTest::addRow("%s %s %s", qPrintable(scheme), qPrintable(window), qPrintable(control))
                << scheme << window << control << least;
        }
    }
}

void TestColourSchemes::textsReadAsUnderTheDefaultScheme()
{
    QFETCH(QString, scheme);
    QFETCH(QString, window);
    QFETCH(QString, control);
    QFETCH(double, least);

    // Set before the form is made, so that whatever its constructor takes from the application's
    // palette is already the scheme's.
    QApplication::setPalette(Scheme(scheme));
    QWidget* form = window == u"Form1"_s ? static_cast<QWidget*>(new Form1) : new Form2;
    form->show();
    QVERIFY(QTest::qWaitForWindowExposed(form));
    auto* widget = form->findChild<QWidget*>(control);
    QVERIFY(widget);

    QColor text, ground;
    // The order of the casts matters: QLabel derives from QFrame, so a label must be caught before
    // the last branch, which takes a frame for a ruled line.
    if (auto* edit = qobject_cast<QLineEdit*>(widget)) {
        // The field's text on the field's own base, as drawn.
        text = edit->palette().color(QPalette::Text);
        ground = Ground(edit->grab(edit->rect().adjusted(4, 4, -4, -4)).toImage());
    } else if (qobject_cast<QLabel*>(widget)) {
        // The colour comes from the palette, since the edges of drawn letters are blended with the
        // ground.
        text = widget->palette().color(widget->foregroundRole());
        // What shows through the label where no letter is: the window's picture.
        widget->hide();
        ground = Ground(form->grab(widget->geometry()).toImage());
    } else {
        auto* rule = qobject_cast<QFrame*>(widget);
        QVERIFY(rule);
        const QImage drawn = form->grab().toImage();
        // The rule's top pixel row at its middle, against the form three pixels higher.
        text = drawn.pixelColor(rule->geometry().center().x(), rule->y());
        ground = drawn.pixelColor(rule->geometry().center().x(), rule->y() - 3);
    }
    const double contrast = Contrast(text, ground);
    QVERIFY2(contrast >= least, qPrintable(u"%1 on %2: %3 : 1, less than %4 : 1"_s.arg(
                                    text.name(), ground.name(), QString::number(contrast, 'f', 2),
                                    QString::number(least))));
}

void TestColourSchemes::boxesReadInTheDesktopsColours_data()
{
    QTest::addColumn<QString>("scheme");
    for (const QString& scheme : {u"dark"_s, u"light"_s, u"high contrast"_s})
        QTest::newRow(qPrintable(scheme)) << scheme;
}

void TestColourSchemes::boxesReadInTheDesktopsColours()
{
    QFETCH(QString, scheme);

    QApplication::setPalette(Scheme(scheme));
    auto* form = new Form1;
    form->show();
    QVERIFY(QTest::qWaitForWindowExposed(form));
    auto* edit = form->findChild<QLineEdit*>(u"Text2"_s);
    edit->setFocus();
    QTest::keyClicks(edit, u"300"_s);

    // Each range warning: its text on the box and its button's text on the button, as drawn.
    QStringList faint;
    int boxes = 0;
    QTimer poll;
    // The key press below does not return while a box is open, so the timer has to answer the
    // boxes from inside their event loop.
    connect(&poll, &QTimer::timeout, this, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box || !box->isVisible())
            return;
        ++boxes;
        auto* label = box->findChild<QLabel*>(u"qt_msgbox_label"_s);
        QAbstractButton* ok = box->button(QMessageBox::Ok);
        const std::pair<QWidget*, QColor> texts[] = {
            {label, Ground(box->grab().toImage())},
            // The button's face is a gradient: its colour beside the centred word.
            {ok, ok->grab().toImage().pixelColor(5, ok->height() / 2)},
        };
        for (const auto& [part, ground] : texts) {
            const QColor text = part->palette().color(part->foregroundRole());
            // Faint texts are collected and not checked here: a failing QVERIFY2 would return from
            // the lambda before the click and leave the box open.
            if (Contrast(text, ground) < 4.5)
                faint << u"%1 %2 on %3"_s.arg(part->metaObject()->className(), text.name(),
                                              ground.name());
        }
        ok->click();
    });
    poll.start(5);
    QTest::keyClick(edit, Qt::Key_Return);
    poll.stop();
    // 300 is outside 32 to 255 and two warnings are expected. The count also keeps an empty list
    // of faint texts from passing when no box came.
    QCOMPARE(boxes, 2);
    QVERIFY2(faint.isEmpty(), qPrintable(faint.join(u'\n')));
}

void TestColourSchemes::lastColumnIsInTheButtonColour_data()
{
    boxesReadInTheDesktopsColours_data(); // one row for each scheme
}

void TestColourSchemes::lastColumnIsInTheButtonColour()
{
    QFETCH(QString, scheme);

    // The picture is one pixel narrower than the window: the column beside it is the
    // window's own ground, drawn in the scheme's button colour.
    QApplication::setPalette(Scheme(scheme));
    auto* form = new Form1;
    form->show();
    QVERIFY(QTest::qWaitForWindowExposed(form));
    const QImage drawn = form->grab().toImage();
    const QColor button = Scheme(scheme).color(QPalette::Button);
    // With the window 401 pixels wide this is column 400, checked from top to bottom.
    for (int y = 0; y < drawn.height(); ++y)
        QCOMPARE(drawn.pixelColor(drawn.width() - 1, y), button);
}

namespace {

// The style lives until the end of the statement; the palette is returned by value and outlasts
// it.
QPalette FusionStandardPalette()
{
    return std::unique_ptr<QStyle>(QStyleFactory::create(u"Fusion"_s))->standardPalette();
}

bool DesktopIsDark()
{
    // Lightness runs from 0 to 255, so 128 splits it in half.
    return FusionStandardPalette().color(QPalette::Window).lightness() < 128;
}

} // namespace

void TestColourSchemes::lightPaletteIsQtsOwn()
{
    if (DesktopIsDark())
        QSKIP("the desktop is dark, and Fusion's standard palette with it");
    const QPalette light = LightPalette(), fusion = FusionStandardPalette();
    for (const auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        for (int role = 0; role < QPalette::NColorRoles; ++role) {
            // NoRole has a number inside the loop's range but stands for no colour.
            if (role == QPalette::NoRole)
                continue;
            const auto colourRole = QPalette::ColorRole(role);
            QVERIFY2(light.color(group, colourRole).rgba() ==
                         fusion.color(group, colourRole).rgba(),
                     qPrintable(u"group %1, role %2: %3 against Qt's %4"_s.arg(group).arg(role).arg(
                         light.color(group, colourRole).name(QColor::HexArgb),
                         fusion.color(group, colourRole).name(QColor::HexArgb))));
            // Equal colours are not enough: a role left unset may be filled in from another
            // palette when a widget resolves its own.
            QVERIFY(light.isBrushSet(group, colourRole));
        }
    }
}

QTEST_MAIN(TestColourSchemes)

#include "tst_colourschemes.moc"
