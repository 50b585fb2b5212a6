#pragma once

#include "fieldmodel.h"

#include <array>
#include <string>
#include <vector>

// One modal message box with a single OK button. The text may hold a line break ("\r\n").
struct Message {
    enum class Icon { Error, Warning };

    std::string text;
    Icon icon;
    std::string title;

    bool operator==(const Message&) const = default;
};

// Shows a message box and returns once the user has closed it.
class MessageSink {
public:
    virtual ~MessageSink() = default;
    virtual void showMessage(const Message& message) = 0;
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
