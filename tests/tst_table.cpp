/*
 * Checks the code table's grid arithmetic, texts and notations, and the choice of a place for the
 * table's window beside the main window. Apart from one test that walks the whole range of codes,
 * each test has a function of the same name ending in _data that fills rows of input and expected
 * output, and Qt Test runs the test once for every row. The expected values are written out by
 * hand rather than computed, so a deliberate change of wording or layout has to be made here as
 * well. The tests share no state, and rows can be added or reordered freely.
 */
#include "codepage1250.h"
#include "codetable.h"
#include "placement.h"

#include <QTest>

using namespace Qt::StringLiterals;
using CodeTable::CopyAs;

namespace {

// The table's texts come as std::string; fromStdString decodes them as UTF-8, so letters such as č
// compare equal to the u"…"_s literals of the expected values.
QString Text(const std::string& text)
{
    return QString::fromStdString(text);
}

} // namespace

// Qt Test finds the tests through the meta-object: each private slot is a test, and one whose name
// ends in _data supplies the rows of the slot it is named after. Renaming one of a pair without
// the other separates the test from its rows.
class TestTable : public QObject {
    Q_OBJECT

private slots:
    void gridPositionAndCode_data();
    void gridPositionAndCode();
    void outsideTheGrid_data();
    void outsideTheGrid();
    void headers_data();
    void headers();
    void fiveCodesAreUndefinedAndHaveFewerNotations();
    void cellTexts_data();
    void cellTexts();
    void details_data();
    void details();
    void copyTexts_data();
    void copyTexts();
    void placement_data();
    void placement();
    void fitsBeside_data();
    void fitsBeside();
};

// The grid starts at code 32 and has 16 columns, so row = (code − 32) / 16 and column = (code −
// 32) % 16. For 232 that is 200 = 12 · 16 + 8, hence row 12, column 8. The rows take the corners,
// the ends of lines and the five undefined codes, which keep their places in the grid like any
// other.
void TestTable::gridPositionAndCode_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("column");

    QTest::newRow("32 space, top left") << 32 << 0 << 0;
    QTest::newRow("47 '/', end of the first row") << 47 << 0 << 15;
    QTest::newRow("48 '0', start of the second row") << 48 << 1 << 0;
    // 127 − 32 = 95 = 5 · 16 + 15. The header of row 5 reads 7_ because the first row's is 2_: row
    // numbers count from 0, headers give the code's high hexadecimal digit.
    QTest::newRow("127 DEL, end of row 7_") << 127 << 5 << 15;
    QTest::newRow("128 euro, start of row 8_") << 128 << 6 << 0;
    QTest::newRow("129 undefined") << 129 << 6 << 1;
    QTest::newRow("131 undefined") << 131 << 6 << 3;
    QTest::newRow("136 undefined") << 136 << 6 << 8;
    QTest::newRow("144 undefined") << 144 << 7 << 0;
    QTest::newRow("152 undefined") << 152 << 7 << 8;
    QTest::newRow("160 no-break space") << 160 << 8 << 0;
    QTest::newRow("173 soft hyphen") << 173 << 8 << 13;
    QTest::newRow("232 'č'") << 232 << 12 << 8;
    QTest::newRow("240 'đ', start of the last row") << 240 << 13 << 0;
    QTest::newRow("255 dot above, bottom right") << 255 << 13 << 15;
}

// Goes both ways, from code to position and back, so that the two functions cannot drift apart.
void TestTable::gridPositionAndCode()
{
    QFETCH(int, code);
    QFETCH(int, row);
    QFETCH(int, column);

    const auto position = CodeTable::PositionOf(code);
    // A failed QVERIFY returns from the test, so the position is not dereferenced below when there
    // is none.
    QVERIFY(position);
    QCOMPARE(position->row, row);
    QCOMPARE(position->column, column);
    // The expected code is wrapped in an optional because QCOMPARE wants both sides of one type;
    // an empty result then fails as a plain mismatch.
    QCOMPARE(CodeTable::CodeAt({row, column}), std::optional<int>(code));
}

