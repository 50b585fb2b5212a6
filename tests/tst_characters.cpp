/*
 * Checks what the Characters functions answer for the codes of code page 1250: names and keywords,
 * notes and references, search, written notations, and garblings through a wrong encoding. Most
 * tests are table-driven: a function ending in _data fills rows, and Qt Test runs its partner once
 * for each row, which fetches the columns by name. Expected characters are written as UTF-8
 * literals and mostly turned into codes by CodeOf and CodesOf. Results go through Text, Texts and
 * Codes into Qt types before they are compared. The tests share no state, so they can run singly
 * or in any order.
 */
#include "characterdata.h"
#include "characters.h"
#include "codepage1250.h"
#include "garbling.h"
#include "notations.h"
#include "search.h"
#include "utf8.h"

#include <QTest>

using namespace Qt::StringLiterals;
using Characters::Garbling;
using Characters::Notation;

namespace {

QString Text(std::string_view text)
{
    // The size goes along because a string_view need not end in a null byte.
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// Keeps order and repeats, so a comparison with the list also checks the order of the answer.
QStringList Texts(const std::vector<std::string_view>& texts)
{
    QStringList list;
    for (const std::string_view text : texts)
        list << Text(text);
    return list;
}

QList<int> Codes(const std::vector<int>& codes)
{
    return {codes.begin(), codes.end()};
}

// The code of a character written in UTF-8.
int CodeOf(const char* character)
{
    // The result is dereferenced unchecked, so the literal must be a character that code page 1250
    // has. "č" gives 232.
    return *CodeOf1250(FirstCodePoint(character));
}

// The codes of the characters of a UTF-8 text, in code order.
QList<int> CodesOf(const char* characters)
{
    QList<int> codes;
    for (const std::string& character : SplitCharacters(characters))
        codes << CodeOf(character.c_str());
    // A row may list its characters in any order, but lists are compared element by element and
    // the search results are expected in ascending code order. "Čč" becomes {200, 232}.
    std::sort(codes.begin(), codes.end());
    return codes;
}

} // namespace

// Qt Test finds the private slots through the meta-object, which is why the moc output is included
// at the end of this source file. A slot whose name ends in _data is not a test of its own but
// supplies the rows of the slot it is named after.
class TestCharacters : public QObject {
    Q_OBJECT

private slots:
    void namesByRule_data();
    void namesByRule();
    void leftoverNames_data();
    void leftoverNames();
    void everyCharacterIsNamed();
    void notesAndReferences();
    void search_data();
    void search();
    void notations_data();
    void notations();
    void garblings_data();
    void garblings();
    void garblingDescriptions();
};

void TestCharacters::namesByRule_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("croatianName");
    QTest::addColumn<QStringList>("keywords");

    // Takes the character rather than its code, so that a row can be read without a code chart.
    // The character and name also make up the row's name in the test output.
    const auto row = [](const char* character, const char* name, QStringList keywords) {
        QTest::addRow("%s: %s", character, name)
            << CodeOf(character) << QString::fromUtf8(name) << keywords;
    };
    row("A", "veliko slovo A", {});
    row("z", "malo slovo z", {});
    row("č", "malo slovo c s kvačicom", {u"kvačica"_s});
    row("Č", "veliko slovo C s kvačicom", {u"kvačica"_s});
    row("ď", "malo slovo d s kvačicom", {u"kvačica"_s});
    row("ć", "malo slovo c s akutom", {u"akut"_s});
    row("Đ", "veliko slovo D s potezom", {u"potez"_s});
    row("ł", "malo slovo l s potezom", {u"potez"_s});
    row("â", "malo slovo a s cirkumfleksom", {u"cirkumfleks"_s});
    // One diacritic can bring two keywords. The search for 'preglas' further down relies on the
    // second.
    row("Ö", "veliko slovo O s dijerezom", {u"dijereza"_s, u"preglas"_s});
    row("ů", "malo slovo u s kružićem", {u"kružić"_s});
    row("Ç", "veliko slovo C s cediljom", {u"cedilja"_s});
    row("ţ", "malo slovo t s cediljom", {u"cedilja"_s});
    row("ą", "malo slovo a s ogonekom", {u"ogonek"_s});
    row("Ű", "veliko slovo U s dvostrukim akutom", {u"dvostruki akut"_s});
    row("ă", "malo slovo a s brevisom", {u"brevis"_s});
    row("Ż", "veliko slovo Z s točkom", {u"točka"_s});
    row("0", "znamenka nula", {});
    row("4", "znamenka četiri", {});
    row("9", "znamenka devet", {});
    // CLDR's name and keywords, and a diacritic's own name among them.
    row("°", "stupanj", {u"satni kut"_s, u"stupanj"_s, u"udio"_s});
    row("´", "dugouzlazni naglasak", {u"dugouzlazni"_s, u"naglasak"_s, u"ton"_s, u"akut"_s});
}

