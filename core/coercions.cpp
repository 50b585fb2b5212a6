/*
 * Reads numbers from texts, narrows them to integers and bytes, and maps characters to code page
 * 1250 codes and back. ToNumber checks the shape of a text itself before std::from_chars sees it,
 * and the text form of ToLong builds on it. The narrowing functions round or cut first and test
 * the range afterwards, so that the final cast is defined. Input they refuse raises a
 * ConversionFailure that carries its Reason.
 */
#include "coercions.h"

#include "codepage1250.h"
#include "utf8.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <string>

namespace {

using Reason = ConversionFailure::Reason;

bool IsBlank(char c)
{
    return c == ' ' || c == '\t';
}

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

std::string_view TrimBlanks(std::string_view text)
{
    while (!text.empty() && IsBlank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && IsBlank(text.back()))
        text.remove_suffix(1);
    return text;
}

std::size_t DigitRun(std::string_view text, std::size_t from)
{
    std::size_t end = from;
    while (end < text.size() && IsDigit(text[end]))
        ++end;
    return end - from;
}

[[noreturn]] void FailNotANumber(std::string_view text)
{
    constexpr std::size_t shown = 40;
    const std::string quoted(text.substr(0, shown));
    throw ConversionFailure(Reason::NotANumber,
                            "not a number: \"" + quoted + (text.size() > shown ? "...\"" : "\""));
}

// The largest double written out in full: its exact value, a whole number of 309 digits.
const std::string& LargestDoubleDigits()
{
    // Built on the first call and kept, so later calls only hand out the reference.
    static const std::string digits = [] {
        char buffer[400];
        const auto result =
            std::to_chars(buffer, buffer + sizeof buffer, std::numeric_limits<double>::max(),
                          std::chars_format::fixed);
        return std::string(buffer, result.ptr);
    }();
    return digits;
}

// Whether the number of these integer and fraction digits exceeds the largest double. The
// nearest double is no guide: up to half a step above the largest double it is that double.
bool BeyondLargestDouble(std::string_view integer, std::string_view fraction)
{
    // For a run of zeros the search gives npos; min turns that into the full length, as
    // remove_prefix must not go past the end.
    integer.remove_prefix(std::min(integer.find_first_not_of('0'), integer.size()));
    const std::string& largest = LargestDoubleDigits();
    // Without leading zeros, the number with more digits is the larger.
    if (integer.size() != largest.size())
        return integer.size() > largest.size();
    // At equal length, comparing the digits as text gives their numeric order.
    if (const int order = integer.compare(largest); order != 0)
        return order > 0;
    // The integer part equals the largest double here, so one nonzero fraction digit is enough to
    // exceed it.
    return fraction.find_first_not_of('0') != std::string_view::npos;
}

std::int32_t RangeChecked(double rounded)
{
    constexpr double lowest = std::numeric_limits<std::int32_t>::min();
    constexpr double highest = std::numeric_limits<std::int32_t>::max();
    // Written as a negated "inside" test so that NaN, for which both comparisons are false, fails
    // too. Casting an out-of-range double would be undefined.
    if (!(rounded >= lowest && rounded <= highest))
        throw ConversionFailure(Reason::BeyondInteger, "beyond the 32-bit integer range");
    return static_cast<std::int32_t>(rounded);
}

} // namespace

double ToNumber(std::string_view text)
{
    const std::string_view trimmed = TrimBlanks(text);

    // Check the shape first, so that from_chars sees only "-digits" or "-digits.digits".
    std::size_t pos = 0;
    bool negative = false;
    if (pos < trimmed.size() && (trimmed[pos] == '+' || trimmed[pos] == '-')) {
        negative = trimmed[pos] == '-';
        ++pos;
    }
    // At least one digit must precede the separator, so ",5" is refused; the check on the fraction
    // below refuses "5," likewise.
    const std::string_view integer = trimmed.substr(pos, DigitRun(trimmed, pos));
    if (integer.empty())
        FailNotANumber(text);
    pos += integer.size();
    std::string_view fraction;
    if (pos < trimmed.size() && (trimmed[pos] == ',' || trimmed[pos] == '.')) {
        fraction = trimmed.substr(pos + 1, DigitRun(trimmed, pos + 1));
        if (fraction.empty())
            FailNotANumber(text);
        pos += 1 + fraction.size();
    }
    // Whatever the shape did not use up makes the text no number: "1e5" stops at the "e",
    // "1.234,5" at the comma.
    if (pos != trimmed.size())
        FailNotANumber(text);
    if (BeyondLargestDouble(integer, fraction))
        throw ConversionFailure(Reason::BeyondDouble, "beyond the double range");

    // Rebuilt because from_chars takes neither a plus sign nor a decimal comma: "+12,5" becomes
    // "12.5".
    std::string number = negative ? "-" : "";
    number += integer;
    if (!fraction.empty()) {
        number += '.';
        number += fraction;
    }
    double value = 0;
    const auto [end, ec] = std::from_chars(number.data(), number.data() + number.size(), value,
                                           std::chars_format::fixed);
    if (ec == std::errc::result_out_of_range) {
        // Only a value too small for a double is left here; it is nearer to zero than to
        // any other double.
        value = negative ? -0.0 : 0.0;
    } else if (ec != std::errc() || end != number.data() + number.size()) {
        FailNotANumber(text);
    }
    return value;
}

std::int32_t ToLong(double value)
{
    // Rounding comes before the range test, so 2147483647.5 becomes 2147483648 and fails, while
    // ToLongTruncated still accepts it.
    return RangeChecked(std::nearbyint(value));
}

std::int32_t ToLong(std::string_view text)
{
    return ToLong(ToNumber(text));
}

std::int32_t ToLongTruncated(double value)
{
    return RangeChecked(std::trunc(value));
}

std::uint8_t ToByte(double value)
{
    const double rounded = std::nearbyint(value);
    // Tests the rounded value: 255.4 passes as 255, 255.5 rounds to 256 and fails. NaN fails as
    // well.
    if (!(rounded >= 0 && rounded <= 255))
        throw ConversionFailure(Reason::BeyondByte, "beyond the byte range 0 to 255");
    return static_cast<std::uint8_t>(rounded);
}

std::string ToText(std::int32_t value)
{
    char buffer[16];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    // to_chars writes no terminating zero, so the length comes from its end pointer.
    return std::string(buffer, result.ptr);
}

double LeadingValue(std::string_view character)
{
    if (character.size() == 1 && IsDigit(character[0]))
        return character[0] - '0';
    return 0;
}

std::int16_t AnsiCode(std::string_view text)
{
    if (text.empty())
        throw ConversionFailure(Reason::EmptyText, "no character in an empty text");
    // A malformed first sequence decodes to U+FFFD, which the code page lacks, so it fails as
    // NotInCodePage.
    const auto code = CodeOf1250(FirstCodePoint(text));
    if (!code)
        throw ConversionFailure(Reason::NotInCodePage, "character not in code page 1250");
    return *code;
}

std::string AnsiChar(std::int32_t code)
{
    // Must come before the cast below, which would turn 256 into 0.
    if (code < 0 || code > 255)
        throw ConversionFailure(Reason::NotACode, "code outside 0 to 255");
    return EncodeUtf8(CodePointOf1250(static_cast<unsigned char>(code)));
}
