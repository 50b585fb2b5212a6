#pragma once

#include <cstdint>

// The codes of the keys that the key handlers treat apart from the characters they type.
namespace KeyCode {

inline constexpr std::int16_t backspace = 8;
inline constexpr std::int16_t enter = 13;
inline constexpr std::int16_t escape = 27;

} // namespace KeyCode
