/*
 * Checks the conversions between text, numbers, bytes, Windows-1250 codes and UTF-8. Most tests
 * are a pair of slots: the data slot lists inputs with the expected result and, where the call can
 * fail, the expected failure name, and the other slot runs once for each row. FailureOf turns the
 * outcome of a call into that name, an empty one meaning success. Number parsing is also compared
 * with strtod on random digits, and the code table with the operating system's converter, so that
 * the expected values do not rest on hand-written rows alone.
 */
#include "coercions.h"
#include "testsupport.h"
#include "utf8.h"

#include <QTest>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <optional>
#include <random>
#ifdef Q_OS_WIN
#include <windows.h>
#else
#include <iconv.h>
#endif

using namespace Qt::StringLiterals;

namespace {

#ifdef Q_OS_WIN

// Windows' own converter, as an independent reference for the program's own table; it
// gives the five codes that the code page leaves undefined as the C1 control characters.
class SystemConverter {
public:
    // Any name other than "CP1250" selects UTF-8. The parameter order, target first, follows
    // iconv_open, so the tests can build either platform's class in the same way.
    SystemConverter(const char* to, const char* from)
        : from_(std::string(from) == "CP1250" ? 1250 : CP_UTF8),
          to_(std::string(to) == "CP1250" ? 1250 : CP_UTF8)
    {
    }
    bool isValid() const { return IsValidCodePage(1250); }

    std::optional<std::string> convert(const std::string& in) const
    {
        // The tests pass one character at a time, which fits easily. A longer text that overflows
        // the buffer makes the call return 0 and ends as nullopt.
        wchar_t wide[16];
        // Goes through UTF-16, since Windows has no direct call from one code page to another.
        // MB_ERR_INVALID_CHARS makes malformed input fail instead of turning into replacement
        // characters.
        const int length =
            MultiByteToWideChar(from_, MB_ERR_INVALID_CHARS, in.data(), int(in.size()), wide, 16);
        if (length == 0)
            return std::nullopt;
        char buffer[16];
        BOOL usedDefault = FALSE;
        // For UTF-8 the call accepts neither the best-fit flag nor the used-default pointer, hence
        // the two conditions. For 1250, WC_NO_BEST_FIT_CHARS stops Windows from choosing a similar
        // letter, such as 'n' for 'ñ', which would make a missing character look present.
        const int written = WideCharToMultiByte(to_, to_ == CP_UTF8 ? 0 : WC_NO_BEST_FIT_CHARS,
                                                wide, length, buffer, sizeof buffer, nullptr,
                                                to_ == CP_UTF8 ? nullptr : &usedDefault);
        // A character without a code is replaced by a default one and the call still succeeds, so
        // only usedDefault reveals it.
        if (written == 0 || usedDefault)
            return std::nullopt;
        return std::string(buffer, written);
    }

    // Lets the tests choose their expectations for the five undefined codes without a platform
    // check of their own.
    static constexpr bool leavesOutUndefinedCodes = false;

private:
    UINT from_;
    UINT to_;
};

#else

// glibc's converter, as an independent reference for the program's own table; it leaves
// out the five codes that the code page leaves undefined.
class SystemConverter {
public:
    SystemConverter(const char* to, const char* from) : handle_(iconv_open(to, from)) {}
    ~SystemConverter() { iconv_close(handle_); }
    // iconv_open reports failure as -1 cast to the handle type, not as a null pointer.
    bool isValid() const { return handle_ != reinterpret_cast<iconv_t>(-1); }

    // Takes a copy because iconv wants a pointer to non-const input.
    std::optional<std::string> convert(std::string in) const
    {
        // Null buffers put the converter back into its initial state, so an earlier call, even one
        // that stopped halfway, cannot affect this one.
        iconv(handle_, nullptr, nullptr, nullptr, nullptr);
        char buffer[16];
        char* inPtr = in.data();
        size_t inLeft = in.size();
        char* outPtr = buffer;
        size_t outLeft = sizeof buffer;
        // -1 covers malformed or incomplete input, a character that the target lacks and a full
        // buffer; all of them become nullopt.
        if (iconv(handle_, &inPtr, &inLeft, &outPtr, &outLeft) == static_cast<size_t>(-1))
            return std::nullopt;
        // iconv has moved outPtr just past the last byte written, so the two pointers enclose
        // exactly the output.
        return std::string(buffer, outPtr);
    }

