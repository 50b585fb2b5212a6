// Nanoseconds per Enter for the four cascades on fields held in memory, so that a slowdown
// in the logic shows.

#include "fieldsinmemory.h"
#include "keycodes.h"
#include "keyhandlers.h"

#include <benchmark/benchmark.h>

namespace {

// The fields, the sink and the conversions are built once, before timing starts; putting the text
// back and emptying the logs are part of every measured pass.
void Cascade(benchmark::State& state, Field field, const char* text)
{
    InMemoryFieldModel fields;
    RecordingMessageSink messages(fields);
    FieldConversions conversions(fields, messages);
    for (auto _ : state) {
        fields.setText(field, text);
        std::int16_t key = KeyCode::enter;
        FieldKeyPress(field, fields, conversions, key);
        // Emptied in each pass, so that the logs do not grow with the number of iterations.
        messages.shown.clear();
        fields.sets.clear();
        // Uses the result, so that the compiler cannot drop the read.
        benchmark::DoNotOptimize(fields.text(Field::Text4));
    }
}

BENCHMARK_CAPTURE(Cascade, Text1 'A', Field::Text1, "A");
BENCHMARK_CAPTURE(Cascade, Text1 'č', Field::Text1, "č");
BENCHMARK_CAPTURE(Cascade, Text2 '65', Field::Text2, "65");
BENCHMARK_CAPTURE(Cascade, Text2 '1000' with two warnings, Field::Text2, "1000");
BENCHMARK_CAPTURE(Cascade, Text3 '1000001', Field::Text3, "1000001");
// Thirty-one ones are 2147483647, the same number as 7FFFFFFF below: the greatest signed 32-bit
// integer.
BENCHMARK_CAPTURE(Cascade, Text3 thirty - one ones, Field::Text3,
                  "1111111111111111111111111111111");
BENCHMARK_CAPTURE(Cascade, Text4 '4a', Field::Text4, "4a");
BENCHMARK_CAPTURE(Cascade, Text4 '7FFFFFFF', Field::Text4, "7FFFFFFF");

} // namespace

BENCHMARK_MAIN();
