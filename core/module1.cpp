#include "module1.h"

#include "coercions.h"
#include "utf8.h"

#include <cmath>
#include <cstdlib>

namespace {

// Steps a byte counter on; past 255 it overflows, as a byte would.
void StepByte(std::uint8_t& counter)
{
    if (counter == 255)
        throw ConversionFailure(ConversionFailure::Reason::CounterOverflow,
                                "byte counter past 255");
    ++counter;
}

// Reads a digit string of the given radix; digitValue gives each character's worth.
template <typename DigitValue>
std::int32_t ReadDigits(std::string_view text, double radix, DigitValue digitValue)
{
    const std::uint8_t n = ToByte(static_cast<double>(CharacterCount(text)));
    const std::vector<std::string> characters = SplitCharacters(text);
    std::int32_t result = 0;
    for (std::uint8_t i = 1; i <= n; StepByte(i)) {
        const double d = digitValue(characters[i - 1]);
        result = ToLong(std::pow(radix, n - i) * d + result);
    }
    return result;
}

std::string WriteDigits(std::int32_t value, int radix)
{
    std::int32_t a = value;
    std::string result;
    do {
        const int r = std::abs(a % radix);
        result.insert(0, r < 10 ? ToText(r) : AnsiChar(55 + r));
        a = ToLongTruncated(static_cast<double>(a) / radix);
    } while (a != 0);
    return value < 0 ? "-" + result : result;
}

} // namespace

std::int32_t IntPower(std::int32_t base, int exponent)
{
    std::int32_t result = ToLong(base);
    const std::uint8_t n = ToByte(exponent);
    for (std::uint8_t k = 2; k <= n; StepByte(k))
        result = ToLong(static_cast<double>(std::int64_t{result} * base));
    return result;
}

std::int32_t Bin2Dec(std::string_view text)
{
    return ReadDigits(text, 2, [](const std::string& c) { return LeadingValue(c); });
}

std::int32_t Hex2Dec(std::string_view text)
{
    return ReadDigits(text, 16, [](const std::string& c) {
        // Only a one-byte character can be a letter A to F, and it always has a code; a
        // character beyond ASCII counts 0 like any other non-digit, whether the code page
        // holds it or not.
        if (c.size() == 1) {
            const std::string upper(1, c[0] >= 'a' && c[0] <= 'z' ? c[0] - 'a' + 'A' : c[0]);
            const std::int16_t code = AnsiCode(upper);
            if (code >= 65 && code <= 70)
                return static_cast<double>(code - 55);
        }
        return LeadingValue(c);
    });
}

std::string Dec2Bin(std::int32_t value)
{
    return WriteDigits(value, 2);
}

std::string Dec2Bin(std::string_view text)
{
    return Dec2Bin(ToLong(text));
}

std::string Dec2Hex(std::int32_t value)
{
    return WriteDigits(value, 16);
}

std::string Dec2Hex(std::string_view text)
{
    return Dec2Hex(ToLong(text));
}