    static constexpr bool leavesOutUndefinedCodes = true;

private:
    // Opened by the constructor and closed by the destructor. Its conversion state changes even in
    // the const convert.
    iconv_t handle_;
};

#endif

// The largest double's exact value, written out.
const QString largestDouble =
    u"179769313486231570814527423731704356798070567525844996598917476803157260780028538760589558"
    u"632766878171540458953514382464234321326889464182768467546703537516986049910576551282076245"
    u"490090389328944075868508455133942304583236903222948165808559332123348274797826204144723168"
    u"738177180919299881250404026184124858368"_s;

constexpr int undefinedCodes[] = {129, 131, 136, 144, 152};

// Also used for code points in onlyTheCodePageHasCodes. That works because each of these codes
// stands for the C1 control character of the same number, such as 129 for U+0081.
bool IsUndefined(int code)
{
    return std::find(std::begin(undefinedCodes), std::end(undefinedCodes), code) !=
           std::end(undefinedCodes);
}

} // namespace

// Qt Test pairs the slots by name: X_data runs first and X then runs once for each of its rows. A
// slot without a data partner runs once.
class TestCoercions : public QObject {
    Q_OBJECT

private slots:
    void toNumber_data();
    void toNumber();
    void toNumberAgreesWithStrtod();
    void toLong_data();
    void toLong();
    void toLongOfText_data();
    void toLongOfText();
    void toLongTruncated_data();
    void toLongTruncated();
    void toByte_data();
    void toByte();
    void toText_data();
    void toText();
    void leadingValue_data();
    void leadingValue();
    void ansiCode_data();
    void ansiCode();
    void ansiChar_data();
    void ansiChar();
    void everyCodeGoesToItsCharacterAndBack();
    void tableAgreesWithTheSystemConverter();
    void onlyTheCodePageHasCodes();
    void utf8OfWellFormedCharacters_data();
    void utf8OfWellFormedCharacters();
};

