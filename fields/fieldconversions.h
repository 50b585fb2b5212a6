#pragma once

#include "fieldmodel.h"
#include "messagesink.h"

// The main window's conversions between its fields. Each reads its source field when it
// runs and, where that field holds a value, writes its target field; the decimal field
// (Text2) is the hub. A ConversionFailure from the core leaves a conversion at once, with
// what it wrote before kept.
class FieldConversions {
public:
    FieldConversions(FieldModel& fields, MessageSink& messages)
        : fields_(fields), messages_(messages)
    {
    }

    void Znak2Ascii();
    void Ascii2Znak();
    void Ascii2Bin();
    void Ascii2Hex();
    void Bin2Ascii();
    void Hex2Ascii();

    // The decimal field's number lies below 32 or above 255.
    bool CodeOutOfRange() const;

private:
    void ShowTooBigError();

    FieldModel& fields_;
    MessageSink& messages_;
};
