#include "fieldmenu.h"

#include "keycodes.h"
#include "typedkey.h"

#include <QAction>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLineEdit>
#include <QMenu>

namespace {

// Whether a menu may name a key for its command: one that usual keyboards have (F13 and above
// are Sun keyboards' Undo, Copy and Paste keys) and that does what the item does. Under the
// X11 keyboard scheme a line edit pastes the primary selection on Ctrl+Shift+Insert, not the
// clipboard that the menu's Paste pastes.
bool NameableKey(QKeySequence::StandardKey command, QKeyCombination keys)
{
    if (keys.key() >= Qt::Key_F13 && keys.key() <= Qt::Key_F35)
        return false;
    return command != QKeySequence::Paste ||
           keys != (Qt::ControlModifier | Qt::ShiftModifier | Qt::Key_Insert);
}

// An item's text with the first key of command that the field lets through, or none.
QString WithKeyLetThrough(const QString& item, QKeySequence::StandardKey command,
                          const KeyFilter& letsThrough)
{
    for (const QKeySequence& binding : QKeySequence::keyBindings(command)) {
        if (binding.count() == 1 && NameableKey(command, binding[0]) && letsThrough(binding[0]))
            return item + u'\t' + binding.toString(QKeySequence::NativeText);
    }
    return item;
}

} // namespace

bool LetsThrough(Field field, FieldModel& fields, FieldConversions& conversions,
                 QKeyCombination keys)
{
    const QKeyEvent key(QEvent::KeyPress, keys.key(), keys.keyboardModifiers());
    const TypedKey typed = TypedKeyOf(key);
    if (typed.kind == TypedKey::Kind::NoCharacter)
        return true;
    if (typed.code == KeyCode::enter)
        return false;
    std::int16_t keyAscii = typed.code;
    FieldKeyPress(field, fields, conversions, keyAscii);
    return keyAscii != 0;
}

void ShowFieldMenu(QLineEdit* field, const QPoint& at, QAction* openTable,
                   const KeyFilter& letsThrough)
{
    const QKeySequence::StandardKey commands[] = {QKeySequence::Undo,  QKeySequence::Redo,
                                                  QKeySequence::Cut,   QKeySequence::Copy,
                                                  QKeySequence::Paste, QKeySequence::SelectAll};
    QMenu* menu = field->createStandardContextMenu();
    for (QAction* action : letsThrough ? menu->actions() : QList<QAction*>()) {
        const qsizetype tab = action->text().indexOf(u'\t');
        if (tab < 0)
            continue;
        const QString shown = action->text().mid(tab + 1);
        for (const QKeySequence::StandardKey command : commands) {
            if (QKeySequence(command).toString(QKeySequence::NativeText) == shown) {
                action->setText(WithKeyLetThrough(action->text().left(tab), command, letsThrough));
                break;
            }
        }
    }
    menu->addSeparator();
    menu->addAction(openTable);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(at);
}
