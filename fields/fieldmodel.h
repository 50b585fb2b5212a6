#pragma once

#include <string>

// The four fields of the main window: their texts are the only store of values.
enum class Field { Text1, Text2, Text3, Text4 };

// The fields' font size in points, and the binary field's until a conversion sets it.
constexpr float fieldFontPoints = 15.75f;

// What the field conversions need of the fields: read a text, set a text, and set the
// binary field's font size in points.
class FieldModel {
public:
    virtual ~FieldModel() = default;
    virtual std::string text(Field field) const = 0;
    virtual void setText(Field field, const std::string& text) = 0;
    virtual void setText3FontSize(float points) = 0;
};
