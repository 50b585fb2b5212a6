#pragma once

#include <cstdint>
#include <optional>

class QKeyEvent;

// What a key event types, as the key handlers see it: the character's code page 1250 code,
// or that it types a character the code page lacks, or nothing at all.
struct TypedKey {
    enum class Kind { NoCharacter, Character, OutsideCodePage };

    Kind kind = Kind::NoCharacter;
    std::int16_t code = 0;
};

// Enter (Return or the keypad's Enter), Backspace and Escape type their key codes. Ctrl with a
// letter, held without Alt, types that letter's control code (Ctrl+V is 22) whatever text the
// platform attaches to it; Ctrl+Alt is AltGr on some platforms and types its text. Tab and
// keys without a printable text (arrows, Delete, Home, End) type nothing.
TypedKey TypedKeyOf(const QKeyEvent& event);

// The code page 1250 code of one character, or nothing where the code page lacks it.
std::optional<std::int16_t> CodeOfCharacter(char32_t character);
