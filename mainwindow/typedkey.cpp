/*
 * Reduces a key event to one code: named keys are tested first, then Ctrl combinations, then the
 * event's text, and the first match decides.
 */
#include "typedkey.h"

#include "codepage1250.h"
#include "keycodes.h"

#include <QKeyEvent>

std::optional<std::int16_t> CodeOfCharacter(char32_t character)
{
    if (const auto code = CodeOf1250(character))
        return *code;
    return std::nullopt;
}

TypedKey TypedKeyOf(const QKeyEvent& event)
{
    const auto character = [](std::int16_t code) {
        return TypedKey{TypedKey::Kind::Character, code};
    };
    const int key = event.key();
    const Qt::KeyboardModifiers modifiers = event.modifiers();

    // Tested ahead of Ctrl, so Ctrl+Enter still gives the Enter code.
    if (key == Qt::Key_Return || key == Qt::Key_Enter)
        return character(KeyCode::enter);
    if (key == Qt::Key_Backspace)
        return character(KeyCode::backspace);
    if (key == Qt::Key_Escape)
        return character(KeyCode::escape);
    if ((modifiers & Qt::ControlModifier) && !(modifiers & Qt::AltModifier)) {
        if (key >= Qt::Key_A && key <= Qt::Key_Z)
            return character(static_cast<std::int16_t>(key - Qt::Key_A + 1));
        // Ctrl with a non-letter ends here, before its text is looked at.
        return {};
    }

    // UCS-4 makes a surrogate pair one character; only the first character of the text counts.
    const QList<uint> text = event.text().toUcs4();
    if (text.isEmpty() || !QChar::isPrint(text.front()))
        return {};
    if (const auto code = CodeOfCharacter(text.front()))
        return character(*code);
    return {TypedKey::Kind::OutsideCodePage, 0};
}
