#include "altcodes.h"

#include "codepage1250.h"
#include "codepages.h"

#include <algorithm>
#include <array>
#include <optional>

// Holding Alt and typing a number on the numeric keypad types, when Alt is released, the
// character of that number (taken mod 256) in the system's OEM code page; with a leading 0 the
// number is looked up in the system's ANSI code page instead. So on US Windows (OEM 437, ANSI
// 1252) Alt+164 and Alt+0241 both type "ñ", and Alt+9731 (9731 mod 256 is 3) types a heart
// (Raymond Chen, "The history of Alt+number sequences, and why Alt+9731 sometimes gives you a
// heart and sometimes a snowman", The Old New Thing, Microsoft, 2 July 2024). As the heart
// shows, the OEM page's codes 1 to 31 and 127 stand for the pictures that DOS drew for them, as
// MultiByteToWideChar reads them with MB_USEGLYPHCHARS. Only codes up to 255 are given: larger
// numbers mean a Unicode code point only in some controls (Rich Edit).

namespace {

// What DOS drew for the codes 1 to 31 and 127, in every OEM page carried here.
constexpr std::array<char16_t, 31> controlPictures = {
    u'\u263A', u'\u263B', u'\u2665', u'\u2666', u'\u2663', u'\u2660', u'\u2022', u'\u25D8',
    u'\u25CB', u'\u25D9', u'\u2642', u'\u2640', u'\u266A', u'\u266B', u'\u263C', u'\u25BA',
    u'\u25C4', u'\u2195', u'\u203C', u'\u00B6', u'\u00A7', u'\u25AC', u'\u21A8', u'\u2191',
    u'\u2193', u'\u2192', u'\u2190', u'\u221F', u'\u2194', u'\u25B2', u'\u25BC',
};
constexpr char16_t deletePicture = u'\u2302';

bool Carried(int page)
{
    return page == 1250 || FindUpperHalf(page);
}

// The DOS pages, which draw pictures for the control codes; Windows' own pages (1250 to 1258)
// keep them control characters.
bool IsDosPage(int page)
{
    return page < 1250;
}

std::optional<int> UpperCode(int page, char32_t character)
{
    if (page == 1250) {
        const auto code = CodeOf1250(character);
        return code ? std::optional<int>(*code) : std::nullopt;
    }
    const UpperHalf* half = FindUpperHalf(page);
    if (!half)
        return std::nullopt;
    const auto found = std::find(half->characters.begin(), half->characters.end(), character);
    if (found == half->characters.end())
        return std::nullopt;
    return 128 + static_cast<int>(found - half->characters.begin());
}

// The code that Alt, 0 and the code type: 32 to 255 (Alt, 0 and a smaller number type a
// control code).
std::optional<int> AnsiCode(int page, char32_t character)
{
    if (character < 128)
        return character >= 32 ? std::optional<int>(character) : std::nullopt;
    return UpperCode(page, character);
}

// The code that Alt and the code without a leading 0 type: 1 to 255, the lowest where a
// character has two (the section sign is 21 and 245 in code page 852).
std::optional<int> OemCode(int page, char32_t character)
{
    if (IsDosPage(page)) {
        const auto picture = std::find(controlPictures.begin(), controlPictures.end(), character);
        if (picture != controlPictures.end())
            return 1 + static_cast<int>(picture - controlPictures.begin());
        if (character == deletePicture)
            return 127;
        if (character < 32 || character == U'\u007F')
            return std::nullopt;
    }
    if (character < 128)
        return character >= 1 ? std::optional<int>(character) : std::nullopt;
    return UpperCode(page, character);
}

std::string ThreeDigits(int code)
{
    const std::string digits = std::to_string(code);
    return std::string(3 - digits.size(), '0') + digits;
}

} // namespace

std::optional<std::string> AltCodeKeys(char32_t character, CodePages pages)
{
    std::string keys;
    if (Carried(pages.ansi)) {
        if (const auto code = AnsiCode(pages.ansi, character))
            keys = "Alt+0" + ThreeDigits(*code);
    }
    if (Carried(pages.oem)) {
        if (const auto code = OemCode(pages.oem, character))
            keys += (keys.empty() ? "Alt+" : " ili Alt+") + std::to_string(*code);
    }
    if (!keys.empty() || (Carried(pages.ansi) && Carried(pages.oem)))
        return keys;
    return std::nullopt;
}

std::string AltCodeSentence(char32_t character, CodePages pages)
{
    const auto keys = AltCodeKeys(character, pages);
    if (!keys)
        return {};
    if (keys->empty())
        return "Na ovom sustavu ovaj znak ne upisuje nijedan Alt kod.";
    return "Na ovom sustavu ovaj znak upisuje " + *keys + ".";
}
