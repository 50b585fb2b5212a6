#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

// Well-known garblings of the characters of code page 1250: text written in one encoding and
// read in another. Only what Python's codecs define is listed: a byte that the reading code page
// leaves undefined garbles nothing here, and neither does a reading that gives the character back.
namespace Characters {

enum class Garbling : std::uint8_t {
    Cp1250AsCp1252, // "č" as "è"
    Cp1250AsLatin1, // "č" as "è" too; "Š" (0x8A) as the C1 control U+008A
    Utf8AsCp1250,   // "č" (C4 8D) as "ÄŤ"
    Utf8AsCp1252,   // "ž" (C5 BE) as "Å¾"; "č" not at all: 0x8D is undefined there
    Utf8AsLatin1,   // "č" as "Ä" and the C1 control U+008D
};

struct GarbledCharacter {
    int code;
    Garbling garbling;
    friend bool operator==(const GarbledCharacter&, const GarbledCharacter&) = default;
};

// The characters of which text (UTF-8, without the ASCII blanks around it) is a garbling, and
// how, in code order: "è" gives 232 (č) read as Windows-1252 and as ISO-8859-1, "ÄŤ" gives 232
// read from UTF-8 as Windows-1250. Empty when the text is no garbling.
std::vector<GarbledCharacter> Garblings(std::string_view text);

// How a character shows when so garbled, or nothing where the garbling is undefined or leaves
// the character as it is.
std::optional<std::string_view> GarbledText(int code, Garbling garbling);

// What a garbling is, in Croatian: "tekst u kodnoj stranici Windows-1250 pročitan kao
// Windows-1252", "UTF-8 pročitan kao Windows-1250".
std::string_view Description(Garbling garbling);

} // namespace Characters