void TestCharacters::namesByRule()
{
    QFETCH(int, code);
    QFETCH(QString, croatianName);
    QFETCH(QStringList, keywords);

    QCOMPARE(Text(Characters::CroatianName(code)), croatianName);
    QCOMPARE(Texts(Characters::Keywords(code)), keywords);
}

void TestCharacters::leftoverNames_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("unicodeName");
    QTest::addColumn<QString>("croatianName");

    namespace Data = Characters::Data;
    // The rows come from the program's own table, so an entry added there is tested without a
    // change here.
    for (std::size_t i = 0; i < Data::leftoverNameCount; ++i) {
        const Data::LeftoverName& entry = Data::leftoverNames[i];
        const QString unicodeName = Text(Data::View(entry.unicodeName));
        // Qt Test wants a value of exactly the type that its column was declared with, so the code
        // is converted to int. The braces admit only a conversion that cannot lose a value.
        QTest::addRow("%d %s", entry.code, qPrintable(unicodeName))
            << int{entry.code} << unicodeName << Text(Data::View(entry.croatianName));
    }
}

// Each entry of the hand-written table names the character it is meant for, and gives it its
// name (no rule or CLDR name overrides it).
void TestCharacters::leftoverNames()
{
    QFETCH(int, code);
    QFETCH(QString, unicodeName);
    QFETCH(QString, croatianName);

    // The entry's Unicode name serves as a check on its code: an entry put under the wrong code
    // would find another character's name here.
    QCOMPARE(Text(Characters::UnicodeName(code)), unicodeName);
    QCOMPARE(Text(Characters::CroatianName(code)), croatianName);
}

void TestCharacters::everyCharacterIsNamed()
{
    const QList<int> undefined{129, 131, 136, 144, 152};
    int characters = 0;
    // Runs past both ends of the table, so that control codes and numbers above 255 are shown to
    // give empty answers too.
    for (int code = 0; code <= 300; ++code) {
        const bool character = code >= 32 && code <= 255 && !undefined.contains(code);
        QCOMPARE(Characters::IsCharacter(code), character);
        QCOMPARE(Characters::UnicodeName(code).empty(), !character);
        QCOMPARE(Characters::CroatianName(code).empty(), !character);
        characters += character;
    }
    // 32 to 255 are 224 codes, and 5 of them are undefined: 224 - 5 = 219. The codes 127, 160 and
    // 173 count as characters although they draw nothing.
    QCOMPARE(characters, 219);
    QCOMPARE(Text(Characters::UnicodeName(127)), u"DELETE"_s);
    QCOMPARE(Text(Characters::UnicodeName(232)), u"LATIN SMALL LETTER C WITH CARON"_s);
}

