#pragma once

#include "conversionfailure.h"

#include <cstdint>
#include <string>
#include <string_view>

// Coercions between texts (UTF-8), numbers (double), integers (32-bit), bytes and
// character codes. Each gives its result or raises ConversionFailure.

// Reads the whole text as one decimal number. Besides digit strings it accepts blanks
// (spaces, tabs) around the number, one leading sign ("+" or "-") and one decimal separator
// ("," as Croatian writes it, or ".") between digits: " -12,5 " is -12.5. Everything else is
// no number: the empty or blank text, group separators, exponents, "0x" prefixes, "inf",
// "nan". A number beyond the double range fails too: one whose value exceeds the largest
// double's exact value (309 digits), also where it would round to that double.
double ToNumber(std::string_view text);

// Rounds to the nearest integer, a half to the even one (2.5 gives 2, 3.5 gives 4).
std::int32_t ToLong(double value);
std::int32_t ToLong(std::string_view text);

// Drops the fraction, toward zero (7.5 gives 7, -7.5 gives -7).
std::int32_t ToLongTruncated(double value);

// Rounds as ToLong does; the rounded value must lie in 0 to 255.
std::uint8_t ToByte(double value);

// Decimal digits with a minus sign for a negative value; 0 gives "0".
std::string ToText(std::int32_t value);

// The value of a one-character text that is a decimal digit; any other character gives 0.
double LeadingValue(std::string_view character);

// The code page 1250 code of the text's first character; the rest is ignored.
std::int16_t AnsiCode(std::string_view text);

// The one-character text whose code page 1250 code is code.
std::string AnsiChar(std::int32_t code);