// The code and the position in a row are separate bad inputs, not two names of one cell. They lie
// just outside the valid ranges, codes 32 to 255, rows 0 to 13 and columns 0 to 15, and each
// position has only one coordinate wrong.
void TestTable::outsideTheGrid_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("column");

    QTest::newRow("code 31, row -1") << 31 << -1 << 0;
    QTest::newRow("code 256, row 14") << 256 << 14 << 0;
    QTest::newRow("code 0, column -1") << 0 << 0 << -1;
    // Column 16 shows why the column needs a check of its own: 32 + 0 · 16 + 16 = 48 is a valid
    // code, but it belongs to row 1, column 0.
    QTest::newRow("code -1, column 16") << -1 << 0 << 16;
}

void TestTable::outsideTheGrid()
{
    QFETCH(int, code);
    QFETCH(int, row);
    QFETCH(int, column);

    QVERIFY(!CodeTable::PositionOf(code));
    QVERIFY(!CodeTable::CodeAt({row, column}));
    // Decimal is a notation that even the undefined codes have, so an empty result here can only
    // come from the code being outside the grid.
    QVERIFY(!CodeTable::CopyText(code, CopyAs::Decimal));
}

// One section number serves as a row and as a column. For 9, the row starts at 32 + 9 · 16 = 176
// and ends 15 later at 191, with the high digit 9 + 2 = B; the column starts at 32 + 9 = 41 and
// goes on in steps of 16, one code for each of the 14 rows. The ranges are written with an en
// dash, not a hyphen.
void TestTable::headers_data()
{
    QTest::addColumn<int>("section");
    QTest::addColumn<QString>("row");
    QTest::addColumn<QString>("rowRange");
    QTest::addColumn<QString>("column");
    QTest::addColumn<QString>("columnCodes");

    QTest::newRow("first") << 0 << u"2_"_s << u"32–47"_s << u"_0"_s
                           << u"32, 48, 64, 80, 96, 112, 128, 144, 160, 176, 192, 208, 224, 240"_s;
    QTest::newRow("tenth") << 9 << u"B_"_s << u"176–191"_s << u"_9"_s
                           << u"41, 57, 73, 89, 105, 121, 137, 153, 169, 185, 201, 217, 233, 249"_s;
    // 13 is the greatest number that is both a row and a column; columns 14 and 15 have no row to
    // share a line with.
    QTest::newRow("last row, column 13") << 13 << u"F_"_s << u"240–255"_s << u"_D"_s
                                         << u"45, 61, 77, 93, 109, 125, 141, 157, 173, 189, 205, "
                                            u"221, 237, 253"_s;
}

void TestTable::headers()
{
    QFETCH(int, section);
    QFETCH(QString, row);
    QFETCH(QString, rowRange);
    QFETCH(QString, column);
    QFETCH(QString, columnCodes);

    QCOMPARE(Text(CodeTable::RowHeader(section)), row);
    QCOMPARE(Text(CodeTable::RowRange(section)), rowRange);
    QCOMPARE(Text(CodeTable::ColumnHeader(section)), column);
    QCOMPARE(Text(CodeTable::ColumnCodes(section)), columnCodes);
}

// Has no rows of its own: it walks every code from firstCode to lastCode, both included, so a
// sixth undefined code or a missing one is noticed wherever it is.
void TestTable::fiveCodesAreUndefinedAndHaveFewerNotations()
{
    QList<int> undefined;
    for (int code = CodeTable::firstCode; code <= CodeTable::lastCode; ++code) {
        if (CodeTable::IsUndefined(code))
            undefined << code;
    }
    // The loop goes upwards, so the list is in ascending order and can be compared as it is. The
    // extra parentheses keep the commas in the braces from splitting the macro's arguments.
    QCOMPARE(undefined, (QList<int>{129, 131, 136, 144, 152}));
    // The details panel makes as many lines as the space has notations: every defined code
    // has as many, the undefined ones fewer.
    const std::size_t all = CodeTable::Notations(CodeTable::firstCode).size();
    for (int code = CodeTable::firstCode; code <= CodeTable::lastCode; ++code) {
        const std::size_t lines = CodeTable::Notations(code).size();
        QVERIFY2(CodeTable::IsUndefined(code) ? lines < all : lines == all,
                 qPrintable(QString::number(code)));
    }
}

