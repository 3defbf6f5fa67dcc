// Speed of the galaxy model: the name search's sweep over 129 x 129 sectors, system generation
// and the trade page. Aims: the whole sweep under 20 ms; a system under 20 microseconds median.
#include "galaxy/bodies.h"
#include "galaxy/findname.h"
#include "galaxy/handmade.h"
#include "galaxy/tradepage.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <random>
#include <vector>

namespace {

// Every star of the 129 x 129 sectors around home, listed and named, as a missed search does.
void sweepSectorsAroundHome(benchmark::State& state) {
    StarRecord stars[64];
    char name[20];
    for (auto _ : state) {
        int64_t named = 0;
        for (int32_t dy = -64; dy <= 64; dy++)
            for (int32_t dx = -64; dx <= 64; dx++) {
                uint32_t x = HomeSectorX + dx, y = HomeSectorY + dy;
                int32_t n = generateSectorStars(stars, x, y);
                for (int32_t i = 0; i < n; i++) {
                    starName(x, y, static_cast<uint32_t>(i), name);
                    named++;
                }
            }
        benchmark::DoNotOptimize(named);
        state.counters["stars"] = static_cast<double>(named);
    }
}
BENCHMARK(sweepSectorsAroundHome)->Unit(benchmark::kMillisecond);

// A name three syllables spell that no star around home has: every star there is looked at.
void missedNameSearch(benchmark::State& state) {
    FoundStar found;
    for (auto _ : state)
        benchmark::DoNotOptimize(findStarByName("Enbephi", HomeSectorX, HomeSectorY, &found));
}
BENCHMARK(missedNameSearch)->Unit(benchmark::kMillisecond);

// 10,000 random systems with settlements, within reach of home.
const std::vector<SystemId>& inhabitedSystems() {
    static std::vector<SystemId> ids;
    if (!ids.empty()) return ids;
    buildHandMadeStore();
    std::mt19937 random(12345);
    static SystemBodies bodies;
    StarRecord stars[64];
    while (ids.size() < 10000) {
        uint32_t x = HomeSectorX - 200 + random() % 400, y = HomeSectorY - 200 + random() % 400;
        int32_t n = generateSectorStars(stars, x, y);
        if (n <= 0) continue;
        SystemId id = makeSystemId(x, y, random() % n);
        if (generateSystem(bodies, id) > 0 && lastGeneration.settlements > 0) ids.push_back(id);
    }
    return ids;
}

void generateInhabitedSystem(benchmark::State& state) {
    const std::vector<SystemId>& ids = inhabitedSystems();
    static SystemBodies bodies;
    size_t next = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(generateSystem(bodies, ids[next]));
        next = (next + 1) % ids.size();
    }
}
BENCHMARK(generateInhabitedSystem)->Unit(benchmark::kMicrosecond);

// Each of the 10,000 systems timed on its own; the median as a counter, in microseconds.
void generateInhabitedSystemMedian(benchmark::State& state) {
    const std::vector<SystemId>& ids = inhabitedSystems();
    static SystemBodies bodies;
    std::vector<double> times(ids.size());
    for (auto _ : state) {
        for (size_t i = 0; i < ids.size(); i++) {
            auto start = std::chrono::steady_clock::now();
            benchmark::DoNotOptimize(generateSystem(bodies, ids[i]));
            times[i] =
                std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start)
                    .count();
        }
        std::nth_element(times.begin(), times.begin() + times.size() / 2, times.end());
        state.counters["median_us"] = times[times.size() / 2];
    }
}
BENCHMARK(generateInhabitedSystemMedian)->Unit(benchmark::kMillisecond);

void tradePages(benchmark::State& state) {
    const std::vector<SystemId>& ids = inhabitedSystems();
    TradeCentre home;
    tradeCentreAt(makeSystemId(HomeSectorX, HomeSectorY, 0), &home);
    static PageText page;
    for (auto _ : state)
        for (size_t i = 0; i < 1000; i++) {
            tradeScreenText(ids[i], home, page);
            benchmark::DoNotOptimize(page.length);
        }
}
BENCHMARK(tradePages)->Unit(benchmark::kMillisecond);

} // namespace