void TestCharacters::notesAndReferences()
{
    QCOMPARE(Texts(Characters::Notes(CodeOf("č"))),
             QStringList{u"Czech, Slovak, Slovenian, and many other languages"_s});
    // Only asks that the alias is among those listed, while the next check fixes the whole list.
    QVERIFY(Texts(Characters::Aliases(CodeOf("\\"))).contains(u"backslash"_s));
    QCOMPARE(Texts(Characters::Aliases(CodeOf("\u00A0"))), QStringList{u"NBSP"_s});
    // NamesList refers from '"' to U+02DD, U+201C and U+201D among others outside the page.
    QCOMPARE(Codes(Characters::SeeAlso(CodeOf("\""))), (QList<int>{189, 147, 148}));
    QCOMPARE(Codes(Characters::SeeAlso(CodeOf(" "))), QList<int>{160});
    QVERIFY(Characters::SeeAlso(CodeOf("č")).empty());
    // An undefined code has an empty list of notes.
    QVERIFY(Characters::Notes(129).empty());
}

void TestCharacters::search_data()
{
    QTest::addColumn<QString>("query");
    QTest::addColumn<QList<int>>("codes");

    // Includes the caron standing alone, ˇ, besides the letters that carry it.
    const QList<int> caron = CodesOf("ŠŤŽšťžˇĽľČĚĎŇŘčěďňř");
    const QList<int> c = CodesOf("CcĆćÇçČč");
    const auto row = [](const char* name, const char* query, const QList<int>& codes) {
        QTest::newRow(name) << QString::fromUtf8(query) << codes;
    };
    // Names, aliases and keywords, in both languages, with or without diacritics.
    row("Croatian keyword 'kvacica'", "kvacica", caron);
    row("Croatian keyword 'KVAČICA'", "KVAČICA", caron);
    row("Croatian name 'stupanj'", "stupanj", {176});
    row("English name 'DEGREE'", "DEGREE", {176});
    row("English prefix 'degr', blanks around", "  degr\t", {176});
    row("alias 'backslash'", "backslash", {92});
    row("Croatian phrase 'obrnuta kosa'", "obrnuta kosa", {92});
    // The case word takes part in the match: "malo" leaves out C, Ć, Ç and Č.
    row("Croatian phrase 'malo slovo c'", "malo slovo c", CodesOf("cćçč"));
    // The last word may be cut short: "kvac" matches "kvačicom", with the diacritic ignored.
    row("Croatian phrase 'c s kvac'", "c s kvac", CodesOf("Čč"));
    // A lone letter has to match a whole word. As a mere beginning it would also find ţ, through
    // "cediljom".
    row("one letter 'c' ends a word", "c", c);
    row("'preglas' for the diaeresis", "preglas", CodesOf("ÄËÖÜäëöü¨"));
    row("'akut' begins words of double acute too", "akut",
        CodesOf("ŚŹśź´ŔÁĹĆÉÍŃÓŐÚŰÝŕáĺćéíńóőúűý˝"));
    // The names of ‚ and „ contain "LOW-9", yet a bare 9 finds only the digit. As a decimal code,
    // 9 would lie below 32.
    row("only digits are not a name: '9'", "9", {57});
    row("'low 9' is a name", "low 9", CodesOf("‚„"));
    row("abbreviation 'nbsp'", "nbsp", {160});
    // The character itself.
    row("character 'č', which folds to the letter c", "č", c);
    row("character '~'", "~", {126});
    // A single blank is the character itself, whereas the three blanks in the last group find
    // nothing.
    row("character space", " ", {32});
    row("character '&'", "&", {38});
    // Every notation of č.
    row("decimal 232", "232", {232});
    // A leading zero does not mean octal, which would give 154, and U+0232 is not in the code
    // page.
    row("decimal 0232", "0232", {232});
    row("binary 11101000", "11101000", {232});
    row("binary 0b11101000", "0b11101000", {232});
    row("hexadecimal E8", "E8", {232});
    row("hexadecimal e8", "e8", {232});
    row("hexadecimal 0xE8", "0xE8", {232});
    row("hexadecimal E8h", "E8h", {232});
    row("code point U+010D", "U+010D", {232});
    row("code point u+10d", "u+10d", {232});
    row("UTF-16 010D", "010D", {232});
    row("UTF-16 0x010D", "0x010D", {232});
    // The bytes combine to (0xC4 & 0x1F) * 64 + (0x8D & 0x3F) = 256 + 13 = 269, which is U+010D.
    row("UTF-8 C4 8D", "C4 8D", {232});
    row("UTF-8 c48d", "c48d", {232});
    row("UTF-8 0xC4 0x8D", "0xC4 0x8D", {232});
    // The backslashes are doubled for C++ only; the query holds single ones. Octal 304 is 0xC4 and
    // 215 is 0x8D.
    row("UTF-8 octal", "\\304\\215", {232});
    row("UTF-8 hexadecimal escapes", "\\xC4\\x8D", {232});
    // 3 * 64 + 5 * 8 = 232. The byte 0xE8 alone is no complete UTF-8 sequence, so it is taken as a
    // code of the page.
    row("one escaped byte of code page 1250", "\\350", {232});
    row("URL %C4%8D", "%C4%8D", {232});
    row("URL %E8, a code of code page 1250", "%E8", {232});
    row("C escape of the backslash", "\\\\", {92});
    row("C escape of the quotation mark", "\\\"", {34});
    row("escape \\u010D", "\\u010D", {232});
    row("escape \\U0000010D", "\\U0000010D", {232});
    row("decimal entity", "&#269;", {232});
    row("hexadecimal entity", "&#x10D;", {232});
    row("named entity", "&ccaron;", {232});
    // Entity names keep their case, unlike the words of a name: this one is 200, not 232.
    row("named entity, capital", "&Ccaron;", {200});
    row("named entity without ';'", "&lt", {60});
    row("euro in UTF-8", "E2 82 AC", {128});
    row("euro \\u20AC", "\\u20AC", {128});
    // Numbers in every base the program shows.
    row("41: ')' decimal, 'A' hexadecimal", "41", {41, 65});
    row("20: only hexadecimal, space", "20", {32});
    // Read as hexadecimal it would be 256, just above the last code.
    row("100: decimal 'd' (binary 4 is below 32)", "100", {100});
    row("256: no code", "256", {});
    // Garblings.
    row("garbled 'è' (Windows-1252)", "è", {232});
    // In Windows-1250 Ä is 0xC4 and Ť is 0x8D, the two UTF-8 bytes of č.
    row("garbled 'ÄŤ' (UTF-8 as Windows-1250)", "ÄŤ", {232});
    row("garbled 'Å¾' (UTF-8 as Windows-1252)", "Å¾", {158});
    // Nothing.
    row("no match", "xyzzy", {});
    row("empty", "", {});
    row("blanks only", "   ", {});
    // U+00E8 is è, which the page lacks. The number after U+ must not be mistaken for the code
    // 0xE8, which is č.
    row("code point outside the page", "U+00E8", {});
    row("undefined code 129", "129", {});
    row("one escaped byte is a code: \\xC4", "\\xC4", {196});
    // Two escaped bytes have to be UTF-8 together. Here a lead byte follows a lead byte, so there
    // is no fallback to the code 196.
    row("malformed UTF-8", "\\xC4\\xC4", {});
}

