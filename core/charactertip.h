#pragma once

#include <string>
#include <string_view>

// The first character of a UTF-8 text named in the encodings people mix up, in Croatian:
// "č: Unicode U+010D, UTF-8 C4 8D, Windows-1250 E8". Characters that draw nothing are named
// in words ("razmak", "meka crtica"); one that code page 1250 lacks says so. The empty text
// gives the empty text.
std::string CharacterInEncodings(std::string_view text);

// Its parts, for texts that show them in another order:
// how a character is shown before its codes: itself, or a word where it draws nothing
// ("razmak", "tvrdi razmak", "meka crtica", "kontrolni znak");
std::string ShownCharacter(char32_t character);
// its code point and its UTF-8 bytes: "Unicode U+010D, UTF-8 C4 8D";
std::string UnicodeAndUtf8(char32_t character);
// its code point alone: "U+010D".
std::string CodePointText(char32_t character);
