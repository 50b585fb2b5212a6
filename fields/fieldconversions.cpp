/*
 * Carries values between the window's fields by way of the decimal field, Text2. A conversion
 * reads its source text from the FieldModel, converts it with the core routines and writes text
 * back, so no value is kept here between calls. Empty sources are handled before the core is
 * called, since ToNumber and AnsiCode raise a failure on an empty text.
 */
#include "fieldconversions.h"

#include "coercions.h"
#include "messages.h"
#include "module1.h"

namespace {

constexpr double lowestCode = 32;
constexpr double highestCode = 255;
constexpr double largestNumber = 2147483647;

} // namespace

void FieldConversions::Znak2Ascii()
{
    const std::string character = fields_.text(Field::Text1);
    if (character.empty()) {
        fields_.setText(Field::Text2, "");
        return;
    }
    // AnsiCode runs before setText, so a character outside code page 1250 leaves Text2 as it was.
    fields_.setText(Field::Text2, ToText(AnsiCode(character)));
}

void FieldConversions::Ascii2Znak()
{
    if (fields_.text(Field::Text2).empty()) {
        fields_.setText(Field::Text1, "");
        fields_.setText(Field::Text4, "");
        return;
    }
    if (CodeOutOfRange()) {
        messages_.showMessage(Messages::rangeWarning);
        return;
    }
    fields_.setText(Field::Text1, AnsiChar(ToLong(fields_.text(Field::Text2))));
}

// The font size follows the count of binary digits: from 2^20 (21 digits) it is 14 points, from
// 2^22 12, from 2^26 10, and below these 16.
void FieldConversions::Ascii2Bin()
{
    if (fields_.text(Field::Text2).empty()) {
        fields_.setText(Field::Text3, "");
        fields_.setText(Field::Text4, "");
        return;
    }
    if (ToNumber(fields_.text(Field::Text2)) > largestNumber) {
        ShowTooBigError();
        return;
    }
    // The thresholds are computed one at a time, each just before its own test.
    if (ToNumber(fields_.text(Field::Text2)) >= IntPower(2, 26))
        fields_.setText3FontSize(10);
    else if (ToNumber(fields_.text(Field::Text2)) >= IntPower(2, 22))
        fields_.setText3FontSize(12);
    else if (ToNumber(fields_.text(Field::Text2)) >= IntPower(2, 20))
        fields_.setText3FontSize(14);
    else
        fields_.setText3FontSize(16);
    // Dec2Bin rounds first, so "12,5" is written as 1100.
    fields_.setText(Field::Text3, Dec2Bin(fields_.text(Field::Text2)));
}

void FieldConversions::Ascii2Hex()
{
    if (fields_.text(Field::Text2).empty()) {
        fields_.setText(Field::Text3, "");
        fields_.setText(Field::Text4, "");
        return;
    }
    if (CodeOutOfRange()) {
        messages_.showMessage(Messages::rangeWarning);
        // Unlike Ascii2Znak, this also empties the refused number.
        fields_.setText(Field::Text2, "");
        return;
    }
    fields_.setText(Field::Text4, Dec2Hex(fields_.text(Field::Text2)));
}

void FieldConversions::Bin2Ascii()
{
    if (fields_.text(Field::Text3).empty())
        return;
    fields_.setText(Field::Text2, ToText(Bin2Dec(fields_.text(Field::Text3))));
}

void FieldConversions::Hex2Ascii()
{
    if (fields_.text(Field::Text4).empty())
        return;
    fields_.setText(Field::Text2, ToText(Hex2Dec(fields_.text(Field::Text4))));
}

// Compares the number before rounding, so 255.4 is out of range although it would round to 255.
bool FieldConversions::CodeOutOfRange() const
{
    // Each test reads the decimal field anew.
    return ToNumber(fields_.text(Field::Text2)) < lowestCode ||
           ToNumber(fields_.text(Field::Text2)) > highestCode;
}

void FieldConversions::ShowTooBigError()
{
    messages_.showMessage(Messages::tooBigError);
}
