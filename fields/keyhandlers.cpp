/*
 * Turns a key code typed into one of four fields into a kept code or 0, and on Enter refills the
 * other fields from the one it was pressed in. FieldKeyPress picks the handler by field; each
 * handler passes the code to Cascade with its own list of conversions, and the three number fields
 * then apply a filter. No state is kept here: everything goes through the references passed in.
 */
#include "keyhandlers.h"

#include "keycodes.h"

namespace {

bool InRange(std::int16_t code, std::int16_t low, std::int16_t high)
{
    return code >= low && code <= high;
}

// Enter: empties the other three fields in ascending order, runs the three conversions in
// turn and swallows the key.
void Cascade(FieldModel& fields, FieldConversions& conversions, Field own, std::int16_t& keyAscii,
             std::initializer_list<void (FieldConversions::*)()> steps)
{
    if (keyAscii != KeyCode::enter)
        return;
    // The field's own text is the input, so it is skipped. Emptying comes before any conversion,
    // so a step that throws leaves no stale result in the others.
    for (Field field : {Field::Text1, Field::Text2, Field::Text3, Field::Text4}) {
        if (field != own)
            fields.setText(field, "");
    }
    for (const auto step : steps)
        (conversions.*step)();
    // A throwing step skips this line, so the code is still 13 when the exception reaches the
    // caller.
    keyAscii = 0;
}

} // namespace

void Text1KeyPress(FieldModel& fields, FieldConversions& conversions, std::int16_t& keyAscii)
{
    Cascade(fields, conversions, Field::Text1, keyAscii,
            {&FieldConversions::Znak2Ascii, &FieldConversions::Ascii2Bin,
             &FieldConversions::Ascii2Hex});
}

void Text2KeyPress(FieldModel& fields, FieldConversions& conversions, std::int16_t& keyAscii)
{
    Cascade(fields, conversions, Field::Text2, keyAscii,
            {&FieldConversions::Ascii2Znak, &FieldConversions::Ascii2Bin,
             &FieldConversions::Ascii2Hex});
    // After Enter the code is already 0 and stays 0 here. '7' (55) lies within 48 to 57 and is
    // kept, while 'A' (65) becomes 0.
    if (!InRange(keyAscii, '0', '9') && keyAscii != KeyCode::backspace)
        keyAscii = 0;
}

void Text3KeyPress(FieldModel& fields, FieldConversions& conversions, std::int16_t& keyAscii)
{
    Cascade(fields, conversions, Field::Text3, keyAscii,
            {&FieldConversions::Bin2Ascii, &FieldConversions::Ascii2Znak,
             &FieldConversions::Ascii2Hex});
    if (!InRange(keyAscii, '0', '1') && keyAscii != KeyCode::backspace)
        keyAscii = 0;
}

void Text4KeyPress(FieldModel& fields, FieldConversions& conversions, std::int16_t& keyAscii)
{
    Cascade(fields, conversions, Field::Text4, keyAscii,
            {&FieldConversions::Hex2Ascii, &FieldConversions::Ascii2Bin,
             &FieldConversions::Ascii2Znak});
    if (!InRange(keyAscii, '0', '9') && !InRange(keyAscii, 'A', 'F') &&
        !InRange(keyAscii, 'a', 'f') && keyAscii != KeyCode::backspace)
        keyAscii = 0;
}

void FieldKeyPress(Field field, FieldModel& fields, FieldConversions& conversions,
                   std::int16_t& keyAscii)
{
    switch (field) {
    case Field::Text1:
        return Text1KeyPress(fields, conversions, keyAscii);
    case Field::Text2:
        return Text2KeyPress(fields, conversions, keyAscii);
    case Field::Text3:
        return Text3KeyPress(fields, conversions, keyAscii);
    case Field::Text4:
        return Text4KeyPress(fields, conversions, keyAscii);
    }
}