void TestCharacters::search()
{
    QFETCH(QString, query);
    QFETCH(QList<int>, codes);

    QCOMPARE(Codes(Characters::Search(query.toStdString())), codes);
}

void TestCharacters::notations_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<QStringList>("texts");

    // The texts stand in the order of the labels that the test compares, from the decimal number
    // to DOS 852.
    const auto row = [](const char* name, int code, QStringList texts) {
        QTest::newRow(name) << code << texts;
    };
    row("232 č", 232,
        {u"232"_s, u"11101000"_s, u"E8"_s, u"U+010D"_s, u"C4 8D"_s, u"010D"_s, u"\\u010D"_s,
         u"&ccaron;"_s, u"&#x10D;"_s, u"%C4%8D"_s, u"232 (E8)"_s, u"159 (9F)"_s});
    // Binary is written without leading zeros, and with no named entity expected the HTML notation
    // is the decimal one.
    row("65 A", 65,
        {u"65"_s, u"1000001"_s, u"41"_s, u"U+0041"_s, u"41"_s, u"0041"_s, u"A"_s, u"&#65;"_s,
         u"&#x41;"_s, u"A"_s, u"65 (41)"_s, u"65 (41)"_s});
    row("32 space", 32,
        {u"32"_s, u"100000"_s, u"20"_s, u"U+0020"_s, u"20"_s, u"0020"_s, u"\\x20"_s, u"&#32;"_s,
         u"&#x20;"_s, u"%20"_s, u"32 (20)"_s, u"32 (20)"_s});
    row("92 backslash", 92,
        {u"92"_s, u"1011100"_s, u"5C"_s, u"U+005C"_s, u"5C"_s, u"005C"_s, u"\\\\"_s, u"&bsol;"_s,
         u"&#x5C;"_s, u"%5C"_s, u"92 (5C)"_s, u"92 (5C)"_s});
    row("126 tilde, unreserved in a URL", 126,
        {u"126"_s, u"1111110"_s, u"7E"_s, u"U+007E"_s, u"7E"_s, u"007E"_s, u"~"_s, u"&#126;"_s,
         u"&#x7E;"_s, u"~"_s, u"126 (7E)"_s, u"126 (7E)"_s});
    // "nema" stands for a page that does not have the character, so that the list still has twelve
    // entries.
    row("128 euro, in neither other page", 128,
        {u"128"_s, u"10000000"_s, u"80"_s, u"U+20AC"_s, u"E2 82 AC"_s, u"20AC"_s, u"\\u20AC"_s,
         u"&euro;"_s, u"&#x20AC;"_s, u"%E2%82%AC"_s, u"nema"_s, u"nema"_s});
    row("160 no-break space", 160,
        {u"160"_s, u"10100000"_s, u"A0"_s, u"U+00A0"_s, u"C2 A0"_s, u"00A0"_s, u"\\u00A0"_s,
         u"&nbsp;"_s, u"&#xA0;"_s, u"%C2%A0"_s, u"160 (A0)"_s, u"255 (FF)"_s});
    row("163 Ł", 163,
        {u"163"_s, u"10100011"_s, u"A3"_s, u"U+0141"_s, u"C5 81"_s, u"0141"_s, u"\\u0141"_s,
         u"&Lstrok;"_s, u"&#x141;"_s, u"%C5%81"_s, u"163 (A3)"_s, u"157 (9D)"_s});
    // Without a character only the decimal, binary and hexadecimal numbers remain.
    row("129 undefined: the code alone", 129, {u"129"_s, u"10000001"_s, u"81"_s});
    row("31 below the table: nothing", 31, {});
}

