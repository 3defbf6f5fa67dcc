// Speed of the trade advisor, each search from an empty sector cache (as when the advisor is
// first opened somewhere). Aims: 20 light years around home under 30 ms, with the page; 60 light
// years in the densest core under 500 ms on 2 cores.
#include "app/features.h"
#include "base/viewstate.h"
#include "galaxy/handmade.h"
#include "galaxy/sectorcache.h"
#include "galaxy/tradeadvisor.h"
#include "galaxy/tradepage.h"
#include "galaxy/workpool.h"
#include "tools/shot/shot.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <string>
#include <vector>

namespace {

const SystemId Sol = 0x02A49718;
// Wagrece, in sector (3864, 4132) in the galaxy's core (43 stars in its sector). In the
// predecessor edition its sector's economy band wraps round to the one next to home, so it has
// a starport and the search has to look at every star around it; in the current edition no
// star of the core has a starport.
const SystemId CoreStar = 0x02048F18;

void search(benchmark::State& state, SystemId from, int32_t radius, uint8_t variant) {
    buildHandMadeStore();
    uint8_t saved = galaxyVariant;
    galaxyVariant = variant;
    TradeAdvice advice;
    for (auto _ : state) {
        state.PauseTiming();
        clearSectorCache();
        state.ResumeTiming();
        adviseTrades(from, radius, nullptr, &advice);
        benchmark::DoNotOptimize(advice.cargo.data());
    }
    galaxyVariant = saved;
    if (advice.status != AdviceReady) state.SkipWithError("the search did not end with lists");
    state.counters["cargo"] = static_cast<double>(advice.cargo.size());
    state.counters["trips"] = static_cast<double>(advice.roundTrips.size());
    state.counters["threads"] = workerCount();
}

void home20(benchmark::State& state) {
    search(state, Sol, 2000, 1);
}
void home60(benchmark::State& state) {
    search(state, Sol, 6000, 1);
}
void core60(benchmark::State& state) {
    search(state, CoreStar, 6000, 0);
}
BENCHMARK(home20)->Name("TradeAdvisor/Home20ly")->Unit(benchmark::kMillisecond);
BENCHMARK(home60)->Name("TradeAdvisor/Home60ly")->Unit(benchmark::kMillisecond);
BENCHMARK(core60)->Name("TradeAdvisor/Core60ly")->Unit(benchmark::kMillisecond);

// The bound for the core: no star around Wagrece buys anything from it, so the search checks no
// starport. Were every star within 60 light years a candidate, these are the checks it would
// add, spread over the pool as the search spreads them.
struct Stars {
    std::vector<SystemId> ids;
    std::atomic<int32_t> ports{0};
};

void checkOne(int32_t i, void* context) {
    Stars& s = *static_cast<Stars*>(context);
    if (systemHasStarport(s.ids[static_cast<size_t>(i)])) s.ports++;
}

void coreStarports(benchmark::State& state) {
    buildHandMadeStore();
    uint8_t saved = galaxyVariant;
    galaxyVariant = 0;
    Stars stars;
    TradeCentre a, b;
    tradeCentreAt(CoreStar, &a);
    StarRecord list[64];
    for (int32_t y = 4132 - 8; y <= 4132 + 8; y++)
        for (int32_t x = 3864 - 8; x <= 3864 + 8; x++) {
            int32_t n =
                generateSectorStars(list, static_cast<uint32_t>(x), static_cast<uint32_t>(y));
            for (int32_t i = 0; i < n; i++) {
                SystemId id = makeSystemId(static_cast<uint32_t>(x), static_cast<uint32_t>(y),
                                           static_cast<uint32_t>(i));
                if (tradeCentreAt(id, &b) && tradeDistance(a.x, a.y, a.z, b.x, b.y, b.z) <= 6000)
                    stars.ids.push_back(id);
            }
        }
    for (auto _ : state) {
        stars.ports = 0;
        parallelFor(static_cast<int32_t>(stars.ids.size()), checkOne, &stars);
    }
    galaxyVariant = saved;
    state.counters["stars"] = static_cast<double>(stars.ids.size());
    state.counters["ports"] = stars.ports.load();
}
BENCHMARK(coreStarports)->Name("TradeAdvisor/Core60lyEveryStarport")->Unit(benchmark::kMillisecond);

// B on the star map at the second start position (Sol; 20 light years, or the hyperspace range
// given) until the page is composed: the search, the columns measured over every line, the frame
// drawn. The bitmap font of a folder without configuration.
void homePage(benchmark::State& state, int32_t range) {
    if (!shotStart()) {
        state.SkipWithError("start-up failed");
        return;
    }
    std::string error;
    shotRunScript("key 2\ntick 2", &error);
    View.hyperspaceRange = range;
    for (auto _ : state) {
        state.PauseTiming();
        resetAdvisor();
        clearSectorCache();
        View.screen = StarMap;
        state.ResumeTiming();
        shotRunLine("key b", &error);
        while (advisorSearching()) shotRunLine("tick 1", &error);
    }
    if (View.screen != TradeAdvisor) state.SkipWithError("the advisor's page did not open");
    resetAdvisor();
}
void homePage20(benchmark::State& state) {
    homePage(state, 0);
}
void homePage60(benchmark::State& state) {
    homePage(state, 6000);
}
BENCHMARK(homePage20)->Name("TradeAdvisor/Home20lyPage")->Unit(benchmark::kMillisecond);
// Some 1,250 lines of best cargo and their round trips.
BENCHMARK(homePage60)->Name("TradeAdvisor/Home60lyPage")->Unit(benchmark::kMillisecond);

} // namespace
