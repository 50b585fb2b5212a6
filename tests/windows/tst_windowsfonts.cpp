// The fonts that really draw on Windows' own platform, in a Wine prefix as a new user has it:
// none of Verdana, Arial, Tahoma and Impact is installed there, nor Windows' dialog fonts.
// Every text of both windows and of Qt's own widgets must be drawn in a sans-serif face, and
// every caption must fit its box at that face's widths.

#include "fonts.h"
#include "form1.h"
#include "form2.h"

#include <QApplication>
#include <QFontDatabase>
#include <QFontInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QTest>
#include <memory>

using namespace Qt::StringLiterals;

namespace {

// The sans-serif faces that may stand in for a missing family, and the named ones.
const QStringList sansSerif = {u"Verdana"_s,
                               u"Arial"_s,
                               u"Tahoma"_s,
                               u"Impact"_s,
                               u"Segoe UI"_s,
                               u"Microsoft Sans Serif"_s,
                               u"DejaVu Sans"_s,
                               u"DejaVu Sans Condensed"_s,
                               u"Bitstream Vera Sans"_s,
                               u"Liberation Sans"_s,
                               u"Liberation Sans Narrow"_s,
                               u"Arimo"_s,
                               u"Nimbus Sans"_s,
                               u"Nimbus Sans L"_s,
                               u"Nimbus Sans Narrow"_s,
                               u"Arial Narrow"_s,
                               u"Helvetica"_s,
                               u"FreeSans"_s,
                               u"Noto Sans"_s};

} // namespace

class TestWindowsFonts : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();

    void namedFamiliesAreMissingHere_data();
    void namedFamiliesAreMissingHere();
    void controlsDrawInSansSerif_data();
    void controlsDrawInSansSerif();
    void captionsFitTheirBoxes_data();
    void captionsFitTheirBoxes();
    void qtsOwnWidgetsDrawInSansSerif_data();
    void qtsOwnWidgetsDrawInSansSerif();

private:
    QWidget* window(const QString& name) const
    {
        if (name == u"Form1"_s)
            return form1;
        return form2;
    }

    Form1* form1 = nullptr;
    Form2* form2 = nullptr;
};

void TestWindowsFonts::initTestCase()
{
    QCOMPARE(QGuiApplication::platformName(), u"windows"_s);
    RegisterFonts();
    form1 = new Form1;
    form2 = new Form2;
    // The windows need not be shown: fonts and their metrics resolve through Windows' font
    // database without a window.
}

void TestWindowsFonts::cleanupTestCase()
{
    delete form1;
    delete form2;
}

void TestWindowsFonts::namedFamiliesAreMissingHere_data()
{
    QTest::addColumn<QString>("family");
    for (const QString& family : {u"Verdana"_s, u"Arial"_s, u"Tahoma"_s, u"Impact"_s})
        QTest::newRow(qPrintable(family)) << family;
}

// Without this the other tests would prove nothing about the stand-ins.
void TestWindowsFonts::namedFamiliesAreMissingHere()
{
    QFETCH(QString, family);
    QVERIFY2(!QFontDatabase::hasFamily(family),
             qPrintable(u"%1 is installed in this prefix"_s.arg(family)));
}

void TestWindowsFonts::controlsDrawInSansSerif_data()
{
    QTest::addColumn<QString>("form");
    QTest::addColumn<QString>("name");
    for (const char* name : {"Text1", "Text2", "Text3", "Text4", "Label1", "Label2", "Label3",
                             "Label7", "Label6", "Label4", "Label5"})
        QTest::addRow("Form1 %s", name) << u"Form1"_s << QString::fromLatin1(name);
    for (const char* name : {"Label1", "Label2", "Label3", "Label4"})
        QTest::addRow("Form2 %s", name) << u"Form2"_s << QString::fromLatin1(name);
}

