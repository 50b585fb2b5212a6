/*
 * Checks the Croatian sentence that tells which Alt codes type a character, given the system's
 * ANSI and OEM code pages. A table of examples fixes the wording and the choice of codes. The code
 * page tables behind it are compared with the platform's own converter, Windows or iconv, through
 * two helpers that exist once for each platform. HasReference has to be asked before
 * ReferenceCode, which takes it for granted that the converter exists.
 */
#include "altcodes.h"
#include "codepage1250.h"
#include "codepages.h"

#include <QTest>
#include <algorithm>
#include <optional>
#ifdef Q_OS_WIN
#include <windows.h>
#else
#include <iconv.h>
#endif

using namespace Qt::StringLiterals;

namespace {

QString Text(const std::string& text)
{
    return QString::fromStdString(text);
}

// The answer when both pages are known and neither has the character. It differs from an empty
// sentence, which means that nothing can be said.
const QString none = u"Na ovom sustavu ovaj znak ne upisuje nijedan Alt kod."_s;

// Puts the codes into the sentence as they are: "Alt+0128" gives "... upisuje Alt+0128.".
QString Typed(const QString& keys)
{
    return u"Na ovom sustavu ovaj znak upisuje "_s + keys + u'.';
}

// The code of a character in a code page by the platform's own converter, an independent
// reference for the carried tables: nothing where the page has no single byte for it.
#ifdef Q_OS_WIN

bool HasReference(int page)
{
    return IsValidCodePage(page);
}

std::optional<int> ReferenceCode(int page, char32_t character)
{
    // wchar_t has 16 bits on Windows. That is enough here, since the characters of code page 1250
    // all lie below U+10000.
    const wchar_t wide = static_cast<wchar_t>(character);
    char bytes[4];
    BOOL usedDefault = FALSE;
    // Without WC_NO_BEST_FIT_CHARS Windows could give a plain "c" for "č" and the page would seem
    // to have the letter. A character replaced by the default one is reported through usedDefault.
    const int length =
        WideCharToMultiByte(page, WC_NO_BEST_FIT_CHARS, &wide, 1, bytes, 4, nullptr, &usedDefault);
    if (length != 1 || usedDefault)
        return std::nullopt;
    // Through unsigned char, byte 0xE8 is 232; a signed char would make it -24.
    return static_cast<unsigned char>(bytes[0]);
}

#else

// glibc's name of a page; it has no CP720.
QByteArray IconvName(int page)
{
    return page == 874 ? "WINDOWS-874" : "CP" + QByteArray::number(page);
}

bool HasReference(int page)
{
    // iconv_open takes the target first and the source second, and reports a missing converter by
    // the value -1, not by null.
    const iconv_t handle = iconv_open(IconvName(page).constData(), "UTF-32LE");
    if (handle == reinterpret_cast<iconv_t>(-1))
        return false;
    iconv_close(handle);
    return true;
}

std::optional<int> ReferenceCode(int page, char32_t character)
{
    const iconv_t handle = iconv_open(IconvName(page).constData(), "UTF-32LE");
    // Writes the code point with its lowest byte first, as UTF-32LE wants it: č, U+010D, becomes
    // 0D 01 00 00. The last byte is 0 because code points end at U+10FFFF.
    char in[4] = {char(character & 0xFF), char((character >> 8) & 0xFF),
                  char((character >> 16) & 0xFF), 0};
    char out[8];
    char* inPtr = in;
    size_t inLeft = sizeof in;
    char* outPtr = out;
    size_t outLeft = sizeof out;
    const bool converted = iconv(handle, &inPtr, &inLeft, &outPtr, &outLeft) != size_t(-1);
    // Closed before the result is judged, so that no return leaves the converter open.
    iconv_close(handle);
    // Code page 1258 writes some letters as a base letter and a combining mark: two bytes, no
    // Alt code.
    if (!converted || outPtr - out != 1)
        return std::nullopt;
    return static_cast<unsigned char>(out[0]);
}

#endif

// Both table tests run over this list. Pages below 1250, with 874 among them, are also checked for
// the pictures of their control codes.
constexpr int carriedPages[] = {437, 720,  737,  775,  850,  852,  855,  857,  862, 866,
                                874, 1251, 1252, 1253, 1254, 1255, 1256, 1257, 1258};

} // namespace