// A mark is an abbreviation such as SP or NBSP shown in place of a character that cannot be seen.
// The undefined codes have an empty text and no mark, which is how the test tells them from both
// other kinds of cell.
void TestTable::cellTexts_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<bool>("mark");
    QTest::addColumn<QString>("name");
    // The cell's name for screen readers: the name above and the Croatian name, where that
    // says more.
    QTest::addColumn<QString>("cellName");

    QTest::newRow("32 space") << 32 << u"SP"_s << true << u"razmak, 32"_s << u"razmak, 32"_s;
    QTest::newRow("65 'A'") << 65 << u"A"_s << false << u"A, 65"_s << u"A, 65, veliko slovo A"_s;
    // The cell's name adds to the shorter one only where there is more to say: DEL gains its
    // Croatian name, while the space, already called razmak, gets the same text twice.
    QTest::newRow("127 DEL") << 127 << u"DEL"_s << true << u"kontrolni znak, 127"_s
                             << u"kontrolni znak, 127, znak za brisanje"_s;
    QTest::newRow("128 euro") << 128 << u"€"_s << false << u"€, 128"_s << u"€, 128, euro"_s;
    QTest::newRow("129 undefined")
        << 129 << QString() << false << u"nedefiniran, 129"_s << u"nedefiniran, 129"_s;
    QTest::newRow("152 undefined")
        << 152 << QString() << false << u"nedefiniran, 152"_s << u"nedefiniran, 152"_s;
    QTest::newRow("160 no-break space")
        << 160 << u"NBSP"_s << true << u"tvrdi razmak, 160"_s << u"tvrdi razmak, 160"_s;
    QTest::newRow("173 soft hyphen")
        << 173 << u"SHY"_s << true << u"meka crtica, 173"_s << u"meka crtica, 173"_s;
    QTest::newRow("232 'č'") << 232 << u"č"_s << false << u"č, 232"_s
                             << u"č, 232, malo slovo c s kvačicom"_s;
    QTest::newRow("255 dot above")
        << 255 << u"˙"_s << false << u"˙, 255"_s << u"˙, 255, točka iznad"_s;
}

// Besides the texts, compares the character shown with the code page's own conversion. Marks are
// left out of that because their text is not the character, and undefined codes because an empty
// string has no front() to take.
void TestTable::cellTexts()
{
    QFETCH(int, code);
    QFETCH(QString, shown);
    QFETCH(bool, mark);
    QFETCH(QString, name);
    QFETCH(QString, cellName);

    QCOMPARE(Text(CodeTable::CellText(code)), shown);
    QCOMPARE(CodeTable::IsMark(code), mark);
    QCOMPARE(Text(CodeTable::AccessibleName(code)), name);
    QCOMPARE(Text(CodeTable::CellName(code)), cellName);
    // A cell that shows its character shows the code page's own.
    if (!mark && !shown.isEmpty())
        QCOMPARE(shown.toUcs4().front(), uint(CodePointOf1250(static_cast<unsigned char>(code))));
}

// The expected line is the notations, followed by a sentence on Alt codes where the system's code
// pages are given and allow one. Binary and hexadecimal carry no leading zeros beyond what the
// number needs: 32 is 100000, not 00100000.
void TestTable::details_data()
{
    QTest::addColumn<int>("code");
    // The system's ANSI and OEM code pages (Windows), or 0 where there are none.
    QTest::addColumn<int>("ansi");
    QTest::addColumn<int>("oem");
    QTest::addColumn<QString>("details");

    // The part that does not depend on the system, shared by the four rows for 232, so that they
    // differ only in the Alt sentence. U+010D needs two bytes in UTF-8: its upper bits 00100 give
    // C4, its lower six, 001101, give 8D.
    const QString ccaron =
        u"č: Broj 232, Binarni zapis 11101000, Kraći zapis E8, Unicode U+010D, UTF-8 C4 8D"_s;
    QTest::newRow("232 'č'") << 232 << 0 << 0 << ccaron;
    // Two ways to type the character: with the leading zero Windows takes the number from the ANSI
    // page, 232 in 1250, and without it from the OEM page, where č is 159 in 852.
    QTest::newRow("232 'č' on Croatian Windows")
        << 232 << 1250 << 852
        << ccaron + u". Na ovom sustavu ovaj znak upisuje Alt+0232 ili Alt+159."_s;
    QTest::newRow("232 'č' on English Windows")
        << 232 << 1252 << 437
        << ccaron + u". Na ovom sustavu ovaj znak ne upisuje nijedan Alt kod."_s;
    // With code page 932, a double-byte one, the line must stay as it is without any code pages:
    // not even the sentence that no Alt code types the character.
    QTest::newRow("232 'č' on Japanese Windows: nothing told") << 232 << 932 << 932 << ccaron;
    QTest::newRow("32 space") << 32 << 0 << 0
                              << u"razmak: Broj 32, Binarni zapis 100000, Kraći zapis 20, Unicode "
                                 u"U+0020, UTF-8 20"_s;
    // 1252 has the euro at 128 as 1250 does, but 437 has no euro at all, so only the code with the
    // leading zero is named.
    QTest::newRow("128 euro on English Windows")
        << 128 << 1252 << 437
        << u"€: Broj 128, Binarni zapis 10000000, Kraći zapis 80, Unicode U+20AC, UTF-8 E2 82 AC. "
           u"Na ovom sustavu ovaj znak upisuje Alt+0128."_s;
    // An undefined code has no character to type, so the closing sentence speaks of the code page
    // and the Alt codes are left out even though the system's pages are given.
    QTest::newRow("129 undefined, on Windows too")
        << 129 << 1250 << 852
        << u"nedefiniran: Broj 129, Binarni zapis 10000001, Kraći zapis 81. Kodna stranica "
           u"Windows-1250 ne definira ovaj kod."_s;
    QTest::newRow("173 soft hyphen") << 173 << 0 << 0
                                     << u"meka crtica: Broj 173, Binarni zapis 10101101, Kraći "
                                        u"zapis AD, Unicode U+00AD, UTF-8 C2 AD"_s;
}

