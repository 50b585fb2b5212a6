#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// Radix routines between a 32-bit integer and its binary and hexadecimal digit strings.
// Lengths and positions count characters, and are held in byte counters, so a digit string
// holds at most 254 characters. Each raises ConversionFailure instead of a result.

// base to the power of exponent (1 to 254); every product must stay in the integer range.
std::int32_t IntPower(std::int32_t base, int exponent);

// A binary digit string, most significant digit first. Every character holds a position;
// a character other than a decimal digit counts 0, another decimal digit its own value.
std::int32_t Bin2Dec(std::string_view text);

// A hexadecimal digit string, letters in either case; any other character counts 0.
std::int32_t Hex2Dec(std::string_view text);

// The digits with no leading zeros; a negative value is written as "-" and its magnitude.
std::string Dec2Bin(std::int32_t value);
std::string Dec2Bin(std::string_view text);
std::string Dec2Hex(std::int32_t value);
std::string Dec2Hex(std::string_view text);
