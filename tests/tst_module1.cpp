/*
 * Checks the number routines IntPower, Bin2Dec, Hex2Dec, Dec2Bin and Dec2Hex in two ways. Tables
 * pin the limits and the odd inputs, naming the expected failure or leaving it empty; on a failure
 * row the expected value is a filler that is not compared. Then a spread of values is run against
 * std::to_chars and std::from_chars as an independent reference, including the way back from text
 * to number.
 */
#include "coercions.h"
#include "module1.h"
#include "testsupport.h"

#include <QTest>
#include <charconv>
#include <cstdint>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

// The reference for Dec2Bin and Dec2Hex: std::to_chars writes small letters, so they are raised to
// capitals. A negative value becomes a minus sign and its magnitude, as in -255 giving -FF.
std::string ToChars(std::int32_t value, int base)
{
    // The longest text is -2147483648 in base 2, a sign and 32 digits, so 33 characters fit with
    // room to spare. std::to_chars adds no terminator; the end comes from result.ptr.
    char buffer[40];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, base);
    std::string text(buffer, result.ptr);
    for (char& c : text)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

// Every bit length from 1 to 31: its powers of two and their neighbours, and some values
// in between.
std::vector<std::int32_t> SpreadOfValues()
{
    std::vector<std::int32_t> values = {0, 1, 2, 3, 65, 171, 255, 256, 1234567, 2147483647};
    for (int bits = 1; bits <= 31; ++bits) {
        // Held in 64 bits because for 31 bits power is 2^30, and 2 * power would overflow a 32-bit
        // integer before the 1 is taken off.
        const std::int64_t power = std::int64_t{1} << (bits - 1);
        // For 4 bits, power is 8 and the values are 7, 8, 9, 10 and 15. Repeats between
        // neighbouring lengths are kept; they only cost time.
        for (std::int64_t v : {power - 1, power, power + 1, power + power / 3, 2 * power - 1})
            if (v >= 0 && v <= 2147483647)
                values.push_back(static_cast<std::int32_t>(v));
    }
    // No value is negative, which lets the callers negate each one without overflow.
    return values;
}

} // namespace

// Qt Test runs a slot once for each row of the _data slot of the same name; the last two slots
// have none and loop over their values themselves.
class TestModule1 : public QObject {
    Q_OBJECT

private slots:
    void intPower_data();
    void intPower();
    void bin2Dec_data();
    void bin2Dec();
    void hex2Dec_data();
    void hex2Dec();
    void dec2Bin_data();
    void dec2Bin();
    void dec2Hex_data();
    void dec2Hex();
    void radixRoutinesAgreeWithToChars();
    void readersAgreeWithFromChars();
};

void TestModule1::intPower_data()
{
    QTest::addColumn<int>("base");
    QTest::addColumn<int>("exponent");
    QTest::addColumn<int>("expected");
    QTest::addColumn<QString>("failure");

    QTest::newRow("2^26") << 2 << 26 << 67108864 << QString();
    QTest::newRow("2^22") << 2 << 22 << 4194304 << QString();
    QTest::newRow("2^20") << 2 << 20 << 1048576 << QString();
    QTest::newRow("2^1") << 2 << 1 << 2 << QString();
    QTest::newRow("3^2") << 3 << 2 << 9 << QString();
    QTest::newRow("2^30") << 2 << 30 << 1073741824 << QString();
    // The result is the lowest 32-bit integer, while the positive 2^31 below is one above the
    // highest. The literal needs LL because 2147483648 alone does not fit an int.
    QTest::newRow("-2^31 fits") << -2 << 31 << int(-2147483648LL) << QString();
    // Exponent 0 returns the base, here 5, and not the mathematical 1; the row holds IntPower to
    // that.
    QTest::newRow("exponent 0 gives the base") << 5 << 0 << 5 << QString();
    QTest::newRow("1^254") << 1 << 254 << 1 << QString();
    QTest::newRow("2^31") << 2 << 31 << 0 << u"BeyondInteger"_s;
    QTest::newRow("65536^2") << 65536 << 2 << 0 << u"BeyondInteger"_s;
    // With base 1 the product stays 1, so only the exponent can cause a failure. 254 works, 255
    // still fits a byte but fails on the counter, and 256 is refused as beyond a byte.
    QTest::newRow("1^255, the counter steps past 255") << 1 << 255 << 0 << u"CounterOverflow"_s;
    QTest::newRow("exponent 256") << 1 << 256 << 0 << u"BeyondByte"_s;
}

