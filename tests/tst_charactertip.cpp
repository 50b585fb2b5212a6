/*
 * Feeds short texts to CharacterInEncodings and compares the whole returned line with the expected
 * one. The data slot fills a table of inputs and lines, and Qt Test runs the checking slot once
 * for each row, so a new case needs only a new row. An expected line gives the code point, its
 * UTF-8 bytes and its Windows-1250 byte, or says that the code page lacks the character.
 */
#include "charactertip.h"
#include "testsupport.h"

#include <QTest>

using namespace Qt::StringLiterals;

class TestCharacterTip : public QObject {
    Q_OBJECT

private slots:
    void characterInEncodings_data();
    void characterInEncodings();
};

void TestCharacterTip::characterInEncodings_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("named");

    QTest::newRow("ASCII 'A'") << u"A"_s << u"A: Unicode U+0041, UTF-8 41, Windows-1250 41"_s;
    QTest::newRow("'č', two UTF-8 bytes")
        << u"č"_s << u"č: Unicode U+010D, UTF-8 C4 8D, Windows-1250 E8"_s;
    QTest::newRow("'€', three UTF-8 bytes")
        << u"€"_s << u"€: Unicode U+20AC, UTF-8 E2 82 AC, Windows-1250 80"_s;
    // Blanks and control characters would show as nothing, so their lines start with a word
    // instead of the character itself.
    QTest::newRow("a space is named")
        << u" "_s << u"razmak: Unicode U+0020, UTF-8 20, Windows-1250 20"_s;
    QTest::newRow("a no-break space is named")
        << u"\u00A0"_s << u"tvrdi razmak: Unicode U+00A0, UTF-8 C2 A0, Windows-1250 A0"_s;
    QTest::newRow("code 173, the soft hyphen, is named")
        << u"\u00AD"_s << u"meka crtica: Unicode U+00AD, UTF-8 C2 AD, Windows-1250 AD"_s;
    QTest::newRow("a pasted control character")
        << u"\u0007"_s << u"kontrolni znak: Unicode U+0007, UTF-8 07, Windows-1250 07"_s;
    QTest::newRow("U+001F, the last C0 control")
        << u"\u001F"_s << u"kontrolni znak: Unicode U+001F, UTF-8 1F, Windows-1250 1F"_s;
    QTest::newRow("'~' U+007E, printable before Delete")
        << u"~"_s << u"~: Unicode U+007E, UTF-8 7E, Windows-1250 7E"_s;
    QTest::newRow("U+007F, Delete")
        << u"\u007F"_s << u"kontrolni znak: Unicode U+007F, UTF-8 7F, Windows-1250 7F"_s;
    // U+009F has no byte here because code 9F belongs to 'ź' in Windows-1250. Code 81 in the next
    // row is undefined there and stands for U+0081.
    QTest::newRow("U+009F, the last C1 control, not in the code page")
        << u"\u009F"_s << u"kontrolni znak: Unicode U+009F, UTF-8 C2 9F, nije u Windows-1250"_s;
    QTest::newRow("code 129, a C1 control")
        << u"\u0081"_s << u"kontrolni znak: Unicode U+0081, UTF-8 C2 81, Windows-1250 81"_s;
    QTest::newRow("only the first character counts")
        << u"Žx"_s << u"Ž: Unicode U+017D, UTF-8 C5 BD, Windows-1250 8E"_s;
    QTest::newRow("'Ω' is not in the code page")
        << u"Ω"_s << u"Ω: Unicode U+03A9, UTF-8 CE A9, nije u Windows-1250"_s;
    QTest::newRow("an emoji, five hexadecimal digits")
        << u"\U0001F600"_s
        << u"\U0001F600: Unicode U+1F600, UTF-8 F0 9F 98 80, nije u Windows-1250"_s;
    // Empty text gives an empty line, not a failure.
    QTest::newRow("empty") << QString() << QString();
}

void TestCharacterTip::characterInEncodings()
{
    QFETCH(QString, text);
    QFETCH(QString, named);

    QCOMPARE(QString::fromStdString(CharacterInEncodings(Utf8(text))), named);
}

QTEST_APPLESS_MAIN(TestCharacterTip)
#include "tst_charactertip.moc"
