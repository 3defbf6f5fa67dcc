// Speed of the route planner, in wall time (it works on all cores). Aims: a 100-light-year route
// near home with an 8-light-year range under 20 ms; a 1,000-light-year route through the core
// with a 15-light-year range under 1 s on 2 cores. "Cold" starts every run with an empty sector
// cache, "warm" finds the sectors kept from the run before. The counters give the route and the
// most memory the search's state held.
#include "galaxy/route.h"
#include "galaxy/sectorcache.h"

#include <benchmark/benchmark.h>

namespace {

struct RouteCase {
    SystemId from, to;
    int32_t range;
    size_t memoryLimit;
};

// Sol to a star 101.07 light years north of it.
const RouteCase Home100 = {makeSystemId(5912, 5412, 0), makeSystemId(5912, 5425, 0), 800,
                           RouteOptions().memoryLimit};
// 1,011.82 light years diagonally across the core, where a sector holds 30 stars on average.
const RouteCase Core1000 = {makeSystemId(3650, 4050, 0), makeSystemId(3739, 4139, 0), 1500,
                            RouteOptions().memoryLimit};
// The same held to 4 MB: the route is found in halves.
const RouteCase Core1000Halves = {Core1000.from, Core1000.to, 1500, 4u << 20};
// 991 sectors both ways (8,000 light years across), a search area of 1,000,000 sectors at the
// galaxy's thin western rim, with a 25-light-year range.
const RouteCase Rim8000 = {makeSystemId(1303, 3400, 0), makeSystemId(2294, 4391, 0), 2500,
                           RouteOptions().memoryLimit};

void planCase(benchmark::State& state, const RouteCase& c, bool cold) {
    RouteOptions options;
    options.memoryLimit = c.memoryLimit;
    RouteResult result;
    for (auto _ : state) {
        if (cold) {
            state.PauseTiming();
            clearSectorCache();
            state.ResumeTiming();
        }
        planRoute(c.from, c.to, c.range, nullptr, &result, options);
    }
    state.counters["jumps"] = result.outcome == RouteFound ? double(result.hops.size() - 1) : -1;
    state.counters["ly"] = result.outcome == RouteFound ? result.hops.back().total / 100.0 : -1;
    state.counters["state_MB"] = double(result.peakBytes) / (1 << 20);
}

void registerRouteBenchmarks() {
    struct Entry {
        const char* name;
        const RouteCase* route;
        bool cold;
    } const entries[] = {
        {"Route/Home100ly/range8/cold", &Home100, true},
        {"Route/Home100ly/range8/warm", &Home100, false},
        {"Route/Core1000ly/range15/cold", &Core1000, true},
        {"Route/Core1000ly/range15/warm", &Core1000, false},
        {"Route/Core1000ly/range15/halves", &Core1000Halves, false},
        {"Route/Rim8000ly/range25/cold", &Rim8000, true},
    };
    for (const Entry& e : entries)
        benchmark::RegisterBenchmark(e.name, planCase, *e.route, e.cold)
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime();
}

const bool registered = (registerRouteBenchmarks(), true);

} // namespace
