// Microseconds per search over the 219 characters of the table, one query as typed so far: the
// time that one key in the search field costs before anything is drawn.

#include "search.h"

#include <benchmark/benchmark.h>

namespace {

void Search(benchmark::State& state, const char* query)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(Characters::Search(query));
}

BENCHMARK_CAPTURE(Search, one letter 'a', "a");
BENCHMARK_CAPTURE(Search, prefix 'kv', "kv");
BENCHMARK_CAPTURE(Search, word 'kvacica', "kvacica");
BENCHMARK_CAPTURE(Search, phrase 'malo slovo c s kvacicom', "malo slovo c s kvacicom");
BENCHMARK_CAPTURE(Search, English 'LATIN SMALL LETTER', "LATIN SMALL LETTER");
BENCHMARK_CAPTURE(Search, character 'č', "č");
BENCHMARK_CAPTURE(Search, number '232', "232");
BENCHMARK_CAPTURE(Search, bytes 'C4 8D', "C4 8D");
BENCHMARK_CAPTURE(Search, entity '&ccaron;', "&ccaron;");
BENCHMARK_CAPTURE(Search, garbled 'ÄŤ', "ÄŤ");
BENCHMARK_CAPTURE(Search, nothing 'xyzzy', "xyzzy");

} // namespace

BENCHMARK_MAIN();