class TestAltCodes : public QObject {
    Q_OBJECT

private slots:
    void sentence_data();
    void sentence();
    void tablesAgreeWithThePlatform_data();
    void tablesAgreeWithThePlatform();
    void dosPicturesAgreeWithWindows();
};

// Each row gives the two pages, a character and the whole sentence. A code with a leading zero is
// from the ANSI page, one without it from the OEM page: č is 232 in 1250 and 159 in 852, so
// "Alt+0232 ili Alt+159".
void TestAltCodes::sentence_data()
{
    QTest::addColumn<int>("ansi");
    QTest::addColumn<int>("oem");
    QTest::addColumn<QString>("character");
    QTest::addColumn<QString>("shown");

    const auto row = [](const char* name, int ansi, int oem, const QString& character,
                        const QString& shown) {
        QTest::newRow(name) << ansi << oem << character << shown;
    };
    row("Croatian 1250/852 'č'", 1250, 852, u"č"_s, Typed(u"Alt+0232 ili Alt+159"_s));
    row("English 1252/437 'č': none", 1252, 437, u"č"_s, none);
    row("German 1252/850 'č': none", 1252, 850, u"č"_s, none);
    row("Croatian 1250/852 'é'", 1250, 852, u"é"_s, Typed(u"Alt+0233 ili Alt+130"_s));
    row("English 1252/437 'é'", 1252, 437, u"é"_s, Typed(u"Alt+0233 ili Alt+130"_s));
    row("German 1252/850 'é'", 1252, 850, u"é"_s, Typed(u"Alt+0233 ili Alt+130"_s));
    row("Croatian 1250/852 'đ'", 1250, 852, u"đ"_s, Typed(u"Alt+0240 ili Alt+208"_s));
    row("English 1252/437 'ñ', as Microsoft tells it", 1252, 437, u"ñ"_s,
        Typed(u"Alt+0241 ili Alt+164"_s));
    row("English 1252/437 euro: ANSI only", 1252, 437, u"€"_s, Typed(u"Alt+0128"_s));
    row("Croatian 1250/852 euro: ANSI only", 1250, 852, u"€"_s, Typed(u"Alt+0128"_s));
    row("English 1252/437 heart: OEM control code 3 only", 1252, 437, u"♥"_s, Typed(u"Alt+3"_s));
    row("English 1252/437 bullet: OEM control code 7", 1252, 437, u"•"_s,
        Typed(u"Alt+0149 ili Alt+7"_s));
    // Page 852 has the section sign twice, as the picture of code 21 and as character 245; the
    // lower code is told.
    row("Croatian 1250/852 section sign: OEM 21 before 245", 1250, 852, u"§"_s,
        Typed(u"Alt+0167 ili Alt+21"_s));
    row("Croatian 1250/852 'A': ASCII in both", 1250, 852, u"A"_s, Typed(u"Alt+0065 ili Alt+65"_s));
    row("Croatian 1250/852 space", 1250, 852, u" "_s, Typed(u"Alt+0032 ili Alt+32"_s));
    // DEL is code 127 in the ANSI page, but Alt+127 types a picture in the OEM page, so just one
    // code is left.
    row("Croatian 1250/852 DEL: OEM 127 is a house", 1250, 852, u"\u007F"_s, Typed(u"Alt+0127"_s));
    row("Croatian 1250/852 no-break space", 1250, 852, u"\u00A0"_s,
        Typed(u"Alt+0160 ili Alt+255"_s));
    row("Russian 1251/866 'č': none", 1251, 866, u"č"_s, none);
    row("Russian 1251/866 copyright: ANSI only", 1251, 866, u"©"_s, Typed(u"Alt+0169"_s));
    row("Vietnamese 1258/1258 bullet: no pictures in a Windows page", 1258, 1258, u"•"_s,
        Typed(u"Alt+0149 ili Alt+149"_s));
    row("Thai 874/874 bullet: pictures in the OEM use", 874, 874, u"•"_s,
        Typed(u"Alt+0149 ili Alt+7"_s));
    // For a page without a table the sentence is empty, even for 'A'.
    row("Japanese 932/932 'č': cannot be told", 932, 932, u"č"_s, QString());
    row("Japanese 932/932 'A': cannot be told", 932, 932, u"A"_s, QString());
    row("UTF-8 system 65001/65001 'é': cannot be told", 65001, 65001, u"é"_s, QString());
    row("1252 beside an unknown OEM page 'é': ANSI only", 1252, 65001, u"é"_s,
        Typed(u"Alt+0233"_s));
    // One known page without the character does not prove that no code types it, since the other
    // page might have it. So the answer is empty, not the "none" sentence.
    row("1252 beside an unknown OEM page 'č': cannot be told", 1252, 65001, u"č"_s, QString());
}

