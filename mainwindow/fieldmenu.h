#pragma once

#include "keyhandlers.h"

#include <QKeyCombination>
#include <functional>

class QAction;
class QLineEdit;
class QPoint;

// Whether a field lets a shortcut through to its editing rather than swallowing it in its
// KeyPress handler: a key that types nothing, or one whose code the handler keeps. Enter is
// never let through (it runs the cascade). The handler meets any code but Enter with its
// filter alone, which changes no field.
bool LetsThrough(Field field, FieldModel& fields, FieldConversions& conversions,
                 QKeyCombination keys);

using KeyFilter = std::function<bool(QKeyCombination)>;

// Opens a field's context menu at a point on the screen: the field's standard menu, ended by
// the command that opens the character table. Where letsThrough (LetsThrough for the field)
// is given (the number fields)
// each command names the first of its keys that the field lets through and that may be named,
// or none: the standard menu names each command's first key, Ctrl+Z to Ctrl+A, which the
// number fields swallow. The character field keeps the standard names.
void ShowFieldMenu(QLineEdit* field, const QPoint& at, QAction* openTable,
                   const KeyFilter& letsThrough);
