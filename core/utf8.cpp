/*
 * Cuts UTF-8 texts into characters, decodes the first one and encodes code points. CharacterCount
 * and SplitCharacters both advance by CharacterLength, so the count matches the number of pieces
 * for malformed text too. SequenceLength looks only at the lead byte's range and the continuation
 * bits, which leaves overlong forms and surrogates for FirstCodePoint to turn into U+FFFD.
 */
#include "utf8.h"

namespace {

// The length in bytes of the well-formed sequence at the start of text, or 0.
std::size_t SequenceLength(std::string_view text)
{
    // Reads the first byte unchecked, so text must not be empty.
    const auto lead = static_cast<unsigned char>(text[0]);
    std::size_t length = 0;
    if (lead < 0x80)
        return 1;
    // C0 and C1 are left out because they could only start overlong forms; two-byte sequences
    // therefore need no further check when decoded.
    if (lead >= 0xC2 && lead <= 0xDF)
        length = 2;
    else if (lead >= 0xE0 && lead <= 0xEF)
        length = 3;
    else if (lead >= 0xF0 && lead <= 0xF4)
        length = 4;
    else
        return 0;
    if (text.size() < length)
        return 0;
    for (std::size_t i = 1; i < length; ++i) {
        if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80)
            return 0;
    }
    return length;
}

// The byte length of the character at the start of text: a malformed byte stands alone.
std::size_t CharacterLength(std::string_view text)
{
    const std::size_t length = SequenceLength(text);
    // Never 0, or the loops that remove this many bytes would not end.
    return length == 0 ? 1 : length;
}

} // namespace

std::size_t CharacterCount(std::string_view text)
{
    std::size_t count = 0;
    while (!text.empty()) {
        text.remove_prefix(CharacterLength(text));
        ++count;
    }
    return count;
}

std::vector<std::string> SplitCharacters(std::string_view text)
{
    std::vector<std::string> characters;
    while (!text.empty()) {
        const std::size_t length = CharacterLength(text);
        characters.emplace_back(text.substr(0, length));
        text.remove_prefix(length);
    }
    return characters;
}

char32_t FirstCodePoint(std::string_view text)
{
    const std::size_t length = SequenceLength(text);
    // The mask drops the sign extension that a byte above 7F gets where char is signed.
    const auto byte = [&](std::size_t i) { return static_cast<char32_t>(text[i]) & 0xFF; };
    switch (length) {
    case 1:
        return byte(0);
    case 2:
        // C4 8D gives 4 << 6 | 0D, which is U+010D.
        return (byte(0) & 0x1F) << 6 | (byte(1) & 0x3F);
    case 3: {
        const char32_t cp = (byte(0) & 0x0F) << 12 | (byte(1) & 0x3F) << 6 | (byte(2) & 0x3F);
        // Overlong forms and UTF-16 surrogates are not characters.
        return cp < 0x800 || (cp >= 0xD800 && cp <= 0xDFFF) ? U'\uFFFD' : cp;
    }
    case 4: {
        const char32_t cp = (byte(0) & 0x07) << 18 | (byte(1) & 0x3F) << 12 |
                            (byte(2) & 0x3F) << 6 | (byte(3) & 0x3F);
        // A lead byte of F4 can still go past the last code point: F4 90 80 80 decodes to 110000.
        return cp < 0x10000 || cp > 0x10FFFF ? U'\uFFFD' : cp;
    }
    default:
        return U'\uFFFD';
    }
}

std::string EncodeUtf8(char32_t cp)
{
    std::string out;
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
    return out;
}
