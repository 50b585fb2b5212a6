/*
 * Runs the conversions on Enter and filters the other typed codes, field by field. KeyPress picks
 * the handler; each handler hands the code to Cascade first, and those of Text2 to Text4 then
 * filter whatever Cascade left in keyAscii. Nothing is kept between calls: the field texts are
 * reached through form and the verdict goes back in keyAscii.
 */
#include "keyhandlers.h"

namespace {

constexpr std::int16_t enter = 13;
constexpr std::int16_t backspace = 8;

bool InRange(std::int16_t code, std::int16_t low, std::int16_t high)
{
    return code >= low && code <= high;
}

// Enter: empties the other three fields in ascending order, runs the three conversions in
// turn and swallows the key.
void Cascade(FieldConversions& form, Field own, std::int16_t& keyAscii,
             std::initializer_list<void (FieldConversions::*)()> conversions)
{
    if (keyAscii != enter)
        return;
    for (Field field : {Field::Text1, Field::Text2, Field::Text3, Field::Text4}) {
        // The field Enter was pressed in keeps its text, which is the input.
        if (field != own)
            form.fields().setText(field, "");
    }
    for (const auto conversion : conversions)
        (form.*conversion)();
    // A conversion that throws skips this line, so keyAscii is still 13 for the caller.
    keyAscii = 0;
}

} // namespace

void Text1KeyPress(FieldConversions& form, std::int16_t& keyAscii)
{
    // No filter follows: a code other than Enter passes unchanged.
    Cascade(form, Field::Text1, keyAscii,
            {&FieldConversions::Znak2Ascii, &FieldConversions::Ascii2Bin,
             &FieldConversions::Ascii2Hex});
}

void Text2KeyPress(FieldConversions& form, std::int16_t& keyAscii)
{
    Cascade(form, Field::Text2, keyAscii,
            {&FieldConversions::Ascii2Znak, &FieldConversions::Ascii2Bin,
             &FieldConversions::Ascii2Hex});
    // After an Enter the code is already 0, which fails the test and stays 0. '7' (55) lies within
    // 48 to 57 and passes.
    if (!InRange(keyAscii, '0', '9') && keyAscii != backspace)
        keyAscii = 0;
}

void Text3KeyPress(FieldConversions& form, std::int16_t& keyAscii)
{
    Cascade(form, Field::Text3, keyAscii,
            {&FieldConversions::Bin2Ascii, &FieldConversions::Ascii2Znak,
             &FieldConversions::Ascii2Hex});
    if (!InRange(keyAscii, '0', '1') && keyAscii != backspace)
        keyAscii = 0;
}

void Text4KeyPress(FieldConversions& form, std::int16_t& keyAscii)
{
    Cascade(form, Field::Text4, keyAscii,
            {&FieldConversions::Hex2Ascii, &FieldConversions::Ascii2Bin,
             &FieldConversions::Ascii2Znak});
    // Both letter cases pass; 'G' (71), one past 'F' (70), becomes 0.
    if (!InRange(keyAscii, '0', '9') && !InRange(keyAscii, 'A', 'F') &&
        !InRange(keyAscii, 'a', 'f') && keyAscii != backspace)
        keyAscii = 0;
}

void KeyPress(Field field, FieldConversions& form, std::int16_t& keyAscii)
{
    switch (field) {
    case Field::Text1:
        return Text1KeyPress(form, keyAscii);
    case Field::Text2:
        return Text2KeyPress(form, keyAscii);
    case Field::Text3:
        return Text3KeyPress(form, keyAscii);
    case Field::Text4:
        return Text4KeyPress(form, keyAscii);
    }
}
