// Every coercion and radix routine on arbitrary texts and numbers: each gives its result or
// raises ConversionFailure, and the results agree with independent references.

#include "coercions.h"
#include "module1.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fuzzer/FuzzedDataProvider.h>
#include <limits>
#include <string>

namespace {

void Require(bool condition, const char* what)
{
    if (!condition) {
        std::fprintf(stderr, "broken: %s\n", what);
        std::abort();
    }
}

// Runs call; a ConversionFailure counts as an answer, any other exception escapes and
// libFuzzer reports it.
template <typename Call> bool Answers(Call&& call)
{
    try {
        call();
        return true;
    } catch (const ConversionFailure&) {
        return false;
    }
}

bool OnlyOf(const std::string& text, const char* allowed)
{
    return text.find_first_not_of(allowed) == std::string::npos;
}

// The value of a digit string by std::from_chars, or -1 where it exceeds the integer range.
std::int64_t Reference(const std::string& digits, int base)
{
    const std::size_t first = digits.find_first_not_of('0');
    if (first == std::string::npos)
        return 0;
    std::int64_t value = 0;
    const auto [end, ec] =
        std::from_chars(digits.data() + first, digits.data() + digits.size(), value, base);
    if (ec != std::errc() || value > 2147483647)
        return -1;
    return value;
}

void CheckReader(const std::string& text, int base)
{
    std::int32_t value = 0;
    const bool answered = Answers([&] { value = base == 2 ? Bin2Dec(text) : Hex2Dec(text); });
    if (!OnlyOf(text, base == 2 ? "01" : "0123456789abcdefABCDEF"))
        return;
    const std::int64_t reference = Reference(text, base);
    if (text.size() <= 254) {
        Require(answered == (reference >= 0), "reader fails exactly beyond the integer range");
        Require(!answered || value == reference, "reader agrees with from_chars");
    } else {
        Require(!answered, "reader fails for 255 characters or more");
    }
}

void CheckToNumber(const std::string& text)
{
    // The wider long double tells which numbers lie beyond the largest double, except those
    // that it rounds to that double itself.
    constexpr long double largest = std::numeric_limits<double>::max();
    double value = 0;
    const bool answered = Answers([&] { value = ToNumber(text); });
    if (!answered) {
        // A plain digit string is a number unless it lies beyond the double range.
        if (!text.empty() && OnlyOf(text, "0123456789"))
            Require(std::strtold(text.c_str(), nullptr) >= largest, "digit strings are numbers");
        return;
    }
    std::string normalised = text;
    for (char& c : normalised) {
        if (c == ',')
            c = '.';
    }
    Require(normalised.find_first_of("eExXnNiIpP") == std::string::npos,
            "no exponent, prefix, inf or nan accepted");
    Require(std::fabs(std::strtold(normalised.c_str(), nullptr)) <= largest,
            "numbers beyond the largest double fail");
    const double reference = std::strtod(normalised.c_str(), nullptr);
    Require(value == reference || (value == 0 && reference == 0), "ToNumber agrees with strtod");
}

void CheckWriters(std::int32_t value)
{
    for (const int base : {2, 16}) {
        const std::string text = base == 2 ? Dec2Bin(value) : Dec2Hex(value);
        std::int64_t back = 0;
        const char* digits = text.data() + (text[0] == '-' ? 1 : 0);
        const auto [end, ec] = std::from_chars(digits, text.data() + text.size(), back, base);
        Require(ec == std::errc() && end == text.data() + text.size(), "writer gives digits");
        Require((text[0] == '-' ? -back : back) == value, "writer reads back to its value");
        Require(text.size() == 1 || digits[0] != '0', "no leading zeros");
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    FuzzedDataProvider input(data, size);
    const double number = input.ConsumeFloatingPoint<double>();
    const std::int32_t integer = input.ConsumeIntegral<std::int32_t>();
    const int exponent = input.ConsumeIntegralInRange<int>(-2, 300);
    const std::string text = input.ConsumeRemainingBytesAsString();

    Answers([&] { ToLong(number); });
    Answers([&] { ToLongTruncated(number); });
    Answers([&] { ToByte(number); });
    Answers([&] { AnsiChar(integer); });
    Answers([&] { IntPower(integer, exponent); });
    Answers([&] { AnsiCode(text); });
    Answers([&] { ToLong(text); });
    Answers([&] { Dec2Bin(text); });
    Answers([&] { Dec2Hex(text); });
    Require(ToText(integer) == std::to_string(integer), "ToText writes decimal");
    Require(LeadingValue(text) >= 0 && LeadingValue(text) <= 9, "LeadingValue is a digit");
    CheckToNumber(text);
    CheckReader(text, 2);
    CheckReader(text, 16);
    CheckWriters(integer);
    return 0;
}
