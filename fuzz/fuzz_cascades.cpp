// The four Enter cascades on fields held in memory: arbitrary texts in all four fields,
// arbitrary key codes typed before Enter, and the boxes recorded. Checks what the key
// handlers promise, not only that nothing crashes.

#include "codepage1250.h"
#include "coercions.h"
#include "fieldsinmemory.h"
#include "keycodes.h"
#include "keyhandlers.h"

#include <array>
#include <cstdio>
#include <cstdlib>
#include <fuzzer/FuzzedDataProvider.h>
#include <string>
#include <vector>

namespace {

void Require(bool condition, const char* what)
{
    if (!condition) {
        std::fprintf(stderr, "broken: %s\n", what);
        std::abort();
    }
}

struct Outcome {
    std::array<std::string, 4> texts;
    std::vector<Message> boxes;
    bool failed = false;
    float fontSize = 0;
    std::vector<std::pair<Field, std::string>> sets;
};

Outcome PressEnter(Field field, const std::array<std::string, 4>& texts)
{
    InMemoryFieldModel fields;
    fields.fill(texts);
    RecordingMessageSink messages(fields);
    FieldConversions conversions(fields, messages);
    std::int16_t key = KeyCode::enter;
    Outcome outcome;
    try {
        FieldKeyPress(field, fields, conversions, key);
        Require(key == 0, "Enter is swallowed");
    } catch (const ConversionFailure&) {
        outcome.failed = true;
    }
    for (int i = 0; i < 4; ++i)
        outcome.texts[i] = fields.text(Field(i));
    for (const auto& shown : messages.shown)
        outcome.boxes.push_back(shown.message);
    outcome.fontSize = fields.text3FontSize();
    outcome.sets = fields.sets;
    return outcome;
}

bool Admitted(Field field, std::int16_t code)
{
    const auto in = [code](int low, int high) { return code >= low && code <= high; };
    switch (field) {
    case Field::Text1:
        return true;
    case Field::Text2:
        return in('0', '9') || code == KeyCode::backspace;
    case Field::Text3:
        return in('0', '1') || code == KeyCode::backspace;
    case Field::Text4:
        return in('0', '9') || in('A', 'F') || in('a', 'f') || code == KeyCode::backspace;
    }
    return false;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    FuzzedDataProvider input(data, size);
    const auto field = static_cast<Field>(input.ConsumeIntegralInRange<int>(0, 3));
    const auto own = static_cast<std::size_t>(field);
    std::array<std::string, 4> texts, others;
    for (auto& text : texts)
        text = input.ConsumeRandomLengthString(300);
    for (auto& text : others)
        text = input.ConsumeRandomLengthString(40);

    // Keys typed before Enter: each leaves the handler unchanged or swallowed as the
    // field's filter says, and an admitted character goes into the field as a field would.
    const int keys = input.ConsumeIntegralInRange<int>(0, 8);
    for (int i = 0; i < keys; ++i) {
        const auto code = input.ConsumeIntegral<std::int16_t>();
        if (code == KeyCode::enter)
            continue;
        InMemoryFieldModel fields;
        RecordingMessageSink messages(fields);
        FieldConversions conversions(fields, messages);
        std::int16_t key = code;
        FieldKeyPress(field, fields, conversions, key);
        Require(key == (Admitted(field, code) ? code : 0), "the filter admits its codes only");
        Require(messages.shown.empty() && fields.text(field).empty(), "typing converts nothing");
        if (key == KeyCode::backspace && !texts[own].empty())
            texts[own].pop_back();
        else if (key > 0 && key <= 255 && key != KeyCode::backspace)
            texts[own] += AnsiChar(key);
    }

    const Outcome outcome = PressEnter(field, texts);

    // What Enter leaves depends only on the text of the field where it was pressed.
    others[own] = texts[own];
    const Outcome again = PressEnter(field, others);
    Require(outcome.texts == again.texts && outcome.boxes == again.boxes &&
                outcome.failed == again.failed,
            "the result depends only on the field where Enter was pressed");

    // The other three fields are emptied first, in ascending order.
    std::vector<Field> emptied;
    for (std::size_t i = 0; i < 3 && i < outcome.sets.size(); ++i) {
        Require(outcome.sets[i].second.empty(), "the cascade empties before it converts");
        emptied.push_back(outcome.sets[i].first);
    }
    std::vector<Field> expected;
    for (const Field f : {Field::Text1, Field::Text2, Field::Text3, Field::Text4}) {
        if (f != field)
            expected.push_back(f);
    }
    Require(emptied == expected, "the other fields are emptied in ascending order");

    // A handler never changes its own field: only Ascii2Hex empties Text2 after its warning,
    // and an empty branch may empty a field that is empty already.
    for (const auto& [set, text] : outcome.sets) {
        if (set == field)
            Require(text.empty() && (field == Field::Text2 || texts[own].empty()),
                    "a handler never changes its own field");
    }
    Require(outcome.texts[own] == texts[own] ||
                (field == Field::Text2 && outcome.texts[own].empty()),
            "the pressed field keeps its text");
    if (field == Field::Text3)
        Require(outcome.fontSize == fieldFontPoints,
                "the binary field's cascade leaves its font size");
    return 0;
}
