#pragma once

#include <stdexcept>
#include <string>

// The one failure that a coercion or a radix routine raises instead of a result, with its
// cause. What the user is told about each cause is the window's business.
class ConversionFailure : public std::runtime_error {
public:
    enum class Reason {
        NotANumber,      // a text that is no number (the empty text included)
        BeyondDouble,    // a number too large for any double
        BeyondInteger,   // a value outside the 32-bit integer range once rounded
        BeyondByte,      // a value outside 0 to 255 once rounded, where a byte must hold it
        CounterOverflow, // a byte counter stepped past 255
        EmptyText,       // no character to take the code of
        NotInCodePage,   // a character that code page 1250 does not hold
        NotACode,        // an integer outside the codes 0 to 255
    };

    ConversionFailure(Reason reason, const std::string& what)
        : std::runtime_error(what), reason_(reason)
    {
    }

    Reason reason() const noexcept { return reason_; }

private:
    Reason reason_;
};