void TestWindowsFonts::controlsDrawInSansSerif()
{
    QFETCH(QString, form);
    QFETCH(QString, name);
    auto* widget = window(form)->findChild<QWidget*>(name);
    QVERIFY(widget);
    const QString drawing = QFontInfo(widget->font()).family();
    qInfo("%s %s: %s %.2f pt%s", qPrintable(form), qPrintable(name), qPrintable(drawing),
          QFontInfo(widget->font()).pointSizeF(), widget->font().bold() ? " bold" : "");
    QVERIFY2(sansSerif.contains(drawing), qPrintable(u"drawn in %1"_s.arg(drawing)));
    QCOMPARE(drawing, StandInFor(widget->font().family()));
}

void TestWindowsFonts::captionsFitTheirBoxes_data()
{
    QTest::addColumn<QString>("form");
    QTest::addColumn<QString>("name");
    for (const char* name : {"Label1", "Label2", "Label3", "Label7", "Label6", "Label4", "Label5"})
        QTest::addRow("Form1 %s", name) << u"Form1"_s << QString::fromLatin1(name);
    for (const char* name : {"Label1", "Label2", "Label3", "Label4"})
        QTest::addRow("Form2 %s", name) << u"Form2"_s << QString::fromLatin1(name);
}

// Laid out as the label lays it out (wrapped at spaces), the text stays inside the box: a
// caption that wraps, like "Binarni zapis" in a wider serif face, grows out of its height.
void TestWindowsFonts::captionsFitTheirBoxes()
{
    QFETCH(QString, form);
    QFETCH(QString, name);
    auto* label = window(form)->findChild<QLabel*>(name);
    QVERIFY(label);
    const QRect box = label->contentsRect();
    const QRect needed =
        QFontMetrics(label->font())
            .boundingRect(box, int(label->alignment()) | Qt::TextWordWrap, label->text());
    QVERIFY2(needed.width() <= box.width() && needed.height() <= box.height(),
             qPrintable(u"'%1' needs %2x%3 px in %4, its box is %5x%6"_s.arg(
                 label->text(), QString::number(needed.width()), QString::number(needed.height()),
                 QFontInfo(label->font()).family(), QString::number(box.width()),
                 QString::number(box.height()))));
}

void TestWindowsFonts::qtsOwnWidgetsDrawInSansSerif_data()
{
    QTest::addColumn<QString>("widget");
    QTest::newRow("the application's font") << QString();
    QTest::newRow("a message box") << u"QMessageBox"_s;
    QTest::newRow("a field's context menu") << u"QMenu"_s;
    QTest::newRow("a tooltip") << u"QTipLabel"_s;
    QTest::newRow("a push button") << u"QPushButton"_s;
}

// Menus, message boxes and tooltips take the fonts Windows names for them (its dialog and
// message fonts), which are missing here as well.
void TestWindowsFonts::qtsOwnWidgetsDrawInSansSerif()
{
    QFETCH(QString, widget);
    QFont font;
    if (widget == u"QMessageBox"_s) {
        QMessageBox box(QMessageBox::Warning, u"POZOR"_s, u"ASCII kod nije u rasponu !"_s);
        font = box.findChild<QLabel*>(u"qt_msgbox_label"_s)->font();
    } else if (widget == u"QMenu"_s) {
        std::unique_ptr<QMenu> menu(
            form1->findChild<QLineEdit*>(u"Text2"_s)->createStandardContextMenu());
        font = menu->font();
    } else if (widget.isEmpty()) {
        font = QApplication::font();
    } else {
        font = QApplication::font(widget.toLatin1().constData());
    }
    const QString drawing = QFontInfo(font).family();
    qInfo("%s asks for %s and is drawn in %s",
          qPrintable(widget.isEmpty() ? u"QApplication"_s : widget), qPrintable(font.family()),
          qPrintable(drawing));
    QVERIFY2(sansSerif.contains(drawing), qPrintable(u"drawn in %1"_s.arg(drawing)));
}

QTEST_MAIN(TestWindowsFonts)
#include "tst_windowsfonts.moc"
