#pragma once

#include <array>

// The single-byte code pages that a Windows can have as its system ANSI ("Windows") code page,
// 874 and 1251 to 1258, or as its OEM ("DOS") code page, 437, 720, 737, 775, 850, 852, 855,
// 857, 862, 866 and 874 (Vietnamese Windows has 1258 as both). Code page 1250 is the core's
// own table (codepage1250.h). Codes 0 to 127 are ASCII in every one of them.
struct UpperHalf {
    int page;
    // The characters of the codes 128 to 255; 0 where the page leaves a code undefined.
    std::array<char16_t, 128> characters;
};

// The upper half of a page, or null for a page not carried here.
const UpperHalf* FindUpperHalf(int page);
