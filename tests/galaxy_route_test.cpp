// The route planner: hand-checked routes near home, and random routes in several regions held
// against a plain breadth-first search over the same stars.
#include "galaxy/route.h"
#include "galaxy/sectorcache.h"
#include "galaxy/tradepage.h"
#include "support/galaxy_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <functional>
#include <map>
#include <random>
#include <string>
#include <thread>
#include <vector>

namespace {

// Finds a star by the start of its hand-made name. A result of 0 counts as not found and fails the
// calling test.
SystemId star(const char* name) {
    SystemId id = firstHandMadeStarWithPrefix(name);
    EXPECT_NE(id, 0u) << name;
    return id;
}

// Distance as the trade pages compute it from two star places; the planner's hop totals and
// nearest distances are held against this.
int32_t distanceBetween(SystemId a, SystemId b) {
    TradePlace p, q;
    EXPECT_TRUE(starPlace(a, &p));
    EXPECT_TRUE(starPlace(b, &q));
    return tradeDistance(p.x, p.y, p.z, q.x, q.y, q.z);
}

// ---- Hand-checked routes ------------------------------------------------------------------------

// Distances from the trade pages: Sol to Alpha Centauri 4.32, to Barnard's Star 5.86 (isqrt of
// 182^2 + 8^2 + 46^2 = 187, 187 * 51380 >> 14 = 586), to Ross 154 9.53; Barnard's Star to Ross
// 154 5.42. Within 8 light years of both Sol and Ross 154 lies only Barnard's Star; Sol's
// nearest star, Proxima Centauri, is 3.73 away.
TEST(RouteTable, HandCheckedRoutesNearHome) {
    // Edition 1 is the default one, whose hand-made stars give the distances worked out above.
    VariantScope variant(1);
    SystemId sol = star("Sol"), alpha = star("Alpha Centauri"), barnard = star("Barnard"),
             ross = star("Ross 154");
    struct Case {
        const char* what;
        SystemId from, to;
        int32_t range;
        RouteOutcome outcome;
        // For RouteNone only the first entry is read, as the expected nearest star.
        std::vector<SystemId> stars; // found: the route; none: the nearest reachable star
        // Running totals per hop in hundredths of a light year, starting at 0 for the start star;
        // empty for RouteNone.
        std::vector<int32_t> totals;
    } cases[] = {
        {"a direct jump", sol, alpha, 800, RouteFound, {sol, alpha}, {0, 432}},
        {"range equal to the jump", sol, barnard, 586, RouteFound, {sol, barnard}, {0, 586}},
        {"two jumps", sol, ross, 800, RouteFound, {sol, barnard, ross}, {0, 586, 1128}},
        {"two jumps at the range of the first",
         sol,
         ross,
         586,
         RouteFound,
         {sol, barnard, ross},
         {0, 586, 1128}},
        {"no route: nothing within 3 light years of Sol", sol, barnard, 300, RouteNone, {sol}, {}},
        {"start equals destination", ross, ross, 800, RouteFound, {ross}, {0}},
    };
    // "range equal to the jump" shows that a jump exactly at the range is allowed. At range 586
    // the second jump of 542 still fits.
    for (const Case& c : cases) {
        RouteResult r;
        // A null control pointer means nothing can stop the search.
        planRoute(c.from, c.to, c.range, nullptr, &r);
        ASSERT_EQ(r.outcome, c.outcome) << c.what;
        if (c.outcome == RouteNone) {
            EXPECT_EQ(r.nearest, c.stars[0]) << c.what;
            EXPECT_EQ(r.nearestDistance, distanceBetween(c.stars[0], c.to)) << c.what;
            continue;
        }
        ASSERT_EQ(r.hops.size(), c.stars.size()) << c.what;
        for (size_t i = 0; i < r.hops.size(); i++) {
            EXPECT_EQ(r.hops[i].id, c.stars[i]) << c.what << ", hop " << i;
            EXPECT_EQ(r.hops[i].total, c.totals[i]) << c.what << ", hop " << i;
        }
    }
    // These pin the distances the cases rely on: each jump of the two-jump route fits within 800,
    // while the direct jump does not.
    EXPECT_EQ(distanceBetween(sol, barnard), 586);
    EXPECT_EQ(distanceBetween(barnard, ross), 542);
    EXPECT_GT(distanceBetween(sol, ross), 800);
}

// At 585 the 586 jump to Barnard's Star is one hundredth too long, so the route has to pass
// through other stars. Every jump must stay at or below 585.
TEST(RouteTable, OneHundredthShortOfTheJumpNeedsMoreJumps) {
    VariantScope variant(1);
    RouteResult r;
    planRoute(star("Sol"), star("Barnard"), 585, nullptr, &r);
    ASSERT_EQ(r.outcome, RouteFound);
    EXPECT_GT(r.hops.size(), 2u);
    for (const RouteHop& hop : r.hops) EXPECT_LE(hop.jump, 585);
}

// checkRoute validates without searching, and planRoute on the same input must refuse with the
// same check. The home sector generates 11 stars, so index 40 there is no star. Sector (0, 0) lies
// on the galaxy's edge, where the density is 0.
TEST(RouteTable, RefusesWhatCannotBeSearched) {
    VariantScope variant(1);
    SystemId sol = star("Sol");
    RouteResult r;
    struct Case {
        SystemId from, to;
        int32_t range;
        RouteCheck check;
    } cases[] = {
        {sol, sol, 0, RouteNoRange},
        {sol, sol, -5, RouteNoRange},
        {makeSystemId(HomeSectorX, HomeSectorY, 40), sol, 800, RouteNoStart},
        {sol, makeSystemId(0, 0, 0), 800, RouteNoDestination},
        // 1000 x 1000 sectors is the largest area: 991 apart and the margins on both sides.
        {sol, makeSystemId(HomeSectorX - 991, HomeSectorY - 991, 0), 800, RouteOk},
        {sol, makeSystemId(HomeSectorX - 992, HomeSectorY - 991, 0), 800, RouteAreaTooLarge},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(checkRoute(c.from, c.to, c.range), c.check) << std::hex << c.to << " " << c.range;
        // An accepted area is only checked here, not searched.
        if (c.check == RouteOk) continue;
        planRoute(c.from, c.to, c.range, nullptr, &r);
        EXPECT_EQ(r.outcome, RouteRefused);
        EXPECT_EQ(r.check, c.check);
    }
    EXPECT_EQ(
        routeAreaSectors(routeArea(sol, makeSystemId(HomeSectorX - 991, HomeSectorY - 991, 0))),
        1000000);
}

// A stop flag already set before the call ends the search with RouteStopped instead of a route.
TEST(RouteTable, AStopBeforeTheStartStopsTheSearch) {
    VariantScope variant(1);
    TaskControl control;
    control.stop = true;
    RouteResult r;
    planRoute(star("Sol"), star("Dunvar"), 800, &control, &r);
    EXPECT_EQ(r.outcome, RouteStopped);
}

// ---- Against a plain breadth-first search -------------------------------------------------------

// Every star of the search area, straight from generateSectorStars, with its neighbours by the
// trade page's distance, and a breadth-first search with the least length per layer.
struct Reference {
    // Stars in generation order, with their trade places at the same positions; index maps an id
    // back to that position.
    std::vector<SystemId> ids;
    std::vector<TradePlace> places;
    std::map<SystemId, int32_t> index;
    std::vector<int32_t> layer;  // jumps from the start, -1 unreachable
    // The least total length over routes with exactly layer[i] jumps, not the least length over
    // all routes; INT64_MAX while unreached.
    std::vector<int64_t> length; // least length at that many jumps

