#pragma once

#include <string>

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