// In rows that name a failure the expected number is a mere filler, which toNumber() does not
// compare.
void TestCoercions::toNumber_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("expected");
    QTest::addColumn<QString>("failure");

    QTest::newRow("'000065'") << u"000065"_s << 65.0 << QString();
    // Leading zeros must not count towards the size: 401 digits, yet the value is 7.
    QTest::newRow("400 zeros then 7") << QString(400, u'0') + u'7' << 7.0 << QString();
    QTest::newRow("'2147483648'") << u"2147483648"_s << 2147483648.0 << QString();
    QTest::newRow("'0'") << u"0"_s << 0.0 << QString();
    QTest::newRow("blanks around") << u" \t65  "_s << 65.0 << QString();
    QTest::newRow("minus sign") << u"-5"_s << -5.0 << QString();
    QTest::newRow("plus sign") << u"+5"_s << 5.0 << QString();
    QTest::newRow("decimal comma") << u"12,5"_s << 12.5 << QString();
    QTest::newRow("decimal point") << u"254.5"_s << 254.5 << QString();
    QTest::newRow("signed fraction in blanks") << u" -0,25 "_s << -0.25 << QString();
    // The value is 10^-401, while the smallest positive double is about 4.9 * 10^-324. Underflow
    // gives 0 and is no failure, unlike overflow.
    QTest::newRow("fraction below the smallest double")
        << u"0,"_s + QString(400, u'0') + u'1' << 0.0 << QString();
    QTest::newRow("308 digits") << u'1' + QString(307, u'0') << 1e307 << QString();
    QTest::newRow("309 digits under the largest double")
        << u'1' + QString(308, u'0') << 1e308 << QString();
    const double largest = std::numeric_limits<double>::max();
    QTest::newRow("the largest double's 309 digits") << largestDouble << largest << QString();
    // The largest double ends in 8, so a final 7 makes the text one less. Neighbouring doubles are
    // 2^971 apart here, and the nearest one is still the largest.
    QTest::newRow("one below the largest double rounds to it")
        << largestDouble.chopped(1) + u'7' << largest << QString();
    QTest::newRow("the largest double's digits, leading zeros and a zero fraction")
        << u"000"_s + largestDouble + u",000"_s << largest << QString();
    QTest::newRow("the largest double, negative") << u'-' + largestDouble << -largest << QString();

    QTest::newRow("400 nines") << QString(400, u'9') << 0.0 << u"BeyondDouble"_s;
    // The limit applies to the exact decimal value, not to the rounded double. These texts would
    // round to a finite number, so testing the result for infinity would not catch them; the
    // digits themselves have to be compared.
    QTest::newRow("one above the largest double, though it rounds to it")
        << largestDouble.chopped(1) + u'9' << 0.0 << u"BeyondDouble"_s;
    QTest::newRow("the largest double's last eight digits made 9, though it rounds to it")
        << largestDouble.chopped(8) + QString(8, u'9') << 0.0 << u"BeyondDouble"_s;
    // With equal integer digits the fraction decides: ",000" above is accepted, ".5" is not.
    QTest::newRow("a fraction above the largest double")
        << largestDouble + u".5"_s << 0.0 << u"BeyondDouble"_s;
    QTest::newRow("negative, the last eight digits made 9")
        << u'-' + largestDouble.chopped(8) + QString(8, u'9') << 0.0 << u"BeyondDouble"_s;
    QTest::newRow("309 nines") << QString(309, u'9') << 0.0 << u"BeyondDouble"_s;
    QTest::newRow("empty") << QString() << 0.0 << u"NotANumber"_s;
    QTest::newRow("blanks only") << u"   "_s << 0.0 << u"NotANumber"_s;
    QTest::newRow("group separator") << u"1 000"_s << 0.0 << u"NotANumber"_s;
    QTest::newRow("group and decimal") << u"1.000,5"_s << 0.0 << u"NotANumber"_s;
    // strtod reads this row and the next three as numbers, so the text's form has to be checked
    // apart from the conversion.
    QTest::newRow("exponent") << u"1e5"_s << 0.0 << u"NotANumber"_s;
    QTest::newRow("hex prefix") << u"0x41"_s << 0.0 << u"NotANumber"_s;
    QTest::newRow("inf") << u"inf"_s << 0.0 << u"NotANumber"_s;
    QTest::newRow("nan") << u"nan"_s << 0.0 << u"NotANumber"_s;
    QTest::newRow("separator without digits after") << u"1,"_s << 0.0 << u"NotANumber"_s;
    QTest::newRow("separator without digits before") << u",5"_s << 0.0 << u"NotANumber"_s;
    QTest::newRow("two signs") << u"--1"_s << 0.0 << u"NotANumber"_s;
    QTest::newRow("sign alone") << u"-"_s << 0.0 << u"NotANumber"_s;
    QTest::newRow("trailing letter") << u"12a"_s << 0.0 << u"NotANumber"_s;
    QTest::newRow("blank inside") << u"- 1"_s << 0.0 << u"NotANumber"_s;
    // Spaces and tabs around a number are dropped, but a line break is not.
    QTest::newRow("line break") << u"65\n"_s << 0.0 << u"NotANumber"_s;
    // Unicode counts this character as the decimal digit 3; only '0' to '9' are expected to work.
    QTest::newRow("Arabic-Indic digit") << u"\u0663"_s << 0.0 << u"NotANumber"_s;
}

void TestCoercions::toNumber()
{
    QFETCH(QString, text);
    QFETCH(double, expected);
    QFETCH(QString, failure);

    // No row expects -1, so a value that was never assigned cannot pass for a result.
    double value = -1;
    QCOMPARE(FailureOf([&] { value = ToNumber(Utf8(text)); }), failure);
    if (failure.isEmpty())
        QCOMPARE(value, expected);
}

void TestCoercions::toNumberAgreesWithStrtod()
{
    // The fixed seed repeats the same texts on every run with the same standard library, so a
    // failure can be reproduced.
    std::mt19937 random(1250);
    std::uniform_int_distribution<int> digit('0', '9');
    // Overflow starts among the 309-digit texts, so the lengths up to 330 cover both sides of the
    // limit. With 20 samples each, that makes 6600 texts.
    for (int length = 1; length <= 330; ++length) {
        for (int sample = 0; sample < 20; ++sample) {
            std::string text;
            for (int i = 0; i < length; ++i)
                text += static_cast<char>(digit(random));
            if (sample == 0)
                text[0] = '9'; // the largest values of each length
            // strtod sets errno on a range error but does not clear it on success, so an old
            // ERANGE would otherwise count as an overflow.
            errno = 0;
            const double reference = std::strtod(text.c_str(), nullptr);
            // ERANGE may also report underflow; the infinite result singles out overflow.
            const bool overflows = errno == ERANGE && std::isinf(reference);
            double value = 0;
            const QString failure = FailureOf([&] { value = ToNumber(text); });
            // strtod rounds a value just above the largest double down to it, where ToNumber must
            // refuse. Random digits are most unlikely to hit that narrow gap, so the two can be
            // expected to agree here; the rows of toNumber_data cover the gap itself.
            QVERIFY2(failure == (overflows ? u"BeyondDouble"_s : QString()), text.c_str());
            // Compared with ==, since QCOMPARE allows doubles a small relative difference and
            // would hide an error in the last bits.
            if (!overflows)
                QVERIFY2(value == reference, text.c_str());
        }
    }
}

