#pragma once

#include <optional>

// Windows code page 1250 (Central European), the program's own table.
// The five codes that the code page leaves undefined (129, 131, 136, 144, 152) stand for the
// C1 control characters of the same number, as the platform converters map them, so every
// code 0 to 255 goes to a character and back unchanged.

char32_t CodePointOf1250(unsigned char code);

// The code page 1250 code of a character, or nothing where the code page lacks it.
std::optional<unsigned char> CodeOf1250(char32_t codePoint);