    // The reference uses the same area as the planner (routeArea of the two ends), clipped to
    // sectors 0..8191, where density is 0 beyond. It then searches from the start. The destination
    // only shapes the area.
    Reference(SystemId from, SystemId to, int32_t range) {
        RouteArea a = routeArea(from, to);
        StarRecord list[64];
        for (int32_t y = std::max(a.y0, 0); y <= std::min(a.y1, 8191); y++)
            for (int32_t x = std::max(a.x0, 0); x <= std::min(a.x1, 8191); x++) {
                int32_t n =
                    generateSectorStars(list, static_cast<uint32_t>(x), static_cast<uint32_t>(y));
                for (int32_t k = 0; k < n; k++) {
                    SystemId id = makeSystemId(static_cast<uint32_t>(x), static_cast<uint32_t>(y),
                                               list[k].index);
                    // The slot is recorded before the push, so index[id] is the star's position in
                    // ids and places.
                    index[id] = static_cast<int32_t>(ids.size());
                    ids.push_back(id);
                    // x and y are the sector coordinate times 128 plus the star's offset, and z is
                    // its height. For example, Sol in sector (5912, 5412) with y offset 16 has y =
                    // 692,752.
                    places.push_back(
                        TradePlace{x * 128 + list[k].x, y * 128 + list[k].y, list[k].z});
                }
            }
        // Buckets by sector; with ranges below 16 light years neighbours lie within 2 sectors.
        std::map<std::pair<int32_t, int32_t>, std::vector<int32_t>> buckets;
        for (size_t i = 0; i < ids.size(); i++)
            buckets[{static_cast<int32_t>(systemSectorX(ids[i])),
                     static_cast<int32_t>(systemSectorY(ids[i]))}]
                .push_back(static_cast<int32_t>(i));
        // Calls visit for every other star within range in the 5 x 5 block of sectors around star
        // i. The j != i test keeps a star from counting as its own neighbour.
        auto neighbours = [&](int32_t i, const std::function<void(int32_t, int32_t)>& visit) {
            int32_t sx = static_cast<int32_t>(systemSectorX(ids[i])),
                    sy = static_cast<int32_t>(systemSectorY(ids[i]));
            for (int32_t dy = -2; dy <= 2; dy++)
                for (int32_t dx = -2; dx <= 2; dx++) {
                    auto it = buckets.find({sx + dx, sy + dy});
                    if (it == buckets.end()) continue;
                    for (int32_t j : it->second) {
                        const TradePlace &p = places[i], &q = places[j];
                        int32_t d = tradeDistance(p.x, p.y, p.z, q.x, q.y, q.z);
                        if (j != i && d <= range) visit(j, d);
                    }
                }
        };
        layer.assign(ids.size(), -1);
        length.assign(ids.size(), INT64_MAX);
        std::vector<int32_t> current{index.at(from)};
        layer[current[0]] = 0;
        length[current[0]] = 0;
        // Layer k holds the stars first reached in k jumps. The loop ends once a layer adds no
        // star.
        for (int32_t k = 1; !current.empty(); k++) {
            std::vector<int32_t> next;
            for (int32_t i : current)
                neighbours(i, [&](int32_t j, int32_t d) {
                    // A star is queued only on its first visit, so it appears in exactly one
                    // layer.
                    if (layer[j] == -1) {
                        layer[j] = k;
                        next.push_back(j);
                    }
                    // Every edge from layer k - 1 into a star of layer k relaxes its length, even
                    // when the star was first reached through another parent. If two parents at
                    // 586 and 600 reach it by jumps of 542 and 400, it keeps 1000. Edges to
                    // earlier layers, or within a layer, never change a length.
                    if (layer[j] == k) length[j] = std::min(length[j], length[i] + d);
                });
            current.swap(next);
        }
    }

