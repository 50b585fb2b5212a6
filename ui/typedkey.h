#pragma once

#include <cstdint>
#include <optional>

class QKeyEvent;
class QPoint;
class QWidget;

// How the fields and the character table read a key press: what it types, and whether it asks
// for a context menu.

// What a key event types, as the key handlers see it: the code of a key that types a control
// code (Enter, Backspace, Escape, Ctrl with a letter), a character's code page 1250 code, a
// character the code page lacks, or nothing at all.
struct TypedKey {
    enum class Kind { NoCharacter, ControlKey, Character, OutsideCodePage };

    Kind kind = Kind::NoCharacter;
    std::int16_t code = 0;
};

// Enter (Return or the keypad's Enter), Backspace and Escape type their key codes. Ctrl with a
// letter, held without Alt, types that letter's control code (Ctrl+V is 22) whatever text the
// platform attaches to it; Ctrl+Alt is AltGr on some platforms and types its text. Every other
// character a key carries is typed, printable or not (a soft hyphen, a direction mark, a
// private-use character), except the control characters of the field's own editing keys:
// Tab, Delete and the other Ctrl chords type nothing, and so do keys without text (arrows,
// Home, End).
TypedKey TypedKeyOf(const QKeyEvent& event);

// One character as typed: its code page 1250 code, or that the code page lacks it.
TypedKey TypedCharacter(char32_t character);

// Shift+F10, which opens a context menu as the Menu key does.
bool IsContextMenuKey(const QKeyEvent& event);

// Opens the context menu of a widget as the Menu key does, at a point of the widget (the text
// cursor, the current cell).
void OpenContextMenuAt(QWidget* widget, const QPoint& at);