void TestModule1::intPower()
{
    QFETCH(int, base);
    QFETCH(int, exponent);
    QFETCH(int, expected);
    QFETCH(QString, failure);

    std::int32_t result = -1;
    // The failure is compared by name, so failing for the wrong reason does not pass.
    QCOMPARE(FailureOf([&] { result = IntPower(base, exponent); }), failure);
    if (failure.isEmpty())
        QCOMPARE(result, expected);
}

void TestModule1::bin2Dec_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("expected");
    QTest::addColumn<QString>("failure");

    QTest::newRow("'1000001'") << u"1000001"_s << 65 << QString();
    QTest::newRow("'0'") << u"0"_s << 0 << QString();
    QTest::newRow("'0000000001'") << u"0000000001"_s << 1 << QString();
    QTest::newRow("empty") << QString() << 0 << QString();
    QTest::newRow("31 ones") << QString(31, u'1') << 2147483647 << QString();
    // 254 characters is the longest text that is read; at 255 the counter overflows and at 300 the
    // length itself no longer fits a byte, even though the digits are nearly all zeros.
    QTest::newRow("254 characters") << QString(253, u'0') + u'1' << 1 << QString();
    // The 1 has weight 2 and the 2 adds its own value: 2 + 2 = 4.
    QTest::newRow("'12', other digits count their value") << u"12"_s << 4 << QString();
    // The x adds nothing but still pushes the 1 one place to the left, so the result is 2 and not
    // 1.
    QTest::newRow("'1x', every character holds a position") << u"1x"_s << 2 << QString();
    QTest::newRow("'1/', the character below '0' counts 0") << u"1/"_s << 2 << QString();
    QTest::newRow("'1:', the character above '9' counts 0") << u"1:"_s << 2 << QString();
    QTest::newRow("'1č0', a letter is one position") << u"1č0"_s << 4 << QString();
    QTest::newRow("'1€', a three-byte character is one position") << u"1€"_s << 2 << QString();
    // The character takes two units in a QString and four bytes in UTF-8, yet it must move the 1
    // by one place only.
    QTest::newRow("'1😀', a four-byte character is one position")
        << u"1\U0001F600"_s << 2 << QString();
    // Two characters after the 1 give it weight 4. Counting the four bytes they take in UTF-8
    // would give 16.
    QTest::newRow("U+0080 and U+07FF, the first and last two-byte leads, one position each")
        << u"1\u0080\u07FF"_s << 4 << QString();
    QTest::newRow("U+0800 and U+FFFD, the first and last three-byte leads, one position each")
        << u"1\u0800\uFFFD"_s << 4 << QString();
    QTest::newRow("U+10000 and U+10FFFD, the first and last four-byte leads, one position each")
        << u"1\U00010000\U0010FFFD"_s << 4 << QString();
    // The 1 would have weight 2^31, one more than the highest 32-bit integer; 31 ones, 2147483647,
    // is the largest that is accepted.
    QTest::newRow("one then 31 zeros") << u'1' + QString(31, u'0') << 0 << u"BeyondInteger"_s;
    QTest::newRow("32 ones") << QString(32, u'1') << 0 << u"BeyondInteger"_s;
    QTest::newRow("255 characters") << QString(254, u'0') + u'1' << 0 << u"CounterOverflow"_s;
    QTest::newRow("300 zeros") << QString(300, u'0') << 0 << u"BeyondByte"_s;
    // These are 510 bytes. The failure is that of 255 characters and not BeyondByte, which shows
    // that the length is counted in characters.
    QTest::newRow("255 two-byte characters") << QString(255, u'č') << 0 << u"CounterOverflow"_s;
}

