#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

// Texts are UTF-8; lengths and positions count characters (code points), not bytes.

// The number of characters in text. A byte that starts no valid sequence counts as one.
std::size_t CharacterCount(std::string_view text);

// The characters of text, each as its own UTF-8 text.
std::vector<std::string> SplitCharacters(std::string_view text);

// The first character of a non-empty text, decoded; U+FFFD for a malformed sequence.
char32_t FirstCodePoint(std::string_view text);

std::string EncodeUtf8(char32_t codePoint);