// Halves go to the even neighbour, so 2.5 gives 2 but 3.5 gives 4. The range is judged after
// rounding, not before.
void TestCoercions::toLong_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<int>("expected");
    QTest::addColumn<QString>("failure");

    QTest::newRow("2.5 to even 2") << 2.5 << 2 << QString();
    QTest::newRow("3.5 to even 4") << 3.5 << 4 << QString();
    QTest::newRow("-2.5 to even -2") << -2.5 << -2 << QString();
    QTest::newRow("254.5") << 254.5 << 254 << QString();
    QTest::newRow("255.5") << 255.5 << 256 << QString();
    QTest::newRow("65.4 down") << 65.4 << 65 << QString();
    QTest::newRow("65.6 up") << 65.6 << 66 << QString();
    QTest::newRow("2147483647.4") << 2147483647.4 << 2147483647 << QString();
    // The literal 2147483648 does not fit an int, so the minus is applied in long long and the
    // result cast back for the int column.
    QTest::newRow("-2147483648") << -2147483648.0 << int(-2147483648LL) << QString();
    // Lies below the smallest integer, yet fits because the half goes to the even -2147483648. At
    // the upper end 2147483647 is odd, so 2147483647.5 goes up to 2147483648 and fails.
    QTest::newRow("-2147483648.5 to even") << -2147483648.5 << int(-2147483648LL) << QString();
    QTest::newRow("2147483647.5 rounds past") << 2147483647.5 << 0 << u"BeyondInteger"_s;
    QTest::newRow("2147483648") << 2147483648.0 << 0 << u"BeyondInteger"_s;
    QTest::newRow("-2147483649") << -2147483649.0 << 0 << u"BeyondInteger"_s;
    QTest::newRow("1e300") << 1e300 << 0 << u"BeyondInteger"_s;
    // NaN compares false with both limits, so a check that only asks "too small or too big?" would
    // let it through.
    QTest::newRow("NaN") << std::nan("") << 0 << u"BeyondInteger"_s;
}

void TestCoercions::toLong()
{
    QFETCH(double, value);
    QFETCH(int, expected);
    QFETCH(QString, failure);

    std::int32_t result = -1;
    QCOMPARE(FailureOf([&] { result = ToLong(value); }), failure);
    if (failure.isEmpty())
        QCOMPARE(result, expected);
}

// The failure name tells which stage stopped: parsing gives NotANumber or BeyondDouble, and
// narrowing gives BeyondInteger. "2147483648" is a valid double and fails only at the second
// stage.
void TestCoercions::toLongOfText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("expected");
    QTest::addColumn<QString>("failure");

    QTest::newRow("'065'") << u"065"_s << 65 << QString();
    QTest::newRow("'2,5' to even") << u"2,5"_s << 2 << QString();
    QTest::newRow("'-5'") << u"-5"_s << -5 << QString();
    QTest::newRow("'2147483648'") << u"2147483648"_s << 0 << u"BeyondInteger"_s;
    QTest::newRow("400 nines") << QString(400, u'9') << 0 << u"BeyondDouble"_s;
    QTest::newRow("'abc'") << u"abc"_s << 0 << u"NotANumber"_s;
}

void TestCoercions::toLongOfText()
{
    QFETCH(QString, text);
    QFETCH(int, expected);
    QFETCH(QString, failure);

    std::int32_t result = -1;
    QCOMPARE(FailureOf([&] { result = ToLong(Utf8(text)); }), failure);
    if (failure.isEmpty())
        QCOMPARE(result, expected);
}

