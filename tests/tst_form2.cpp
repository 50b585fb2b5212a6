/*
 * Shows a Form2 and checks it as a user meets it: frame and icon, the place, face and colour of
 * its controls, its texts, the label that covers it and the keys that close it. Qt Test runs init
 * and cleanup around each test function and each row of a data table, so a row may close the form
 * without disturbing the next. A function ending in _data fills the rows that its namesake reads
 * with QFETCH. Controls are looked up by object name, so renaming one breaks its checks.
 */
#include "fonts.h"
#include "form2.h"
#include "standins.h"

#include <QFontDatabase>
#include <QFrame>
#include <QLabel>
#include <QTest>

using namespace Qt::StringLiterals;

class TestForm2 : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { RegisterFonts(); }
    void init();
    void cleanup() { delete form; }

    void window();
    void controls_data();
    void controls();
    void description();
    void coveringLayerIsAboveEverything();
    void keysClose_data();
    void keysClose();

private:
    Form2* form = nullptr;
};

void TestForm2::init()
{
    form = new Form2;
    // Closing must only hide the form. Were it destroyed on close, keysClose would ask a dead
    // object whether it is visible and cleanup would delete it a second time.
    form->setAttribute(Qt::WA_DeleteOnClose, false);
    form->show();
    QVERIFY(QTest::qWaitForWindowExposed(form));
}

void TestForm2::window()
{
    QCOMPARE(form->windowTitle(), u"Info"_s);
    QCOMPARE(form->size(), QSize(318, 215));
    QCOMPARE(form->minimumSize(), form->maximumSize());
    const Qt::WindowFlags buttons =
        Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint;
    QCOMPARE(form->windowFlags() & buttons, buttons & ~Qt::WindowMaximizeButtonHint);
    // The program icon, as the main window's, at the sizes window managers show.
    QList<QSize> sizes = form->windowIcon().availableSizes();
    // The order of availableSizes is not fixed, so the sizes are sorted before they are compared
    // with a list.
    std::sort(sizes.begin(), sizes.end(), [](QSize a, QSize b) { return a.width() < b.width(); });
    QCOMPARE(sizes, (QList<QSize>{{16, 16}, {32, 32}, {48, 48}, {64, 64}}));
    QCOMPARE(form->palette().color(form->backgroundRole()), QColor(Qt::white));
    QVERIFY(form->autoFillBackground());
    for (auto* widget : form->findChildren<QWidget*>())
        QCOMPARE(widget->focusPolicy(), Qt::NoFocus);
    // The point lies outside lblFolia, which starts at 8, 8, so this reads the form's own ground
    // as painted, not only as the palette states it.
    QCOMPARE(form->grab().toImage().pixelColor(2, 2), QColor(Qt::white));
}

void TestForm2::controls_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QRect>("geometry");
    QTest::addColumn<QString>("family");
    QTest::addColumn<qreal>("points");
    QTest::addColumn<bool>("bold");
    QTest::addColumn<QColor>("colour");

    const QColor buttonText = QApplication::palette().color(QPalette::ButtonText);
    QTest::newRow("Label1 title") << u"Label1"_s << QRect(70, 36, 213, 35) << u"Arial"_s << 20.25
                                  << true << QColor(0, 0, 255);
    QTest::newRow("Label2 shadow") << u"Label2"_s << QRect(72, 38, 213, 35) << u"Arial"_s << 20.25
                                   << true << QColor(192, 192, 192);
    QTest::newRow("Label3 description")
        << u"Label3"_s << QRect(36, 90, 255, 79) << u"Arial"_s << 8.25 << false << buttonText;
    QTest::newRow("Label4 credit")
        << u"Label4"_s << QRect(84, 184, 149, 17) << u"Verdana"_s << 8.25 << false << buttonText;
    // An empty family marks a row without text to judge: controls checks its geometry and
    // background, then returns before the font and colour, so the zero size and invalid colour are
    // never compared.
    QTest::newRow("lblFolia") << u"lblFolia"_s << QRect(8, 8, 301, 199) << QString() << 0.0 << false
                              << QColor();
    QTest::newRow("Image1") << u"Image1"_s << QRect(20, 18, 32, 32) << QString() << 0.0 << false
                            << QColor();
}