void TestCharacters::notations()
{
    QFETCH(int, code);
    QFETCH(QStringList, texts);

    QStringList written;
    QStringList labels;
    for (const Characters::NotationText& notation : Characters::Notations(code)) {
        written << Text(notation.text);
        labels << Text(Characters::Label(notation.notation));
    }
    QCOMPARE(written, texts);
    // The labels are compared only for the full list. The rows for 129 and 31 are shorter and
    // check their texts alone.
    if (texts.size() == 12) {
        QCOMPARE(labels, (QStringList{u"Broj"_s, u"Binarni zapis"_s, u"Kraći zapis"_s, u"Unicode"_s,
                                      u"UTF-8"_s, u"UTF-16"_s, u"C, C++, Java"_s, u"HTML"_s,
                                      u"XML"_s, u"URL"_s, u"ISO-8859-2"_s, u"DOS 852"_s}));
    }
}

void TestCharacters::garblings_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QList<int>>("codes");
    // Runs parallel to the codes: the kind at an index belongs to the code at that index. A code
    // is repeated where two garblings lead to the same text.
    QTest::addColumn<QList<int>>("kinds");

    const auto row = [](const char* name, const char* text, QList<int> codes,
                        QList<Garbling> kinds) {
        // Plain numbers let the kinds share the column type QList<int> with the codes.
        QList<int> numbers;
        for (const Garbling kind : kinds)
            numbers << static_cast<int>(kind);
        QTest::newRow(name) << QString::fromUtf8(text) << codes << numbers;
    };
    // 0xE8 is č in Windows-1250 but è in both Windows-1252 and ISO-8859-1, hence two answers for
    // one code.
    row("č as Windows-1252 and ISO-8859-1", "è", {232, 232},
        {Garbling::Cp1250AsCp1252, Garbling::Cp1250AsLatin1});
    row("Ś (0x8C) as Windows-1252", "Œ", {140}, {Garbling::Cp1250AsCp1252});
    row("Ś (0x8C) as ISO-8859-1, a C1 control", "\u008C", {140}, {Garbling::Cp1250AsLatin1});
    row("č from UTF-8 as Windows-1250", "ÄŤ", {232}, {Garbling::Utf8AsCp1250});
    // Windows-1252 assigns nothing to 0x8D, so only ISO-8859-1 yields this text.
    row("č from UTF-8 as ISO-8859-1", "Ä\u008D", {232}, {Garbling::Utf8AsLatin1});
    // Both bytes, 0xC5 and 0xBE, mean the same in Windows-1252 and ISO-8859-1.
    row("ž from UTF-8 as Windows-1252 and ISO-8859-1", "Å¾", {158, 158},
        {Garbling::Utf8AsCp1252, Garbling::Utf8AsLatin1});
    row("ž from UTF-8 as Windows-1250", "Ĺľ", {158}, {Garbling::Utf8AsCp1250});
    row("euro from UTF-8 as Windows-1250 and Windows-1252", "â‚¬", {128, 128},
        {Garbling::Utf8AsCp1250, Garbling::Utf8AsCp1252});
    row("blanks around", " è\n", {232, 232}, {Garbling::Cp1250AsCp1252, Garbling::Cp1250AsLatin1});
    row("a character as it is", "č", {}, {});
    // Š is 0x8A in both Windows pages. A reading that leaves the character unchanged is not
    // reported.
    row("Š is the same in Windows-1252", "Š", {}, {});
    // Ä is 0xC4, a UTF-8 lead byte whose second byte is absent.
    row("half of a garbling", "Ä", {}, {});
}