void TestTable::details()
{
    QFETCH(int, code);
    QFETCH(int, ansi);
    QFETCH(int, oem);
    QFETCH(QString, details);

    // A zero ANSI page stands for a system without code pages; the OEM column is then not looked
    // at.
    const auto pages = ansi ? std::optional<CodePages>({ansi, oem}) : std::nullopt;
    QCOMPARE(Text(CodeTable::Details(code, pages)), details);
    // A cell's description for screen readers is the rest of the line after its character and
    // code, which its name says.
    const QString number = u"Broj "_s + QString::number(code) + u", "_s;
    // Cuts the expected description out of the full line: for 232 it starts after "Broj 232, ", at
    // "Binarni zapis", and runs to the end, so the sentence on Alt codes or on the undefined code
    // belongs to it too.
    QCOMPARE(Text(CodeTable::CellDescription(code, pages)),
             details.mid(details.indexOf(number) + number.size()));
}

// The kind of copy goes through the table as an int and is cast back in the test. The column none
// tells a code that has no such text from one whose text would be empty.
void TestTable::copyTexts_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<int>("what");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("none");

    // Adds a row that expects a text; the two rows that expect none are written out below with the
    // last column true.
    const auto row = [](const char* name, int code, CopyAs what, const QString& text) {
        QTest::newRow(name) << code << int(what) << text << false;
    };
    row("232 character", 232, CopyAs::Character, u"č"_s);
    row("232 decimal", 232, CopyAs::Decimal, u"232"_s);
    row("232 binary", 232, CopyAs::Binary, u"11101000"_s);
    row("232 hexadecimal", 232, CopyAs::Hexadecimal, u"E8"_s);
    row("232 code point", 232, CopyAs::CodePoint, u"U+010D"_s);
    row("32 character", 32, CopyAs::Character, u" "_s);
    row("32 binary", 32, CopyAs::Binary, u"100000"_s);
    // What is copied is the character itself, not the mark NBSP that its cell shows. It is written
    // as an escape because it would look like a plain space in the source, as the soft hyphen
    // below would hardly be seen.
    row("160 character", 160, CopyAs::Character, u"\u00A0"_s);
    row("173 character", 173, CopyAs::Character, u"\u00AD"_s);
    row("128 code point", 128, CopyAs::CodePoint, u"U+20AC"_s);
    row("255 hexadecimal", 255, CopyAs::Hexadecimal, u"FF"_s);
    row("129 decimal", 129, CopyAs::Decimal, u"129"_s);
    row("129 hexadecimal", 129, CopyAs::Hexadecimal, u"81"_s);
    // An undefined code is still a number, so decimal and hexadecimal work for 129 as above, but
    // there is no character and no code point to copy.
    QTest::newRow("129 character: none") << 129 << int(CopyAs::Character) << QString() << true;
    QTest::newRow("129 code point: none") << 129 << int(CopyAs::CodePoint) << QString() << true;
}