void TestForm2::controls()
{
    QFETCH(QString, name);
    QFETCH(QRect, geometry);
    QFETCH(QString, family);
    QFETCH(qreal, points);
    QFETCH(bool, bold);
    QFETCH(QColor, colour);

    auto* label = form->findChild<QLabel*>(name);
    QVERIFY(label);
    QCOMPARE(label->geometry(), geometry);
    QVERIFY(!label->autoFillBackground());
    if (family.isEmpty())
        return;
    QCOMPARE(label->font().family(), FaceDrawing(family, QFontDatabase::hasFamily(family)));
    // QFontInfo tells the face Qt really draws with. It equals the requested family only if no
    // other face was substituted.
    QCOMPARE(QFontInfo(label->font()).family(), label->font().family());
    QCOMPARE(label->font().pointSizeF(), points);
    QCOMPARE(label->font().bold(), bold);
    QCOMPARE(label->palette().color(label->foregroundRole()), colour);
}

void TestForm2::description()
{
    QCOMPARE(form->findChild<QLabel*>(u"Label1"_s)->text(), u"ASCII tablica"_s);
    QCOMPARE(form->findChild<QLabel*>(u"Label2"_s)->text(), u"ASCII tablica"_s);
    auto* text = form->findChild<QLabel*>(u"Label3"_s);
    QCOMPARE(text->text(), u"Pogram za pretvaranje (konverziju) alfanumeričkog znaka u ASCII "
                           u"broj, binarni i kraći zapis. Pretvorba radi u svim smjerovima.\n"
                           u"Ograničenje: ASCII brojevi u rasponu 32 - 255."_s);
    QVERIFY(text->wordWrap());
    auto* credit = form->findChild<QLabel*>(u"Label4"_s);
    QVERIFY(!credit->text().isEmpty());
    QCOMPARE(credit->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
    QCOMPARE(form->findChild<QLabel*>(u"Image1"_s)->pixmap().size(), QSize(32, 32));

    auto* line = form->findChild<QFrame*>(u"Line2"_s);
    QCOMPARE(line->frameShape(), QFrame::HLine);
    QCOMPARE(line->frameShadow(), QFrame::Plain);
    QCOMPARE(line->x(), 58);
    QCOMPARE(line->width(), 194);
    QCOMPARE(line->y(), 172);
    const QImage image = form->grab().toImage();
    // The line spans x 58 to 251 at y 172, so this pixel is on it. The grab includes the label
    // lying over it, which must let the line show through.
    QCOMPARE(image.pixelColor(150, 172), form->palette().color(QPalette::WindowText));
}

void TestForm2::coveringLayerIsAboveEverything()
{
    auto* cover = form->findChild<QLabel*>(u"lblFolia"_s);
    QVERIFY(cover->text().isEmpty());
    // The label's rectangle covers x 8 to 308 and y 8 to 206. Steps of 6 from 8 land exactly on
    // both last pixels (8 + 50 * 6 = 308, 8 + 33 * 6 = 206), so its edges are probed too.
    for (int y = 8; y < 207; y += 6) {
        for (int x = 8; x < 309; x += 6)
            QCOMPARE(form->childAt(x, y), cover);
    }
    QCOMPARE(form->childAt(4, 100), nullptr);
}

void TestForm2::keysClose_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<bool>("closes");

    QTest::newRow("Escape") << int(Qt::Key_Escape) << true;
    QTest::newRow("Return") << int(Qt::Key_Return) << true;
    QTest::newRow("keypad Enter") << int(Qt::Key_Enter) << true;
    QTest::newRow("Space") << int(Qt::Key_Space) << true;
    QTest::newRow("'a' leaves it open") << int(Qt::Key_A) << false;
    QTest::newRow("Tab leaves it open") << int(Qt::Key_Tab) << false;
}

void TestForm2::keysClose()
{
    QFETCH(int, key);
    QFETCH(bool, closes);

    // Through the window, as the desktop delivers keys: no control holds the focus.
    form->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(form));
    QTest::keyClick(form->windowHandle(), Qt::Key(key));
    QCOMPARE(form->isVisible(), !closes);
}

QTEST_MAIN(TestForm2)
#include "tst_form2.moc"