void TestCharacters::garblings()
{
    QFETCH(QString, text);
    QFETCH(QList<int>, codes);
    QFETCH(QList<int>, kinds);

    const std::string query = text.toStdString();
    QList<int> foundCodes;
    QList<int> foundKinds;
    // Each answer is also garbled again and must give back the query without its surrounding
    // blanks; the row " è\n" depends on that trimming.
    for (const Characters::GarbledCharacter& garbled : Characters::Garblings(query)) {
        foundCodes << garbled.code;
        foundKinds << static_cast<int>(garbled.garbling);
        // The way back: the character so garbled shows as the text.
        QCOMPARE(Characters::GarbledText(garbled.code, garbled.garbling),
                 std::optional(Characters::TrimmedQuery(query)));
    }
    QCOMPARE(foundCodes, codes);
    QCOMPARE(foundKinds, kinds);
}

// Each description names first the encoding that the text was in, then the one it was read as.
void TestCharacters::garblingDescriptions()
{
    QCOMPARE(Text(Characters::Description(Garbling::Cp1250AsCp1252)),
             u"tekst u kodnoj stranici Windows-1250 pročitan kao Windows-1252"_s);
    QCOMPARE(Text(Characters::Description(Garbling::Cp1250AsLatin1)),
             u"tekst u kodnoj stranici Windows-1250 pročitan kao ISO-8859-1"_s);
    QCOMPARE(Text(Characters::Description(Garbling::Utf8AsCp1250)),
             u"UTF-8 pročitan kao Windows-1250"_s);
    QCOMPARE(Text(Characters::Description(Garbling::Utf8AsCp1252)),
             u"UTF-8 pročitan kao Windows-1252"_s);
    QCOMPARE(Text(Characters::Description(Garbling::Utf8AsLatin1)),
             u"UTF-8 pročitan kao ISO-8859-1"_s);
}

// No application object is created, which suffices here because the tests use only Qt's strings
// and lists.
QTEST_APPLESS_MAIN(TestCharacters)
#include "tst_characters.moc"