    // The reachable star nearest the place (the lower id among equals).
    SystemId nearestTo(const TradePlace& t, int32_t* distance) const {
        // The start is in layer 0, so at least one star is reachable and a real id always replaces
        // the initial 0.
        SystemId best = 0;
        *distance = INT32_MAX;
        for (size_t i = 0; i < ids.size(); i++) {
            if (layer[i] < 0) continue;
            int32_t d = tradeDistance(places[i].x, places[i].y, places[i].z, t.x, t.y, t.z);
            if (d < *distance || (d == *distance && ids[i] < best)) {
                *distance = d;
                best = ids[i];
            }
        }
        return best;
    }
};

struct Region {
    const char* name;
    int32_t x, y;   // around this sector
    int32_t spread; // start and destination within this many sectors of it
    // The edition selected while the region's pairs are planned.
    uint8_t variant;
    // How many random start and destination pairs are drawn in the region.
    int32_t pairs;
};

// Checks the planned route against the reference: every hop a jump within range, the jump
// count of the breadth-first search and the least length at that count.
void expectRouteMatches(const Reference& ref, SystemId from, SystemId to, int32_t range,
                        const RouteResult& r, const std::string& what) {
    // The reference's layer sets the expected outcome: unreachable means RouteNone, with the
    // nearest star chosen by the same tie rule.
    int32_t t = ref.index.at(to);
    if (ref.layer[t] < 0) {
        ASSERT_EQ(r.outcome, RouteNone) << what;
        int32_t distance;
        EXPECT_EQ(r.nearest, ref.nearestTo(ref.places[t], &distance)) << what;
        EXPECT_EQ(r.nearestDistance, distance) << what;
        return;
    }
    ASSERT_EQ(r.outcome, RouteFound) << what;
    ASSERT_FALSE(r.hops.empty()) << what;
    EXPECT_EQ(r.hops.front().id, from) << what;
    EXPECT_EQ(r.hops.back().id, to) << what;
    // The hop count must equal the fewest jumps found by the breadth-first search, and the final
    // total the least length at that count. Which of several equal routes is taken is left open.
    EXPECT_EQ(static_cast<int32_t>(r.hops.size()) - 1, ref.layer[t]) << what;
    EXPECT_EQ(r.hops.back().total, ref.length[t]) << what;
    int64_t total = 0;
    // Each hop must lie in the area and have its generated place. Its jump is recomputed from the
    // previous place and must fit the range, 0 for the first hop, and the totals must add up.
    for (size_t i = 0; i < r.hops.size(); i++) {
        const RouteHop& hop = r.hops[i];
        ASSERT_TRUE(ref.index.count(hop.id)) << what << ": hop " << i << " outside the area";
        const TradePlace& p = ref.places[ref.index.at(hop.id)];
        EXPECT_EQ(hop.place.x, p.x);
        EXPECT_EQ(hop.place.y, p.y);
        EXPECT_EQ(hop.place.z, p.z);
        int32_t expected = 0;
        if (i > 0) {
            const TradePlace& q = r.hops[i - 1].place;
            expected = tradeDistance(q.x, q.y, q.z, p.x, p.y, p.z);
            EXPECT_LE(expected, range) << what << ": hop " << i;
        }
        EXPECT_EQ(hop.jump, expected) << what << ": hop " << i;
        total += expected;
        EXPECT_EQ(hop.total, total) << what << ": hop " << i;
    }
}

// A random star of a sector near (x, y), or 0 when the sectors tried were empty.
SystemId randomStar(std::mt19937& random, int32_t x, int32_t y, int32_t spread) {
    StarRecord list[64];
    for (int tries = 0; tries < 50; tries++) {
        // Picks a sector offset in -spread..spread: with spread 8, random() % 17 - 8. The star
        // index is drawn below that sector's count.
        int32_t sx = x + static_cast<int32_t>(random() % (2 * spread + 1)) - spread;
        int32_t sy = y + static_cast<int32_t>(random() % (2 * spread + 1)) - spread;
        int32_t n = generateSectorStars(list, static_cast<uint32_t>(sx), static_cast<uint32_t>(sy));
        if (n > 0)
            return makeSystemId(static_cast<uint32_t>(sx), static_cast<uint32_t>(sy),
                                static_cast<uint32_t>(random() % n));
    }
    return 0;
}

// Centre sector, spread, edition and pair count for each region. The second region uses edition 0
// around sector (5944, 5444), whose stars differ between the editions.
const Region Regions[] = {
    {"home", HomeSectorX, HomeSectorY, 8, 1, 10},
    {"home, the first edition's stars", 5944, 5444, 6, 0, 6},
    {"the core", 3725, 4276, 3, 1, 5},
    {"between", 6000, 3000, 6, 1, 6},
    {"the sparse rim", 1500, 4096, 10, 1, 8},
};
// Ranges in hundredths of a light year, 2.5 to 15 light years.
const int32_t Ranges[] = {250, 400, 600, 800, 1000, 1250, 1500};

TEST(RouteProperty, RandomRoutesMatchABreadthFirstSearch) {
    // The fixed seed draws the same pairs, ranges and outcomes on every run.
    std::mt19937 random(20261213);
    int32_t found = 0, none = 0;
    for (const Region& region : Regions) {
        VariantScope variant(region.variant);
        for (int32_t p = 0; p < region.pairs; p++) {
            SystemId from = randomStar(random, region.x, region.y, region.spread);
            SystemId to = randomStar(random, region.x, region.y, region.spread);
            int32_t range = Ranges[random() % (sizeof Ranges / sizeof Ranges[0])];
            // A region whose tried sectors were all empty yields 0 and stops the test here.
            ASSERT_TRUE(from && to) << region.name;
            std::string what = std::string(region.name) + " " + std::to_string(from) + " to " +
                               std::to_string(to) + " range " + std::to_string(range);
            Reference ref(from, to, range);
            RouteResult r;
            planRoute(from, to, range, nullptr, &r);
            expectRouteMatches(ref, from, to, range, r, what);
            (r.outcome == RouteFound ? found : none)++;
            // Held to almost no memory, the search finds the route in halves: the same count
            // and length, whichever of equal routes it takes.
            RouteOptions tight;
            tight.memoryLimit = 1;
            RouteResult halves;
            planRoute(from, to, range, nullptr, &halves, tight);
            expectRouteMatches(ref, from, to, range, halves, what + " in halves");
        }
    }
    // The table of regions gives both kinds of answer.
    EXPECT_GT(found, 10);
    EXPECT_GT(none, 2);
}

// Planning twice, and once more with the sector cache off, must give the same hops: the result
// depends neither on earlier runs nor on the cache.
TEST(RouteProperty, TheSameRouteOnEveryRunWithOrWithoutTheCache) {
    VariantScope variant(1);
    SystemId from = makeSystemId(3720, 4270, 3), to = makeSystemId(3732, 4281, 5);
    RouteResult first, second, uncached;
    planRoute(from, to, 900, nullptr, &first);
    planRoute(from, to, 900, nullptr, &second);
    setSectorCacheEnabled(false);
    planRoute(from, to, 900, nullptr, &uncached);
    // The cache is switched back on before any ASSERT can return, so a failure doesn't leave it
    // off for later tests.
    setSectorCacheEnabled(true);
    ASSERT_EQ(first.outcome, RouteFound);
    ASSERT_EQ(first.hops.size(), second.hops.size());
    ASSERT_EQ(first.hops.size(), uncached.hops.size());
    for (size_t i = 0; i < first.hops.size(); i++) {
        EXPECT_EQ(first.hops[i].id, second.hops[i].id) << i;
        EXPECT_EQ(first.hops[i].id, uncached.hops[i].id) << i;
    }
}

// Two searches at once, in the two editions, through the sector whose stars differ between
// them: each gets what it gets alone.
TEST(RouteThreads, SearchesOnSeveralThreadsEachKeepTheirVariant) {
    SystemId from = makeSystemId(5940, 5441, 2), to = makeSystemId(5949, 5449, 1);
    RouteResult alone[2], together[2];
    for (uint8_t v = 0; v < 2; v++) {
        VariantScope variant(v);
        planRoute(from, to, 900, nullptr, &alone[v]);
        ASSERT_EQ(alone[v].outcome, RouteFound) << int(v);
    }
    // This is the test's premise: the two editions must give different totals, or a search run in
    // the wrong edition would go unnoticed.
    EXPECT_NE(alone[0].hops.back().total, alone[1].hops.back().total);
    std::thread threads[2];
    for (uint8_t v = 0; v < 2; v++)
        threads[v] = std::thread([&, v] {
            // Each thread sets its own edition before planning. If the setting were shared between
            // threads, one search would run in the other's edition and its hops would differ from
            // its solo run.
            galaxyVariant = v;
            planRoute(from, to, 900, nullptr, &together[v]);
        });
    // Both threads are joined before their results are read.
    for (std::thread& t : threads) t.join();
    for (int v = 0; v < 2; v++) {
        ASSERT_EQ(alone[v].outcome, together[v].outcome) << v;
        ASSERT_EQ(alone[v].hops.size(), together[v].hops.size()) << v;
        for (size_t i = 0; i < alone[v].hops.size(); i++)
            EXPECT_EQ(alone[v].hops[i].id, together[v].hops[i].id) << v << " " << i;
    }
}

} // namespace
