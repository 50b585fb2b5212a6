#include "typedkey.h"

#include "codepage1250.h"
#include "keycodes.h"

#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QWidget>

namespace {

// The control characters that X11 and Qt attach to editing keys (Tab, Delete, Ctrl chords):
// the field acts on the key, it never inserts them.
bool IsEditingKeyText(char32_t character)
{
    return character < 0x20 || character == 0x7F;
}

} // namespace

TypedKey TypedCharacter(char32_t character)
{
    if (const auto code = CodeOf1250(character))
        return {TypedKey::Kind::Character, *code};
    return {TypedKey::Kind::OutsideCodePage, 0};
}

TypedKey TypedKeyOf(const QKeyEvent& event)
{
    const auto controlKey = [](std::int16_t code) {
        return TypedKey{TypedKey::Kind::ControlKey, code};
    };
    const int key = event.key();
    const Qt::KeyboardModifiers modifiers = event.modifiers();
    const QList<uint> text = event.text().toUcs4();

    if (key == Qt::Key_Return || key == Qt::Key_Enter)
        return controlKey(KeyCode::enter);
    if (key == Qt::Key_Backspace)
        return controlKey(KeyCode::backspace);
    if (key == Qt::Key_Escape)
        return controlKey(KeyCode::escape);
    if ((modifiers & Qt::ControlModifier) && !(modifiers & Qt::AltModifier)) {
        if (key >= Qt::Key_A && key <= Qt::Key_Z)
            return controlKey(static_cast<std::int16_t>(key - Qt::Key_A + 1));
        // A line edit inserts no text of a Ctrl chord but a format character (some platforms
        // type joiners and direction marks with Ctrl+Shift).
        if (text.isEmpty() || QChar::category(text.front()) != QChar::Other_Format)
            return {};
    }
    if (text.isEmpty() || IsEditingKeyText(text.front()))
        return {};
    return TypedCharacter(text.front());
}

bool IsContextMenuKey(const QKeyEvent& event)
{
    return event.key() == Qt::Key_F10 && event.modifiers() == Qt::ShiftModifier;
}

void OpenContextMenuAt(QWidget* widget, const QPoint& at)
{
    QContextMenuEvent menu(QContextMenuEvent::Keyboard, at, widget->mapToGlobal(at));
    QCoreApplication::sendEvent(widget, &menu);
}