void TestTable::copyTexts()
{
    QFETCH(int, code);
    QFETCH(int, what);
    QFETCH(QString, text);
    QFETCH(bool, none);

    const auto copied = CodeTable::CopyText(code, static_cast<CopyAs>(what));
    // Ends the test on a mismatch, so the text is read below only where one is both expected and
    // there.
    QCOMPARE(!copied, none);
    if (copied)
        QCOMPARE(Text(*copied), text);
}

// The rows follow the order of choice: right of the main window, left, below, each moved along the
// edge as needed to stay in the work area; then, where no side has room, the place that covers the
// least of the fields.
void TestTable::placement_data()
{
    QTest::addColumn<QRect>("workArea");
    QTest::addColumn<QRect>("mainFrame");
    QTest::addColumn<QSize>("frame");
    QTest::addColumn<QRect>("expected");
    QTest::addColumn<bool>("fieldsClear");

    // The main window's frame 403 × 250, its fields 30 px below its top, 340 × 33 px; the
    // table's frame 660 × 690.
    const QSize main(403, 250), table(660, 690);
    const QRect hd(0, 0, 1920, 1040), laptop(0, 0, 1366, 728), small(0, 0, 1024, 728);
    // Right of the main window is x = 758 + 403 = 1161, and 1161 + 660 = 1821 still fits in 1920.
    // Level with it the table would end at 395 + 690 = 1085, so it moves up to 1040 − 690 = 350.
    QTest::newRow("HD, main window centred: right")
        << hd << QRect({758, 395}, main) << table << QRect({1161, 350}, table) << true;
    QTest::newRow("HD, main window at the left edge: right, level with it")
        << hd << QRect({0, 100}, main) << table << QRect({403, 100}, table) << true;
    // The right side would start at 1517 + 403 = 1920, where the work area ends, so the table goes
    // left, to 1517 − 660 = 857.
    QTest::newRow("HD, main window at the right edge: left")
        << hd << QRect({1517, 100}, main) << table << QRect({857, 100}, table) << true;
    QTest::newRow("HD, main window at the bottom: right, moved up into the work area")
        << hd << QRect({100, 790}, main) << table << QRect({503, 350}, table) << true;
    QTest::newRow("second screen to the right, work area below a panel")
        << QRect(1920, 32, 1920, 1048) << QRect({2000, 40}, main) << table
        << QRect({2403, 40}, table) << true;
    QTest::newRow("wide table beside a centred window on a narrow screen: below")
        << QRect(0, 0, 1100, 1200) << QRect({348, 100}, main) << table << QRect({348, 350}, table)
        << true;
    // A side with room comes before any place over the main window, even one that leaves the
    // fields clear.
    QTest::newRow("1040 × 1100, main window at the left edge: below, not over its frame")
        << QRect(0, 0, 1040, 1100) << QRect({0, 100}, main) << table << QRect({0, 350}, table)
        << true;
    // Two places inside the work area leave the fields clear: the first of right, left, below.
    QTest::newRow("1040 × 1000, at the left edge: no side fits, right and below tie: right")
        << QRect(0, 0, 1040, 1000) << QRect({0, 100}, main) << table << QRect({380, 100}, table)
        << true;
    // Below would end at 350 + 690 = 1040, so the table moves up to 1000 − 690 = 310. The fields
    // end at 100 + 120 + 33 = 253 and stay clear, while a place pushed in from the right or left
    // would cover part of them.
    QTest::newRow("no side fits: below, moved up over the main window's foot, fields clear")
        << QRect(0, 0, 1100, 1000) << QRect({348, 100}, main) << table << QRect({348, 310}, table)
        << true;
    // Where every place in the work area covers the fields, the least of them is covered.
    QTest::newRow("1366 × 728, centred: at the right edge, over the fields' right end")
        << laptop << QRect({481, 239}, main) << table << QRect({706, 38}, table) << false;
    // The fields span x from 341 to 681. At the right edge the table starts at 1024 − 660 = 364
    // and covers 317 px of them; at the left edge it would end at 660 and cover 319, and below, at
    // x = 310, all 340. The right edge wins by only 2 px, so small changes to these sizes can turn
    // the result.
    QTest::newRow("1024 × 728, centred: at the right edge, over the fields' right end")
        << small << QRect({310, 239}, main) << table << QRect({364, 38}, table) << false;
    QTest::newRow("table larger than the work area: its top-left corner")
        << QRect(0, 0, 640, 480) << QRect({100, 100}, main) << table << QRect({0, 0}, table)
        << false;
}

