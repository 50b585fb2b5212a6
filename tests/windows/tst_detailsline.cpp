// The character table's details line on Windows under the system locale that the test runs
// in (the Wine session's WINE_LANG, named again in EXPECTED_SYSTEM_LOCALE): the Alt codes of
// "č" and "é" that this Windows types, from the code pages that the program reads from it.
#include "form3.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QPushButton>
#include <QTest>
#include <windows.h>

using namespace Qt::StringLiterals;

namespace {

QString SystemLocale()
{
    wchar_t name[LOCALE_NAME_MAX_LENGTH] = {};
    GetSystemDefaultLocaleName(name, LOCALE_NAME_MAX_LENGTH);
    return QString::fromWCharArray(name);
}

} // namespace

class TestDetailsLine : public QObject {
    Q_OBJECT

private slots:
    void systemLocale();
    void altCodes_data();
    void altCodes();
};

// The run is under the locale that it is meant for, so that its rows below are not skipped.
void TestDetailsLine::systemLocale()
{
    QCOMPARE(SystemLocale(), qEnvironmentVariable("EXPECTED_SYSTEM_LOCALE"));
}

void TestDetailsLine::altCodes_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("details");

    const QString ccaron =
        u"č: Broj 232, Binarni zapis 11101000, Kraći zapis E8, Unicode U+010D, UTF-8 C4 8D. "_s;
    const QString eacute =
        u"é: Broj 233, Binarni zapis 11101001, Kraći zapis E9, Unicode U+00E9, UTF-8 C3 A9. "_s;
    QTest::newRow("Croatian Windows (1250, 852): 'č'")
        << u"hr-HR"_s << 232
        << ccaron + u"Na ovom sustavu ovaj znak upisuje Alt+0232 ili Alt+159."_s;
    QTest::newRow("Croatian Windows (1250, 852): 'é'")
        << u"hr-HR"_s << 233
        << eacute + u"Na ovom sustavu ovaj znak upisuje Alt+0233 ili Alt+130."_s;
    QTest::newRow("English Windows (1252, 437): 'č', none")
        << u"en-US"_s << 232 << ccaron + u"Na ovom sustavu ovaj znak ne upisuje nijedan Alt kod."_s;
    QTest::newRow("English Windows (1252, 437): 'é'")
        << u"en-US"_s << 233
        << eacute + u"Na ovom sustavu ovaj znak upisuje Alt+0233 ili Alt+130."_s;
}

void TestDetailsLine::altCodes()
{
    QFETCH(QString, locale);
    QFETCH(int, code);
    QFETCH(QString, details);

    if (SystemLocale() != locale)
        QSKIP("another system locale: ctest runs this suite under each");
    Form3 table;
    table.ShowCode(code);
    // The cell's tooltip, and the end of what screen readers read after the cell's name (its
    // character and code are in the name).
    const QModelIndex cell = table.findChild<QAbstractItemView*>(u"grid"_s)->currentIndex();
    const QString tip = cell.data(Qt::ToolTipRole).toString();
    QVERIFY2(tip.startsWith(details + u'\n'), qPrintable(tip));
    const QString description = cell.data(Qt::AccessibleDescriptionRole).toString();
    QVERIFY2(details.endsWith(description), qPrintable(description));
    // The details' last line: the keystrokes alone.
    QString altLine;
    for (const QPushButton* line : table.findChildren<QPushButton*>(u"line"_s)) {
        if (line->isVisibleTo(&table) && line->text().startsWith(u"Alt kod: "_s))
            altLine = line->text();
    }
    const qsizetype keys = details.indexOf(u"ovaj znak upisuje "_s);
    QCOMPARE(altLine,
             keys < 0 ? u"Alt kod: nema"_s : u"Alt kod: "_s + details.mid(keys + 18).chopped(1));
}

QTEST_MAIN(TestDetailsLine)
#include "tst_detailsline.moc"
