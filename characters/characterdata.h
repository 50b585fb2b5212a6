#pragma once

#include "garbling.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

// The tables that generate.py writes at build time (characterdata.cpp in the build tree), plain
// constant data without constructors. Every text is a run of the one array pool, in UTF-8.
namespace Characters::Data {

struct Text {
    std::uint16_t offset;
    std::uint16_t length;
};

// A run of lists (or of seeAlso).
struct Range {
    std::uint16_t first;
    std::uint16_t count;
};

struct Character {
    std::uint8_t code;
    char16_t codePoint;     // every character of the code page is in the BMP
    std::uint8_t iso8859_2; // the code in ISO-8859-2, or 0 where it lacks the character
    std::uint8_t cp852;     // the same in code page 852
    Text unicodeName;
    Text croatianName;
    Text htmlEntity; // "&ccaron;"; empty where HTML names none
    Text searchText; // each name, alias and keyword folded for search, between '|' marks
    Range aliases;
    Range keywords;
    Range notes;
    Range entityNames; // every HTML5 name of the character, without '&' and ';'
    Range seeAlso;     // codes in seeAlso
};

struct Garbled {
    Text text;
    std::uint8_t code;
    Garbling garbling;
};

// The hand-written table of the Croatian names that no rule gives: (code, the Unicode name that
// the entry is meant for, Croatian name).
struct LeftoverName {
    std::uint8_t code;
    Text unicodeName;
    Text croatianName;
};

inline constexpr std::size_t characterCount = 219;
// How search folds the letters U+00C0 to U+024F (to ASCII; empty: no letter).
inline constexpr char32_t foldFirst = 0x00C0;
inline constexpr char32_t foldLast = 0x024F;

extern const char pool[];
extern const Character characters[characterCount]; // in code order
extern const Text lists[];
extern const std::uint8_t seeAlso[];
extern const Garbled garbled[]; // in the byte order of their texts
extern const std::size_t garbledCount;
extern const Text folds[foldLast - foldFirst + 1];
extern const LeftoverName leftoverNames[];
extern const std::size_t leftoverNameCount;

inline std::string_view View(Text text)
{
    return {pool + text.offset, text.length};
}

// The entry of a code, or nullptr where the code is no character of the table.
const Character* Find(int code);

} // namespace Characters::Data