void TestTable::placement()
{
    QFETCH(QRect, workArea);
    QFETCH(QRect, mainFrame);
    QFETCH(QSize, frame);
    QFETCH(QRect, expected);
    QFETCH(bool, fieldsClear);

    const QRect fields(mainFrame.topLeft() + QPoint(31, 120), QSize(340, 33));
    const QRect placed = PlaceBeside(mainFrame, fields, frame, workArea);
    QCOMPARE(placed, expected);
    // The width alone decides whether the frame can be contained: in these rows the only work area
    // too low for the table is also too narrow for it.
    QCOMPARE(workArea.contains(placed), frame.width() <= workArea.width());
    QCOMPARE(!placed.intersects(fields), fieldsClear);
}

// The column size is an index into frames, not a size in pixels: even indexes have the details
// beside the grid, odd ones below it. A frame that fits beside the main window where it stands
// comes first; failing that the main window is moved sideways to make room, and only then is the
// smallest frame laid over it.
void TestTable::fitsBeside_data()
{
    QTest::addColumn<QRect>("workArea");
    QTest::addColumn<QPoint>("mainAt");
    QTest::addColumn<QList<QSize>>("frames");
    QTest::addColumn<int>("size");
    QTest::addColumn<QRect>("frame");
    QTest::addColumn<QPoint>("mainMovedTo");

    // The main window's frame 401 × 221; the table's frames at its eight sizes, as it has them
    // at 96 dpi, taking turns between its details beside the grid and below it. The expected
    // places are those that laying the table out at every size in turn gave.
    const QList<QSize> table = {{828, 704}, {648, 835}, {795, 647}, {615, 773},
                                {795, 619}, {615, 741}, {795, 591}, {615, 709}};
    // The first frame would need 1160 + 828 = 1988 px on the right and has no room on the left or
    // below either. The second ends at 1160 + 648 = 1808 and moves up to 1080 − 835 = 245, so the
    // main window need not move.
    QTest::newRow("1920 × 1080, centred: the largest with the details below, to the right")
        << QRect(0, 0, 1920, 1080) << QPoint(759, 429) << table << 1 << QRect(1160, 245, 648, 835)
        << QPoint(759, 429);
    QTest::newRow("1920 × 1080, at the left edge: the largest, to the right")
        << QRect(0, 0, 1920, 1080) << QPoint(0, 100) << table << 0 << QRect(401, 100, 828, 704)
        << QPoint(0, 100);
    QTest::newRow("1280 × 1024, at the right edge: the largest, to the left")
        << QRect(0, 0, 1280, 1024) << QPoint(879, 0) << table << 0 << QRect(51, 0, 828, 704)
        << QPoint(879, 0);
    QTest::newRow("second screen below a panel: the largest, to the right")
        << QRect(1920, 32, 1440, 868) << QPoint(2000, 40) << table << 0 << QRect(2401, 40, 828, 704)
        << QPoint(2000, 40);
    // The two frames are centred as a pair: 401 + 828 = 1229, and (1600 − 1229) / 2 gives 185,
    // rounded down. The table follows at 185 + 401 = 586. The main window moves only sideways; its
    // y stays 339.
    QTest::newRow("1600 × 900, centred: no side has room, the largest side by side")
        << QRect(0, 0, 1600, 900) << QPoint(599, 339) << table << 0 << QRect(586, 196, 828, 704)
        << QPoint(185, 339);
    QTest::newRow("1920 × 680, at the left edge: the second size beside, the first too high")
        << QRect(0, 0, 1920, 680) << QPoint(0, 100) << table << 2 << QRect(401, 33, 795, 647)
        << QPoint(0, 100);
    QTest::newRow("1200 × 1200, centred: side by side, the largest with the details below")
        << QRect(0, 0, 1200, 1200) << QPoint(399, 489) << table << 1 << QRect(476, 365, 648, 835)
        << QPoint(75, 489);
    QTest::newRow("1366 × 768, centred: the largest side by side")
        << QRect(0, 0, 1366, 768) << QPoint(482, 273) << table << 0 << QRect(469, 64, 828, 704)
        << QPoint(68, 273);
    QTest::newRow("1280 × 1024, centred: the largest side by side")
        << QRect(0, 0, 1280, 1024) << QPoint(439, 401) << table << 0 << QRect(426, 320, 828, 704)
        << QPoint(25, 401);
    // Side by side only the narrow frames are possible, 401 + 615 = 1016 of 1024 px. Index 3 is
    // 773 high, over the 768 there are, so index 5 is the first to fit, with (1024 − 1016) / 2 = 4
    // px to the left.
    QTest::newRow("1024 × 768, centred: the third size with the details below, side by side")
        << QRect(0, 0, 1024, 768) << QPoint(311, 273) << table << 5 << QRect(405, 27, 615, 741)
        << QPoint(4, 273);
    // Even the smallest frame, 709 high, exceeds the work area, so it starts at the top, and its x
    // is 800 − 615 = 185. The main window stays where it was, since moving it would gain nothing.
    QTest::newRow("800 × 600, centred: none fits, the smallest over the least of the fields")
        << QRect(0, 0, 800, 600) << QPoint(199, 189) << table << 7 << QRect(185, 0, 615, 709)
        << QPoint(199, 189);
    QTest::newRow("640 × 480, centred: the smallest at the right edge")
        << QRect(0, 0, 640, 480) << QPoint(119, 129) << table << 7 << QRect(25, 0, 615, 709)
        << QPoint(119, 129);
    // The first size that fits is in the second arrangement, though the first has one later.
    QTest::newRow("wide frames fit from the fifth size, narrow ones from the fourth")
        << QRect(0, 0, 1121, 800) << QPoint(0, 0)
        << QList<QSize>{{900, 650}, {500, 900}, {850, 650}, {450, 700}, {700, 650}, {400, 650}} << 3
        << QRect(401, 0, 450, 700) << QPoint(0, 0);
    // The wide frames need at least 401 + 860 = 1261 px. Index 1 needs 901, which leaves (1000 −
    // 901) / 2 = 49 on the left, rounded down.
    QTest::newRow("side by side: the wide frames never, the narrow ones from the second size")
        << QRect(0, 0, 1000, 600) << QPoint(300, 190)
        << QList<QSize>{{900, 500}, {500, 500}, {880, 480}, {480, 480}, {860, 460}, {460, 460}} << 1
        << QRect(450, 100, 500, 500) << QPoint(49, 190);
}

