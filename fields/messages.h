#pragma once

#include "conversionfailure.h"
#include "messagesink.h"

// Every message box the program shows.
namespace Messages {

// A decimal number above 2147483647 for the binary field, or any number too big to hold.
inline const Message tooBigError = {"Upisali ste preveliki broj !    \r\n  (max. je 2147483647)",
                                    Message::Icon::Error, "Pogreška"};
// A decimal number outside the codes of characters.
inline const Message rangeWarning = {"ASCII kod nije u rasponu od 32 do 255 !",
                                     Message::Icon::Warning, "POZOR"};
// A binary or hexadecimal text too long to read.
inline const Message tooLong = {"Zapis je predugačak !\r\n(max. 254 znamenke)",
                                Message::Icon::Error, "Pogreška"};
// Pasted text that is no number.
inline const Message notANumber = {"Upisani tekst nije broj !", Message::Icon::Error, "Pogreška"};
// A character or code that code page 1250 does not hold.
inline const Message notInCodePage = {"Znak nije u kodnoj stranici 1250 !", Message::Icon::Error,
                                      "Pogreška"};
// A field without the character it should hold.
inline const Message emptyField = {"Polje je prazno !", Message::Icon::Error, "Pogreška"};

} // namespace Messages

// The box that tells the user why a conversion could not go on.
const Message& FailureMessage(ConversionFailure::Reason reason);
