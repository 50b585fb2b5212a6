#include "keyhandlers.h"

namespace {

constexpr std::int16_t enter = 13;
constexpr std::int16_t backspace = 8;

bool InRange(std::int16_t code, std::int16_t low, std::int16_t high)
{
    return code >= low && code <= high;
}

void EmptyOtherFields(FieldModel& fields, Field own)
{
    for (Field field : {Field::Text1, Field::Text2, Field::Text3, Field::Text4}) {
        if (field != own)
            fields.setText(field, "");
    }
}

} // namespace

void Text1KeyPress(FieldConversions& form, std::int16_t& keyAscii)
{
    if (keyAscii == enter) {
        EmptyOtherFields(form.fields(), Field::Text1);
        form.Znak2Ascii();
        form.Ascii2Bin();
        form.Ascii2Hex();
        keyAscii = 0;
    }
}

void Text2KeyPress(FieldConversions& form, std::int16_t& keyAscii)
{
    if (keyAscii == enter) {
        EmptyOtherFields(form.fields(), Field::Text2);
        form.Ascii2Znak();
        form.Ascii2Bin();
        form.Ascii2Hex();
        keyAscii = 0;
    }
    if (!InRange(keyAscii, '0', '9') && keyAscii != backspace)
        keyAscii = 0;
}

void Text3KeyPress(FieldConversions& form, std::int16_t& keyAscii)
{
    if (keyAscii == enter) {
        EmptyOtherFields(form.fields(), Field::Text3);
        form.Bin2Ascii();
        form.Ascii2Znak();
        form.Ascii2Hex();
        keyAscii = 0;
    }
    if (!InRange(keyAscii, '0', '1') && keyAscii != backspace)
        keyAscii = 0;
}

void Text4KeyPress(FieldConversions& form, std::int16_t& keyAscii)
{
    if (keyAscii == enter) {
        EmptyOtherFields(form.fields(), Field::Text4);
        form.Hex2Ascii();
        form.Ascii2Bin();
        form.Ascii2Znak();
        keyAscii = 0;
    }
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
