#include "decodedpictures.h"

#include <QImageReader>
#include <QPixmap>
#include <QTest>

using namespace Qt::StringLiterals;

// The program carries its pictures decoded at build time; each must be what Qt makes of the
// file in the tree when it reads it into a pixmap, pixel for pixel and at the same density.
class TestPictures : public QObject {
    Q_OBJECT

private slots:
    void decodedAsQtReadsTheFile_data();
    void decodedAsQtReadsTheFile();
};

void TestPictures::decodedAsQtReadsTheFile_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QSize>("kept"); // in pixels from the top left; empty: the whole picture

    // The main window is 401 x 221 px: the background's rows below it are left out.
    QTest::newRow("background.jpg, the rows the main window shows")
        << u"background.jpg"_s << QSize(400, 221);
    QTest::newRow("background@2x.jpg, the rows the main window shows")
        << u"background@2x.jpg"_s << QSize(800, 442);
    for (const QString& name :
         {u"question.png"_s, u"question@2x.png"_s, u"icon.png"_s, u"icon@2x.png"_s,
          u"icon-16.png"_s, u"icon-48.png"_s, u"icon-64.png"_s})
        QTest::newRow(qPrintable(name)) << name << QSize();
}

void TestPictures::decodedAsQtReadsTheFile()
{
    QFETCH(QString, name);
    QFETCH(QSize, kept);
    QImageReader reader(QStringLiteral(ASSETS_DIR "/") + name);
    QImage file = QPixmap::fromImage(reader.read()).toImage();
    QVERIFY2(!file.isNull(), qPrintable(reader.errorString()));
    if (kept.isValid()) {
        QVERIFY(file.rect().contains(QRect(QPoint(0, 0), kept)));
        file = file.copy(QRect(QPoint(0, 0), kept));
    }
    const QImage decoded = DecodedPicture(name);
    // An opaque picture is in the pixmap's own format, so drawing it converts nothing; one
    // with transparent pixels is kept as X11 takes a window icon, not premultiplied.
    QCOMPARE(decoded.format(), file.format() == QImage::Format_ARGB32_Premultiplied
                                   ? QImage::Format_ARGB32
                                   : file.format());
    QCOMPARE(decoded.devicePixelRatio(), file.devicePixelRatio());
    // Made a pixmap, as the windows draw it, it is Qt's own reading of the file.
    QCOMPARE(QPixmap::fromImage(decoded).toImage(), file);
}

QTEST_MAIN(TestPictures)
#include "tst_pictures.moc"