void TestAltCodes::sentence()
{
    QFETCH(int, ansi);
    QFETCH(int, oem);
    QFETCH(QString, character);
    QFETCH(QString, shown);

    QCOMPARE(Text(AltCodeSentence(character.toUcs4().front(), {ansi, oem})), shown);
}

void TestAltCodes::tablesAgreeWithThePlatform_data()
{
    QTest::addColumn<int>("page");
    for (const int page : carriedPages)
        QTest::addRow("%d", page) << page;
}

// Only the characters of code page 1250 are ever looked up: for each, the carried table's
// code is the platform converter's.
void TestAltCodes::tablesAgreeWithThePlatform()
{
    QFETCH(int, page);
    if (!HasReference(page))
        QSKIP("glibc has no converter for this page; the Windows build checks it under Wine");
    const UpperHalf* half = FindUpperHalf(page);
    QVERIFY(half);
    int found = 0;
    for (int code = 128; code < 256; ++code) {
        const char32_t character = CodePointOf1250(static_cast<unsigned char>(code));
        if (character >= 0x80 && character <= 0x9F)
            continue; // undefined in code page 1250
        // The table starts at code 128, so the place in it plus 128 is the code: place 31 is code
        // 159.
        const auto at = std::find(half->characters.begin(), half->characters.end(), character);
        const std::optional<int> carried =
            at == half->characters.end()
                ? std::nullopt
                : std::optional<int>(128 + int(at - half->characters.begin()));
        QCOMPARE(carried, ReferenceCode(page, character));
        found += carried.has_value();
    }
    // If nothing was found on either side, all comparisons would agree and prove nothing.
    QVERIFY2(found > 0, "the page shares some of code page 1250's upper half");
}

// What Alt and 1 to 31 or 127 type in a DOS page: the picture that MultiByteToWideChar reads
// for the code with MB_USEGLYPHCHARS, and no other code types it.
void TestAltCodes::dosPicturesAgreeWithWindows()
{
#ifdef Q_OS_WIN
    for (const int page : carriedPages) {
        if (page >= 1250)
            continue; // Windows' own pages
        // Runs through 1 to 31, jumps to 127 and ends at 128: 32 codes for each page.
        for (int code = 1; code < 128; code = code == 31 ? 127 : code + 1) {
            const char byte = static_cast<char>(code);
            wchar_t picture = 0;
            QCOMPARE(MultiByteToWideChar(page, MB_USEGLYPHCHARS, &byte, 1, &picture, 1), 1);
            // The ANSI page 0 is none that is carried: the OEM code alone is told.
            QCOMPARE(Text(AltCodeSentence(picture, {0, page})),
                     Typed(u"Alt+"_s + QString::number(code)));
        }
    }
#else
    QSKIP("glibc's converters have no pictures for the control codes; the Windows build checks "
          "them under Wine");
#endif
}

// The tests work on strings and tables alone, so no application object is made.
QTEST_APPLESS_MAIN(TestAltCodes)
#include "tst_altcodes.moc"
