/*
 * Names one character by its code point, its UTF-8 bytes and its code page 1250 code.
 * CharacterInEncodings decodes the first character once and passes the code point to the other
 * functions, which share no state.
 */
#include "charactertip.h"

#include "codepage1250.h"
#include "utf8.h"

#include <cstdio>

namespace {

std::string Hex(unsigned value, int digits)
{
    char buffer[16];
    // The width is a minimum: 10D is padded to 010D, while 1F600 keeps its five digits.
    std::snprintf(buffer, sizeof buffer, "%0*X", digits, value);
    return buffer;
}

} // namespace

std::string ShownCharacter(char32_t character)
{
    if (character == U' ')
        return "razmak";
    if (character == U'\u00A0')
        return "tvrdi razmak";
    if (character == U'\u00AD')
        return "meka crtica";
    if (character < 0x20 || (character >= 0x7F && character <= 0x9F))
        return "kontrolni znak";
    return EncodeUtf8(character);
}

std::string CodePointText(char32_t character)
{
    return "U+" + Hex(character, 4);
}

std::string UnicodeAndUtf8(char32_t character)
{
    std::string utf8;
    // Each byte goes through unsigned char, or C4 would print as FFFFFFC4 where char is signed.
    for (const char byte : EncodeUtf8(character))
        utf8 += (utf8.empty() ? "" : " ") + Hex(static_cast<unsigned char>(byte), 2);
    return "Unicode " + CodePointText(character) + ", UTF-8 " + utf8;
}

std::string CharacterInEncodings(std::string_view text)
{
    if (text.empty())
        return {};
    const char32_t character = FirstCodePoint(text);
    const auto code = CodeOf1250(character);
    return ShownCharacter(character) + ": " + UnicodeAndUtf8(character) + ", " +
           (code ? "Windows-1250 " + Hex(*code, 2) : "nije u Windows-1250");
}