// Cuts towards zero: -7.5 gives -7, where both rounding down and ToLong's rounding to even would
// give -8.
void TestCoercions::toLongTruncated_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<int>("expected");

    QTest::newRow("7.5") << 7.5 << 7;
    QTest::newRow("-7.5") << -7.5 << -7;
    QTest::newRow("0.9") << 0.9 << 0;
    // The quotient is 1073741823.5; the fraction is dropped, while ToLong would go up to the even
    // 1073741824.
    QTest::newRow("2147483647 / 2") << 2147483647 / 2.0 << 1073741823;
    QTest::newRow("-2147483648 / 16") << -2147483648.0 / 16 << -134217728;
}

void TestCoercions::toLongTruncated()
{
    QFETCH(double, value);
    QFETCH(int, expected);
    QCOMPARE(ToLongTruncated(value), expected);
}

void TestCoercions::toByte_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<int>("expected");
    QTest::addColumn<QString>("failure");

    QTest::newRow("0") << 0.0 << 0 << QString();
    QTest::newRow("255") << 255.0 << 255 << QString();
    QTest::newRow("255.4") << 255.4 << 255 << QString();
    QTest::newRow("254.5 to even") << 254.5 << 254 << QString();
    QTest::newRow("-0.4") << -0.4 << 0 << QString();
    QTest::newRow("255.5") << 255.5 << 0 << u"BeyondByte"_s;
    QTest::newRow("256") << 256.0 << 0 << u"BeyondByte"_s;
    QTest::newRow("-0.6") << -0.6 << 0 << u"BeyondByte"_s;
}

void TestCoercions::toByte()
{
    QFETCH(double, value);
    QFETCH(int, expected);
    QFETCH(QString, failure);

    // An int rather than a byte, so that -1 can mark a result that was never assigned.
    int result = -1;
    QCOMPARE(FailureOf([&] { result = ToByte(value); }), failure);
    if (failure.isEmpty())
        QCOMPARE(result, expected);
}

void TestCoercions::toText_data()
{
    QTest::addColumn<int>("value");
    QTest::addColumn<QString>("expected");

    QTest::newRow("0") << 0 << u"0"_s;
    QTest::newRow("7") << 7 << u"7"_s;
    QTest::newRow("2147483647") << 2147483647 << u"2147483647"_s;
    QTest::newRow("-5") << -5 << u"-5"_s;
    // The smallest integer has no positive counterpart in 32 bits, so formatting it by negating
    // first would overflow.
    QTest::newRow("-2147483648") << int(-2147483648LL) << u"-2147483648"_s;
}

void TestCoercions::toText()
{
    QFETCH(int, value);
    QFETCH(QString, expected);
    QCOMPARE(QString::fromStdString(ToText(value)), expected);
}

// Anything but a digit gives 0 and not a failure, so the result alone cannot tell "0" from a
// letter. '/' and ':' are the direct neighbours of the digits and catch a range that is off by
// one.
void TestCoercions::leadingValue_data()
{
    QTest::addColumn<QString>("character");
    QTest::addColumn<double>("expected");

    QTest::newRow("'0'") << u"0"_s << 0.0;
    QTest::newRow("'1'") << u"1"_s << 1.0;
    QTest::newRow("'9'") << u"9"_s << 9.0;
    QTest::newRow("'/', just below '0'") << u"/"_s << 0.0;
    QTest::newRow("':', just above '9'") << u":"_s << 0.0;
    QTest::newRow("'G'") << u"G"_s << 0.0;
    QTest::newRow("blank") << u" "_s << 0.0;
    QTest::newRow("'č'") << u"č"_s << 0.0;
    // Unicode gives this character the digit value 2, yet it must count as 0 like any other
    // non-digit.
    QTest::newRow("superscript two") << u"\u00B2"_s << 0.0;
}

void TestCoercions::leadingValue()
{
    QFETCH(QString, character);
    QFETCH(double, expected);
    QCOMPARE(LeadingValue(Utf8(character)), expected);
}