void TestModule1::bin2Dec()
{
    QFETCH(QString, text);
    QFETCH(int, expected);
    QFETCH(QString, failure);

    std::int32_t result = -1;
    QCOMPARE(FailureOf([&] { result = Bin2Dec(Utf8(text)); }), failure);
    if (failure.isEmpty())
        QCOMPARE(result, expected);
}

void TestModule1::hex2Dec_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("expected");
    QTest::addColumn<QString>("failure");

    QTest::newRow("'41'") << u"41"_s << 65 << QString();
    QTest::newRow("'ff'") << u"ff"_s << 255 << QString();
    QTest::newRow("'FF'") << u"FF"_s << 255 << QString();
    QTest::newRow("'00ff'") << u"00ff"_s << 255 << QString();
    QTest::newRow("'Ab'") << u"Ab"_s << 171 << QString();
    QTest::newRow("'7FFFFFFF'") << u"7FFFFFFF"_s << 2147483647 << QString();
    // An unknown letter counts 0 but holds its place, so the 1 before it is worth 16. The next
    // rows try the codes bordering the letter ranges.
    QTest::newRow("'1G', other letters count 0") << u"1G"_s << 16 << QString();
    QTest::newRow("'1@', the code below 'A' counts 0") << u"1@"_s << 16 << QString();
    QTest::newRow("'1g', the small letter after 'f' counts 0") << u"1g"_s << 16 << QString();
    QTest::newRow("'1`', the code below 'a' counts 0") << u"1`"_s << 16 << QString();
    QTest::newRow("'1€', a three-byte character is one position") << u"1€"_s << 16 << QString();
    QTest::newRow("'1😀', a four-byte character is one position")
        << u"1\U0001F600"_s << 16 << QString();
    QTest::newRow("'1Ω', outside the code page counts 0") << u"1\u03A9"_s << 16 << QString();
    QTest::newRow("254 characters") << QString(253, u'0') + u'f' << 15 << QString();
    QTest::newRow("'80000000'") << u"80000000"_s << 0 << u"BeyondInteger"_s;
    QTest::newRow("'FFFFFFFFF'") << u"FFFFFFFFF"_s << 0 << u"BeyondInteger"_s;
    // The value would be 1, so the failure comes from the length alone, as in the binary reader.
    QTest::newRow("255 characters") << QString(254, u'0') + u'1' << 0 << u"CounterOverflow"_s;
}

void TestModule1::hex2Dec()
{
    QFETCH(QString, text);
    QFETCH(int, expected);
    QFETCH(QString, failure);

    std::int32_t result = -1;
    QCOMPARE(FailureOf([&] { result = Hex2Dec(Utf8(text)); }), failure);
    if (failure.isEmpty())
        QCOMPARE(result, expected);
}

void TestModule1::dec2Bin_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<QString>("failure");

    QTest::newRow("0") << u"0"_s << u"0"_s << QString();
    QTest::newRow("65") << u"65"_s << u"1000001"_s << QString();
    QTest::newRow("255") << u"255"_s << u"11111111"_s << QString();
    QTest::newRow("256") << u"256"_s << u"100000000"_s << QString();
    QTest::newRow("2147483647") << u"2147483647"_s << QString(31, u'1') << QString();
    QTest::newRow("'000065'") << u"000065"_s << u"1000001"_s << QString();
    // The comma is the decimal sign, and a half goes to the even neighbour: 64,5 becomes 64, in
    // binary 1000000.
    QTest::newRow("'64,5' to even") << u"64,5"_s << u"1000000"_s << QString();
    QTest::newRow("-5 as sign and magnitude") << u"-5"_s << u"-101"_s << QString();
    // The magnitude 2^31 does not fit a positive 32-bit integer, yet it must come out whole: a 1
    // and 31 zeros behind the sign.
    QTest::newRow("-2147483648") << u"-2147483648"_s << u"-1"_s + QString(31, u'0') << QString();
    QTest::newRow("-2147483649") << u"-2147483649"_s << QString() << u"BeyondInteger"_s;
    QTest::newRow("'abc'") << u"abc"_s << QString() << u"NotANumber"_s;
}

