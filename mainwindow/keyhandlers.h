#pragma once

#include "fieldconversions.h"

#include <cstdint>

// The KeyPress handlers of the four fields. keyAscii is the typed character's code page
// 1250 code; a handler that sets it to 0 keeps the character out of the field.
// Enter (13) runs the field's cascade: the other three fields are emptied, three
// conversions run in a fixed order, and the Enter is swallowed. The number fields then
// swallow every code that is not one of their digits or Backspace (8).
// A ConversionFailure leaves the handler at once; the rest of the cascade does not run.
void Text1KeyPress(FieldConversions& form, std::int16_t& keyAscii);
void Text2KeyPress(FieldConversions& form, std::int16_t& keyAscii);
void Text3KeyPress(FieldConversions& form, std::int16_t& keyAscii);
void Text4KeyPress(FieldConversions& form, std::int16_t& keyAscii);

// The handler of the given field.
void KeyPress(Field field, FieldConversions& form, std::int16_t& keyAscii);
