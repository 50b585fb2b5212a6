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
    for (const QString& name :
         {u"background.jpg"_s, u"background@2x.jpg"_s, u"question.png"_s, u"question@2x.png"_s,
          u"icon.png"_s, u"icon@2x.png"_s, u"icon-16.png"_s, u"icon-24.png"_s, u"icon-48.png"_s,
          u"icon-64.png"_s, u"icon-128.png"_s, u"icon-256.png"_s})
        QTest::newRow(qPrintable(name)) << name;
}

void TestPictures::decodedAsQtReadsTheFile()
{
    QFETCH(QString, name);
    QImageReader reader(QStringLiteral(ASSETS_DIR "/") + name);
    const QImage file = QPixmap::fromImage(reader.read()).toImage();
    QVERIFY2(!file.isNull(), qPrintable(reader.errorString()));
    const QImage decoded = DecodedPicture(name);
    QCOMPARE(decoded.format(), file.format());
    QCOMPARE(decoded.devicePixelRatio(), file.devicePixelRatio());
    QCOMPARE(decoded, file);
}

QTEST_MAIN(TestPictures)
#include "tst_pictures.moc"