// The result is the Windows-1250 code, not the code point: '€' is U+20AC but gives 128.
void TestCoercions::ansiCode_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("expected");
    QTest::addColumn<QString>("failure");

    QTest::newRow("'A'") << u"A"_s << 65 << QString();
    QTest::newRow("'ab' gives the first") << u"ab"_s << 97 << QString();
    QTest::newRow("'Č'") << u"Č"_s << 200 << QString();
    QTest::newRow("'č'") << u"č"_s << 232 << QString();
    QTest::newRow("'€'") << u"€"_s << 128 << QString();
    QTest::newRow("'đ'") << u"đ"_s << 240 << QString();
    QTest::newRow("control character") << u"\u0001"_s << 1 << QString();
    // Characters after the first are not looked at, so an omega in second place does no harm,
    // while the same omega in first place fails below.
    QTest::newRow("'č' then a character outside") << u"č\u03A9"_s << 232 << QString();
    QTest::newRow("empty") << QString() << 0 << u"EmptyText"_s;
    QTest::newRow("Greek omega") << u"\u03A9"_s << 0 << u"NotInCodePage"_s;
    QTest::newRow("emoji") << u"\U0001F600"_s << 0 << u"NotInCodePage"_s;
    QTest::newRow("right-to-left mark") << u"\u200F"_s << 0 << u"NotInCodePage"_s;
    // The match must be exact; the similar 'n' is no substitute.
    QTest::newRow("'ñ' lacking") << u"ñ"_s << 0 << u"NotInCodePage"_s;
}

void TestCoercions::ansiCode()
{
    QFETCH(QString, text);
    QFETCH(int, expected);
    QFETCH(QString, failure);

    int code = -1;
    QCOMPARE(FailureOf([&] { code = AnsiCode(Utf8(text)); }), failure);
    if (failure.isEmpty())
        QCOMPARE(code, expected);
}

// Valid codes run from 0 to 255, and the last two rows step just outside at either end. Undefined
// codes are not failures: 129 gives U+0081.
void TestCoercions::ansiChar_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<QString>("failure");

    QTest::newRow("65") << 65 << u"A"_s << QString();
    QTest::newRow("232") << 232 << u"č"_s << QString();
    QTest::newRow("200") << 200 << u"Č"_s << QString();
    QTest::newRow("32 blank") << 32 << u" "_s << QString();
    QTest::newRow("255 dot above") << 255 << u"\u02D9"_s << QString();
    QTest::newRow("129 undefined") << 129 << u"\u0081"_s << QString();
    QTest::newRow("256") << 256 << QString() << u"NotACode"_s;
    QTest::newRow("-1") << -1 << QString() << u"NotACode"_s;
}

void TestCoercions::ansiChar()
{
    QFETCH(int, code);
    QFETCH(QString, expected);
    QFETCH(QString, failure);

    std::string character;
    QCOMPARE(FailureOf([&] { character = AnsiChar(code); }), failure);
    if (failure.isEmpty())
        QCOMPARE(QString::fromStdString(character), expected);
}

// Success also proves that the 256 characters are all different, since two codes sharing one could
// not both come back. Code 0 takes part, so a single NUL byte has to count as a character and not
// as empty text.
void TestCoercions::everyCodeGoesToItsCharacterAndBack()
{
    for (int code = 0; code <= 255; ++code)
        QCOMPARE(AnsiCode(AnsiChar(code)), code);
}

// Each direction is compared separately, because a table with two entries swapped would still pass
// the round trip above.
void TestCoercions::tableAgreesWithTheSystemConverter()
{
    const SystemConverter toUtf8("UTF-8", "CP1250");
    const SystemConverter fromUtf8("CP1250", "UTF-8");
    QVERIFY(toUtf8.isValid() && fromUtf8.isValid());

    int compared = 0;
    for (int code = 0; code <= 255; ++code) {
        // Built with a length, so that code 0 gives a string of one NUL byte and not an empty one.
        const std::string byte(1, static_cast<char>(code));
        if (IsUndefined(code) && SystemConverter::leavesOutUndefinedCodes) {
            // The program maps these to the C1 control characters.
            QCOMPARE(QString::fromStdString(AnsiChar(code)), QString(QChar(code)));
            continue;
        }
        // A nullopt from the system equals no string, so a failed conversion fails the test as
        // well.
        QCOMPARE(toUtf8.convert(byte), std::optional(AnsiChar(code)));
        QCOMPARE(fromUtf8.convert(AnsiChar(code)), std::optional(byte));
        ++compared;
    }
    // Guards against skipping too much: 256 codes less the five undefined ones make 251.
    QCOMPARE(compared, SystemConverter::leavesOutUndefinedCodes ? 251 : 256);
}

