#pragma once

#include "fieldconversions.h"
#include "fieldmodel.h"

#include <cstdint>

// The KeyPress handlers of the four fields. keyAscii is the typed character's code page
// 1250 code; a handler that sets it to 0 keeps the character out of the field.
// Enter runs the field's cascade: the other three fields are emptied, three conversions run
// in a fixed order, and the Enter is swallowed. The number fields then swallow every code
// that is not one of their digits or Backspace.
// A ConversionFailure leaves the handler at once; the rest of the cascade does not run.
void Text1KeyPress(FieldModel& fields, FieldConversions& conversions, std::int16_t& keyAscii);
void Text2KeyPress(FieldModel& fields, FieldConversions& conversions, std::int16_t& keyAscii);
void Text3KeyPress(FieldModel& fields, FieldConversions& conversions, std::int16_t& keyAscii);
void Text4KeyPress(FieldModel& fields, FieldConversions& conversions, std::int16_t& keyAscii);

// The KeyPress handler of the given field.
void FieldKeyPress(Field field, FieldModel& fields, FieldConversions& conversions,
                   std::int16_t& keyAscii);
