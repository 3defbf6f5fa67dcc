// Name suggestions while the player types into the Find entry: how soon the first suggestions
// stand (the hand-made names, before any search), and how soon the whole list does (the
// search through Find's 129 x 129 sectors, which a miss walks to its end, on all cores). Timed
// in real time; the processor time of the whole list is that of all the process's threads. The
// aim: the first within 1 ms, the whole list within 16 ms.
#include "galaxy/suggest.h"

#include <benchmark/benchmark.h>

namespace {

// Starting the search for a keystroke: the hand-made names are in the list when it returns.
void firstSuggestions(benchmark::State& state, const char* text, int32_t x, int32_t y) {
    SuggestionSearch search;
    for (auto _ : state) {
        startSuggestionSearch(&search, text, x, y);
        benchmark::DoNotOptimize(suggestionsReady(&search));
        state.PauseTiming();
        if (suggestionsReady(&search) == 0) state.SkipWithError("no first suggestions");
        clearSuggestionSearch(&search);
        state.ResumeTiming();
    }
}

void count(const Suggestion&, void* context) {
    ++*static_cast<int32_t*>(context);
}

// The whole list: the work of the background search, here on the calling thread (which takes
// part in the pool's pieces as the search's own thread does).
void wholeList(benchmark::State& state, const char* text, int32_t x, int32_t y) {
    int32_t found = 0;
    for (auto _ : state) {
        found = 0;
        listSuggestions(text, x, y, MaxSuggestionsShown, count, &found);
    }
    state.counters["suggestions"] = found;
}

// From the keystroke to the whole list: "Gr" gives two hand-made names at once, then six
// generated ones of the nearest sectors; "Gregreac" one generated star near home and "Ackenack"
// four in the core, and the search goes on through every sector, as a miss does. "Qqq" starts no
// generated name at all, which is known before any sector is looked at.
struct ListCase {
    const char* name;
    const char* text;
    int32_t x, y;
};
const ListCase ListCases[] = {
    {"Complete/Prefix/home/full", "Gr", 5912, 5412},
    {"Complete/Rare/home/full", "Gregreac", 5912, 5412},
    {"Complete/Rare/core/full", "Ackenack", 4096, 4096},
    {"Complete/Miss/home/full", "Qqq", 5912, 5412},
    {"Complete/Miss/core/full", "Qqq", 4096, 4096},
};

void registerAll() {
    benchmark::RegisterBenchmark("Complete/Prefix/home/first", firstSuggestions, "Gr", 5912, 5412)
        ->Unit(benchmark::kMicrosecond)
        ->UseRealTime();
    for (const ListCase& c : ListCases)
        benchmark::RegisterBenchmark(c.name, wholeList, c.text, c.x, c.y)
            ->Unit(benchmark::kMillisecond)
            ->MeasureProcessCPUTime() // the pool's threads too
            ->UseRealTime();
}

const bool Registered = (registerAll(), true);

} // namespace
