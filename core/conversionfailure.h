#pragma once

#include <stdexcept>
#include <string>

// The one failure that a coercion or a radix routine raises instead of a result.
// Its reason is what a person can be told about it.
class ConversionFailure : public std::runtime_error {
public:
    enum class Reason {
        OutOfRange,    // a number beyond the integer range (or beyond any double)
        TooLong,       // a digit string of 255 characters or more
        NotANumber,    // a text that is no number (the empty text included)
        NotInCodePage, // a character or code that code page 1250 does not hold
    };

    ConversionFailure(Reason reason, const std::string& what)
        : std::runtime_error(what), reason_(reason)
    {
    }

    Reason reason() const noexcept { return reason_; }

private:
    Reason reason_;
};
