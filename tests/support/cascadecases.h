/*
 * A table of expected results for the cascade that Enter starts, and a lookup into it by name.
 * CascadeCases builds the list on its first call and hands out the same one from then on, so a
 * suite can loop over all of it, while CascadeCaseNamed picks a single row for a test that needs
 * just that one. The expected boxes and failures are plain text, to be compared with what the test
 * helpers record.
 */
#pragma once

#include <QString>
#include <QStringList>
#include <limits>
#include <string_view>
#include <vector>

// Enter pressed in one field: what the four fields hold after the cascade, each box shown on
// the way as its kind and the fields as they stood ("range:|1000||"), the binary field's font
// size, and the failure that ends the cascade, if any. The logic's suite runs every case on
// fields in memory whose other fields hold leftovers; the main window's suite types some of
// them and presses Enter's keys.
struct CascadeCase {
    // The key that CascadeCaseNamed looks for, so it must be unique: of two equal names only the
    // first would be found.
    const char* name;
    // Counted from 1, as in Text1 to Text4, so this field's own text is at index field - 1 of
    // after.
    int field;
    QString typed;
    // Text1 to Text4 in order. The typed field need not keep its text: 1000 typed in Text2 ends
    // with Text2 empty and 1111101000 in Text3.
    QStringList after;
    // In the order shown. This and the members below have defaults, so a row may stop early, but
    // one that names a failure must write out the boxes and the font size before it.
    QStringList boxes = {};
    float fontSize = 15.75f;
    // A reason's name as FailureOf spells it; empty, as there, when nothing is raised.
    QString failure = {};
};

inline const std::vector<CascadeCase>& CascadeCases()
{
    // Built once and kept until the program ends, so references to its rows stay valid. The lambda
    // also keeps the string literal operators out of the files that include this header.
    static const std::vector<CascadeCase> cases = [] {
        using namespace Qt::StringLiterals;
        // 31 ones are 2147483647, the largest 32-bit signed integer; 32 ones are 4294967295,
        // beyond it. 400 nines are beyond the largest double, which has 309 digits.
        const QString ones31(31, u'1'), ones32(32, u'1'), nines400(400, u'9');
        // Qt writes the largest double out exactly: 309 digits.
        const QString beyondLargest =
            QString::number(std::numeric_limits<double>::max(), 'f', 0).chopped(8) +
            QString(8, u'9');
        // Both are 255 characters long but small in value, 1 and hexadecimal a (10), so it is the
        // length and not the number that makes them fail.
        const QString long3 = QString(254, u'0') + u'1', long4 = QString(254, u'0') + u'a';
        // Grouped by the field typed in. 'A' shows a full cascade: code 65, binary 1000001,
        // hexadecimal 41. An empty text in a row's results matters as much as a filled one, since
        // it means that a leftover was cleared.
        return std::vector<CascadeCase>{
            {"Text1 'A'", 1, u"A"_s, {u"A"_s, u"65"_s, u"1000001"_s, u"41"_s}, {}, 16},
            {"Text1 'AB'", 1, u"AB"_s, {u"AB"_s, u"65"_s, u"1000001"_s, u"41"_s}, {}, 16},
            {"Text1 'č'", 1, u"č"_s, {u"č"_s, u"232"_s, u"11101000"_s, u"E8"_s}, {}, 16},
            {"Text1 control character, one warning",
             1,
             u"\u0007"_s,
             {u"\u0007"_s, {}, u"111"_s, {}},
             {u"range:\u0007|7|111|"_s},
             16},
            {"Text1 empty", 1, {}, {{}, {}, {}, {}}},
            {"Text1 outside the code page",
             1,
             u"\u03A9"_s,
             {u"\u03A9"_s, {}, {}, {}},
             {},
             15.75f,
             u"NotInCodePage"_s},

            {"Text2 '065'", 2, u"065"_s, {u"A"_s, u"065"_s, u"1000001"_s, u"41"_s}, {}, 16},
            {"Text2 '1000'",
             2,
             u"1000"_s,
             {{}, {}, u"1111101000"_s, {}},
             {u"range:|1000||"_s, u"range:|1000|1111101000|"_s},
             16},
            {"Text2 '3000000000'",
             2,
             u"3000000000"_s,
             {{}, {}, {}, {}},
             {u"range:|3000000000||"_s, u"tooBig:|3000000000||"_s, u"range:|3000000000||"_s}},
            {"Text2 '2147483647'",
             2,
             u"2147483647"_s,
             {{}, {}, ones31, {}},
             {u"range:|2147483647||"_s, u"range:|2147483647|"_s + ones31 + u'|'},
             10},
            {"Text2 empty", 2, {}, {{}, {}, {}, {}}},
            {"Text2 400 nines", 2, nines400, {{}, nines400, {}, {}}, {}, 15.75f, u"BeyondDouble"_s},
            {"Text2 the largest double's last eight digits made 9, beyond it",
             2,
             beyondLargest,
             {{}, beyondLargest, {}, {}},
             {},
             15.75f,
             u"BeyondDouble"_s},
            {"Text2 pasted '6 5'",
             2,
             u"6 5"_s,
             {{}, u"6 5"_s, {}, {}},
             {},
             15.75f,
             u"NotANumber"_s},
            {"Text2 pasted '-3000000000'",
             2,
             u"-3000000000"_s,
             {{}, u"-3000000000"_s, {}, {}},
             {u"range:|-3000000000||"_s},
             16,
             u"BeyondInteger"_s},

            {"Text3 '1000001'", 3, u"1000001"_s, {u"A"_s, u"65"_s, u"1000001"_s, u"41"_s}},
            {"Text3 '0'", 3, u"0"_s, {{}, {}, u"0"_s, {}}, {u"range:|0|0|"_s, u"range:|0|0|"_s}},
            {"Text3 empty", 3, {}, {{}, {}, {}, {}}},
            {"Text3 32 ones", 3, ones32, {{}, {}, ones32, {}}, {}, 15.75f, u"BeyondInteger"_s},
            {"Text3 255 characters",
             3,
             long3,
             {{}, {}, long3, {}},
             {},
             15.75f,
             u"CounterOverflow"_s},

            {"Text4 '4a'", 4, u"4a"_s, {u"J"_s, u"74"_s, u"1001010"_s, u"4a"_s}, {}, 16},
            {"Text4 '1F'",
             4,
             u"1F"_s,
             {{}, u"31"_s, u"11111"_s, u"1F"_s},
             {u"range:|31|11111|1F"_s},
             16},
            {"Text4 '7FFFFFFF'",
             4,
             u"7FFFFFFF"_s,
             {{}, u"2147483647"_s, ones31, u"7FFFFFFF"_s},
             {u"range:|2147483647|"_s + ones31 + u"|7FFFFFFF"_s},
             10},
            {"Text4 empty", 4, {}, {{}, {}, {}, {}}},
            {"Text4 '80000000'",
             4,
             u"80000000"_s,
             {{}, {}, {}, u"80000000"_s},
             {},
             15.75f,
             u"BeyondInteger"_s},
            {"Text4 255 characters",
             4,
             long4,
             {{}, {}, {}, long4},
             {},
             15.75f,
             u"CounterOverflow"_s},
        };
    }();
    return cases;
}

// The case of that name.
inline const CascadeCase& CascadeCaseNamed(const char* name)
{
    for (const CascadeCase& c : CascadeCases()) {
        // Compares the characters; two const char pointers would compare as addresses.
        if (std::string_view(c.name) == name)
            return c;
    }
    // Ends the program, so a misspelt name cannot pass unnoticed and no return is needed after it.
    qFatal("no cascade case %s", name);
}
