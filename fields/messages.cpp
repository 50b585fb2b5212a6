#include "messages.h"

const Message& FailureMessage(ConversionFailure::Reason reason)
{
    using Reason = ConversionFailure::Reason;
    switch (reason) {
    case Reason::NotANumber:
        return Messages::notANumber;
    case Reason::BeyondDouble:
    case Reason::BeyondInteger:
        return Messages::tooBigError;
    // Only a digit string's length and the counter of its characters overflow a byte.
    case Reason::BeyondByte:
    case Reason::CounterOverflow:
        return Messages::tooLong;
    case Reason::EmptyText:
        return Messages::emptyField;
    case Reason::NotInCodePage:
    case Reason::NotACode:
        return Messages::notInCodePage;
    }
    return Messages::notANumber;
}