void TestTable::fitsBeside()
{
    QFETCH(QRect, workArea);
    QFETCH(QPoint, mainAt);
    QFETCH(QList<QSize>, frames);
    QFETCH(int, size);
    QFETCH(QRect, frame);
    QFETCH(QPoint, mainMovedTo);

    const QRect mainFrame(mainAt, QSize(401, 221));
    const QRect fields(mainAt + QPoint(31, 120), QSize(340, 33));
    const auto sizes = int(frames.size());
    // The same place whether the least frames are unknown, the frames themselves or less;
    // with them, fewer frames are asked for.
    qsizetype askedWithout = 0;
    // The pass without least frames has to come first: it sets the count that the other two are
    // measured against.
    for (const qreal least : {0.0, 1.0, 0.9}) {
        QList<int> asked;
        // Notes each index asked for. value() gives a default QSize for an index out of range
        // instead of asserting, so a wrong index reaches the check below and is reported by its
        // number.
        const auto frameAt = [&](int at) {
            asked.append(at);
            return frames.value(at);
        };
        // Left empty, it tells FitBeside that the least frames are unknown. Otherwise it gives a
        // frame no larger than the real one: at 0.9, 828 × 704 becomes 745 × 634.
        std::function<QSize(int)> frameAtLeast;
        if (least > 0)
            frameAtLeast = [&](int at) { return frames.value(at) * least; };
        // The 2 is the number of arrangements that take turns in the list, while sizes counts the
        // entries of both together.
        const Placement placed =
            FitBeside(mainFrame, fields, sizes, 2, frameAt, workArea, frameAtLeast);
        QCOMPARE(placed.size, size);
        QCOMPARE(placed.frame, frame);
        QCOMPARE(placed.mainFrameAt, mainMovedTo);
        for (const int at : asked)
            QVERIFY2(at >= 0 && at < sizes, qPrintable(QString::number(at)));
        if (least == 0)
            askedWithout = asked.size();
        // In the first pass this compares the count with itself; in the others it holds that
        // knowing the least frames does not make FitBeside ask for more real ones.
        QVERIFY(asked.size() <= askedWithout);
    }
}

// No application object is created: the tests work on plain values such as strings and rectangles
// and need neither an event loop nor a display.
QTEST_APPLESS_MAIN(TestTable)
#include "tst_table.moc"
