/*
 * Maps a failure's reason to a complete box: one reason reuses a box held by FieldConversions, the
 * others get an error box built here.
 */
#include "failuremessage.h"

#include "fieldconversions.h"

Message FailureMessage(const ConversionFailure& failure)
{
    const auto error = [](std::string text) {
        return Message{std::move(text), Message::Icon::Error, "Pogreška"};
    };
    switch (failure.reason()) {
    case ConversionFailure::Reason::OutOfRange:
        return FieldConversions::tooBigError;
    case ConversionFailure::Reason::TooLong:
        return error("Zapis je predugačak !\r\n(max. 254 znamenke)");
    case ConversionFailure::Reason::NotANumber:
        return error("Upisani tekst nije broj !");
    case ConversionFailure::Reason::NotInCodePage:
        return error("Znak nije u kodnoj stranici 1250 !");
    }
    // Reached when no case matches the reason; the box then shows the exception's own text.
    return error(failure.what());
}