void TestModule1::dec2Bin()
{
    QFETCH(QString, text);
    QFETCH(QString, expected);
    QFETCH(QString, failure);

    std::string result;
    QCOMPARE(FailureOf([&] { result = Dec2Bin(Utf8(text)); }), failure);
    if (failure.isEmpty())
        QCOMPARE(QString::fromStdString(result), expected);
}

void TestModule1::dec2Hex_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<QString>("failure");

    QTest::newRow("0") << u"0"_s << u"0"_s << QString();
    QTest::newRow("10") << u"10"_s << u"A"_s << QString();
    QTest::newRow("32") << u"32"_s << u"20"_s << QString();
    QTest::newRow("65") << u"65"_s << u"41"_s << QString();
    // 171 is 10 * 16 + 11, hence A and B.
    QTest::newRow("171") << u"171"_s << u"AB"_s << QString();
    QTest::newRow("255") << u"255"_s << u"FF"_s << QString();
    QTest::newRow("256") << u"256"_s << u"100"_s << QString();
    QTest::newRow("2147483647") << u"2147483647"_s << u"7FFFFFFF"_s << QString();
    QTest::newRow("-255 as sign and magnitude") << u"-255"_s << u"-FF"_s << QString();
    // As in the binary table, the lowest integer has a magnitude that only fits without the sign.
    QTest::newRow("-2147483648") << u"-2147483648"_s << u"-80000000"_s << QString();
    QTest::newRow("2147483648") << u"2147483648"_s << QString() << u"BeyondInteger"_s;
}

void TestModule1::dec2Hex()
{
    QFETCH(QString, text);
    QFETCH(QString, expected);
    QFETCH(QString, failure);

    std::string result;
    QCOMPARE(FailureOf([&] { result = Dec2Hex(Utf8(text)); }), failure);
    if (failure.isEmpty())
        QCOMPARE(QString::fromStdString(result), expected);
}

// Calls Dec2Bin and Dec2Hex both with the integer and with its decimal text, and expects the same
// digits from both. Only the values from 0 up are read back; the negative ones are compared in the
// writing direction alone.
void TestModule1::radixRoutinesAgreeWithToChars()
{
    for (const std::int32_t value : SpreadOfValues()) {
        const std::string binary = Dec2Bin(value);
        const std::string hex = Dec2Hex(value);
        QCOMPARE(binary, ToChars(value, 2));
        QCOMPARE(hex, ToChars(value, 16));
        QCOMPARE(Bin2Dec(binary), value);
        QCOMPARE(Hex2Dec(hex), value);
        QCOMPARE(Dec2Bin(ToText(value)), binary);
        QCOMPARE(Dec2Hex(ToText(value)), hex);
        // The second form reaches the lowest integer: 2147483647 gives -2147483648, which negation
        // alone never produces.
        for (const std::int32_t negative : {-value, -value - 1}) {
            QCOMPARE(Dec2Bin(negative), ToChars(negative, 2));
            QCOMPARE(Dec2Hex(negative), ToChars(negative, 16));
        }
    }
}

void TestModule1::readersAgreeWithFromChars()
{
    // Leading zeros up to the longest string the counters allow, small letters included.
    for (const std::int32_t value : SpreadOfValues()) {
        // 222 zeros before the 31 digits of the longest binary text make 253 characters, within
        // the 254 that the readers accept.
        for (const int zeros : {0, 1, 100, 222}) {
            std::string binary = std::string(zeros, '0') + ToChars(value, 2);
            std::string hex = std::string(zeros, '0') + ToChars(value, 16);
            // Small letters test the other half of what Hex2Dec reads; std::from_chars takes both
            // cases.
            for (char& c : hex)
                c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
            for (const std::string* text : {&binary, &hex}) {
                // The address tells which of the two texts this is, and so the base and the
                // reader.
                const int base = text == &binary ? 2 : 16;
                // If std::from_chars failed, -1 would remain and match none of the values, since
                // they are all 0 or more.
                std::int32_t reference = -1;
                std::from_chars(text->data(), text->data() + text->size(), reference, base);
                QCOMPARE(base == 2 ? Bin2Dec(*text) : Hex2Dec(*text), reference);
            }
        }
    }
}

QTEST_APPLESS_MAIN(TestModule1)
#include "tst_module1.moc"
