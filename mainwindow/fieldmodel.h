#pragma once

#include <array>
#include <string>

// The four fields of the main window: their texts are the only store of values.
enum class Field { Text1, Text2, Text3, Text4 };

// What the field conversions need of the fields: read a text, set a text, and set the
// binary field's font size in points.
class FieldModel {
public:
    virtual ~FieldModel() = default;
    virtual std::string text(Field field) const = 0;
    virtual void setText(Field field, const std::string& text) = 0;
    virtual void setText3FontSize(float points) = 0;
};

// The fields held in memory, for headless use and tests.
class InMemoryFieldModel : public FieldModel {
public:
    static constexpr float initialText3FontSize = 15.75f;

    std::string text(Field field) const override { return texts_[Index(field)]; }
    void setText(Field field, const std::string& text) override { texts_[Index(field)] = text; }
    void setText3FontSize(float points) override { text3FontSize_ = points; }

    float text3FontSize() const { return text3FontSize_; }

private:
    static std::size_t Index(Field field) { return static_cast<std::size_t>(field); }

    std::array<std::string, 4> texts_;
    float text3FontSize_ = initialText3FontSize;
};
