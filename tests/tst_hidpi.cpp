#include "fonts.h"
#include "form1.h"
#include "form2.h"

#include <QLabel>
#include <QTest>

using namespace Qt::StringLiterals;

// Run at QT_SCALE_FACTOR=2: the windows at twice the density of 96 dpi.
class TestHiDpi : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();

    void picturesAreDrawnWithTheirOwnPixels_data();
    void picturesAreDrawnWithTheirOwnPixels();
    void windowIconsAreTheSharperPicture_data();
    void windowIconsAreTheSharperPicture();
};

void TestHiDpi::initTestCase()
{
    RegisterFonts();
    QCOMPARE(qApp->devicePixelRatio(), 2.0);
}

void TestHiDpi::cleanup()
{
    for (QWidget* window : QApplication::topLevelWidgets())
        delete window;
}

void TestHiDpi::picturesAreDrawnWithTheirOwnPixels_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<QRect>("place");
    QTest::addColumn<QString>("picture");

    // Each place in the window's own pixels, away from any control above the picture. The
    // program carries its pictures decoded; they are compared with the files in the tree.
    const QString assets = QStringLiteral(ASSETS_DIR);
    QTest::newRow("Form1 background, top left")
        << u"Form1"_s << QRect(0, 0, 30, 60) << assets + u"/background@2x.jpg"_s;
    QTest::newRow("Form1 background, under the mark")
        << u"Form1"_s << QRect(0, 125, 160, 96) << assets + u"/background@2x.jpg"_s;
    QTest::newRow("Form1 background, bottom right corner")
        << u"Form1"_s << QRect(240, 200, 160, 21) << assets + u"/background@2x.jpg"_s;
    QTest::newRow("Form1 Image1 '?'")
        << u"Form1"_s << QRect(376, 2, 24, 24) << assets + u"/question@2x.png"_s;
    QTest::newRow("Form2 Image1 icon")
        << u"Form2"_s << QRect(20, 18, 32, 32) << assets + u"/icon@2x.png"_s;
}

void TestHiDpi::picturesAreDrawnWithTheirOwnPixels()
{
    QFETCH(QString, window);
    QFETCH(QRect, place);
    QFETCH(QString, picture);

    QWidget* form = window == u"Form1"_s ? static_cast<QWidget*>(new Form1) : new Form2;
    form->show();
    QVERIFY(QTest::qWaitForWindowExposed(form));
    const QImage drawn = form->grab().toImage();
    QCOMPARE(drawn.devicePixelRatio(), 2.0);

    // Where the picture is opaque, the window shows its pixels one for one: nothing is
    // enlarged from the picture for 96 dpi.
    const QImage expected(picture);
    QVERIFY(!expected.isNull());
    const QPoint origin =
        picture.endsWith(u"/background@2x.jpg"_s) ? 2 * place.topLeft() : QPoint();
    int compared = 0, differing = 0;
    for (int y = 0; y < 2 * place.height(); ++y) {
        for (int x = 0; x < 2 * place.width(); ++x) {
            const QRgb want = expected.pixel(origin + QPoint(x, y));
            if (qAlpha(want) != 255)
                continue;
            ++compared;
            if (drawn.pixel(2 * place.topLeft() + QPoint(x, y)) != want)
                ++differing;
        }
    }
    QVERIFY(compared > place.width() * place.height());
    QVERIFY2(differing == 0, qPrintable(u"%1 of %2 pixels differ"_s.arg(differing).arg(compared)));
}

void TestHiDpi::windowIconsAreTheSharperPicture_data()
{
    QTest::addColumn<QString>("window");
    QTest::newRow("Form1") << u"Form1"_s;
    QTest::newRow("Form2") << u"Form2"_s;
}

void TestHiDpi::windowIconsAreTheSharperPicture()
{
    QFETCH(QString, window);

    // At 32 pixels of 96 dpi the icon is the picture drawn for twice the density, not the
    // 64-pixel one drawn for window lists.
    QWidget* form = window == u"Form1"_s ? static_cast<QWidget*>(new Form1) : new Form2;
    const QImage shown = form->windowIcon().pixmap(QSize(32, 32), 2.0).toImage();
    const QImage expected = QImage(QStringLiteral(ASSETS_DIR "/icon@2x.png"));
    QVERIFY(!expected.isNull());
    QCOMPARE(shown.size(), QSize(64, 64));
    QCOMPARE(shown.convertToFormat(QImage::Format_ARGB32),
             expected.convertToFormat(QImage::Format_ARGB32));
}

QTEST_MAIN(TestHiDpi)
#include "tst_hidpi.moc"