void TestCoercions::onlyTheCodePageHasCodes()
{
    // Every character of the Basic Multilingual Plane has a code exactly when it is one of
    // the 256 characters of the table.
    const SystemConverter fromUtf8("CP1250", "UTF-8");
    int withCode = 0;
    // The counter is wider than 16 bits, so it can pass 0xFFFF and end the loop.
    for (char32_t cp = 0; cp <= 0xFFFF; ++cp) {
        // Surrogates are halves of UTF-16 pairs, not characters, and have no well-formed UTF-8.
        if (cp >= 0xD800 && cp <= 0xDFFF)
            continue;
        const std::string character = QString::fromUcs4(&cp, 1).toStdString();
        const bool hasCode = FailureOf([&] { AnsiCode(character); }).isEmpty();
        if (hasCode)
            ++withCode;
        // These characters have already been counted above; only the comparison with the system is
        // skipped, so the total still includes them.
        if (cp == 0 || (IsUndefined(int(cp)) && SystemConverter::leavesOutUndefinedCodes))
            continue;
        // Compared as one byte out: iconv swallows a byte order mark as a mere signature.
        const auto converted = fromUtf8.convert(character);
        QVERIFY2(hasCode == (converted && converted->size() == 1),
                 qPrintable(QString::number(cp, 16)));
    }
    // The round trip shows that at least 256 characters have codes; this total shows that no other
    // character of the plane has one.
    QCOMPARE(withCode, 256);
}

void TestCoercions::utf8OfWellFormedCharacters_data()
{
    QTest::addColumn<uint>("codePoint");
    QTest::addColumn<QByteArray>("bytes");

    // The edges between sequence lengths and around the surrogates, as the tooltip shows them.
    QTest::newRow("U+07FF, the last of two bytes") << 0x7FFu << QByteArray("\xDF\xBF");
    // Code point 0x800 split into 4, 6 and 6 bits is 0000, 100000 and 000000. Behind the prefixes
    // 1110, 10 and 10 that gives E0 A0 80.
    QTest::newRow("U+0800, the first of three bytes") << 0x800u << QByteArray("\xE0\xA0\x80");
    QTest::newRow("U+D7FF, below the surrogates") << 0xD7FFu << QByteArray("\xED\x9F\xBF");
    QTest::newRow("U+E000, above the surrogates") << 0xE000u << QByteArray("\xEE\x80\x80");
    QTest::newRow("U+FFFC, the object replacement character")
        << 0xFFFCu << QByteArray("\xEF\xBF\xBC");
    // From here on a QString holds the character as two UTF-16 units, so code that took one unit
    // for one character would fail.
    QTest::newRow("U+10000, the first of four bytes") << 0x10000u << QByteArray("\xF0\x90\x80\x80");
    QTest::newRow("U+1F601, an emoji") << 0x1F601u << QByteArray("\xF0\x9F\x98\x81");
    QTest::newRow("U+F0000, plane 15's first private-use character")
        << 0xF0000u << QByteArray("\xF3\xB0\x80\x80");
}

void TestCoercions::utf8OfWellFormedCharacters()
{
    QFETCH(uint, codePoint);
    QFETCH(QByteArray, bytes);

    // The bytes as written above are Qt's too.
    const auto character = static_cast<char32_t>(codePoint);
    // Checks the table before the program's own code, so a mistyped row shows up here and is not
    // blamed on EncodeUtf8.
    QCOMPARE(QString::fromUcs4(&character, 1).toUtf8(), bytes);

    QCOMPARE(QByteArray::fromStdString(EncodeUtf8(character)), bytes);
    // The added 'x' shows that decoding stops at the end of the first sequence. Counting bytes
    // instead of characters would give 5 for a four-byte row, not 2.
    const std::string followed = bytes.toStdString() + 'x';
    QCOMPARE(uint(FirstCodePoint(followed)), codePoint);
    QCOMPARE(CharacterCount(followed), std::size_t(2));
    QCOMPARE(SplitCharacters(followed), (std::vector<std::string>{bytes.toStdString(), "x"}));
}

// None of these tests needs an application object or an event loop. The .moc file has to be
// included here because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_APPLESS_MAIN(TestCoercions)
#include "tst_coercions.moc"
