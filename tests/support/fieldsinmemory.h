#pragma once

#include "fieldmodel.h"
#include "messagesink.h"

#include <array>
#include <string>
#include <utility>
#include <vector>

// The four fields held in memory. Every text set is also logged, in order.
class InMemoryFieldModel : public FieldModel {
public:
    std::string text(Field field) const override { return texts_[Index(field)]; }
    void setText(Field field, const std::string& text) override
    {
        sets.emplace_back(field, text);
        texts_[Index(field)] = text;
    }
    void setText3FontSize(float points) override { text3FontSize_ = points; }

    // Fills the fields without logging it.
    void fill(const std::array<std::string, 4>& texts) { texts_ = texts; }
    float text3FontSize() const { return text3FontSize_; }

    std::vector<std::pair<Field, std::string>> sets;

private:
    static std::size_t Index(Field field) { return static_cast<std::size_t>(field); }

    std::array<std::string, 4> texts_;
    float text3FontSize_ = fieldFontPoints;
};

// Records the boxes instead of showing them, each with the four field texts as they stood
// when it was shown.
class RecordingMessageSink : public MessageSink {
public:
    struct Shown {
        Message message;
        std::array<std::string, 4> fields;
    };

    explicit RecordingMessageSink(const FieldModel& fields) : fields_(fields) {}

    void showMessage(const Message& message) override
    {
        shown.push_back({message,
                         {fields_.text(Field::Text1), fields_.text(Field::Text2),
                          fields_.text(Field::Text3), fields_.text(Field::Text4)}});
    }

    std::vector<Shown> shown;

private:
    const FieldModel& fields_;
};
