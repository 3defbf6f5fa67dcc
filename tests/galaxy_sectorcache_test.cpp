// The sector cache and the worker pool: a cached sector is exactly what generating it gives, in
// the order the map draws it; the cache keeps within its room; the pool runs every piece once.
#include "galaxy/sectorcache.h"
#include "galaxy/workpool.h"
#include "support/galaxy_support.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

namespace {

// The map's own reading of a sector: its count, its list sorted highest first (stable).
std::vector<StarRecord> mapList(uint32_t x, uint32_t y) {
    StarRecord list[64];
    int32_t n = sectorStarCount(x, y, 0);
    if (n >= 0) {
        fillSectorStarList(x, y, n);
        std::copy(CurrentSectorList, CurrentSectorList + n, list);
    } else {
        int32_t k = -1 - n;
        n = k < SpecialSectorCount - 1 ? generateSectorStars(list, x, y) : 0;
    }
    for (int32_t i = 1; i < n; i++)
        for (int32_t j = i; j > 0 && list[j - 1].z < list[j].z; j--)
            std::swap(list[j - 1], list[j]);
    return std::vector<StarRecord>(list, list + n);
}

bool sameStar(const StarRecord& a, const StarRecord& b) {
    return a.z == b.z && a.y == b.y && a.x == b.x && a.index == b.index && a.type == b.type &&
           a.multiplicity == b.multiplicity;
}

void expectMatchesGeneration(const SectorStars& s, uint32_t x, uint32_t y) {
    StarRecord generated[64];
    int32_t n = generateSectorStars(generated, x, y);
    ASSERT_EQ(s.count, n) << x << "," << y;
    EXPECT_EQ(s.variant, galaxyVariant);
    // Every generated star is there once.
    for (int32_t i = 0; i < n; i++) {
        int32_t found = 0;
        for (int32_t k = 0; k < n; k++) found += sameStar(s.byDepth[k], generated[i]);
        EXPECT_EQ(found, 1) << x << "," << y << " star " << i;
    }
    // The map's stars, in the map's order.
    std::vector<StarRecord> map = mapList(x, y);
    ASSERT_EQ(s.mapCount, map.size()) << x << "," << y;
    std::vector<StarRecord> shown;
    uint8_t brightest = 0;
    for (int32_t k = 0; k < n; k++)
        if (s.byDepth[k].index < s.mapCount) shown.push_back(s.byDepth[k]);
    for (const StarRecord& r : map)
        if ((r.type & 31) < 14) brightest = std::max<uint8_t>(brightest, r.type & 31);
    ASSERT_EQ(shown.size(), map.size());
    for (size_t k = 0; k < map.size(); k++)
        EXPECT_TRUE(sameStar(shown[k], map[k])) << x << "," << y << " position " << k;
    EXPECT_EQ(s.brightestType, brightest) << x << "," << y;
}

struct Place {
    uint32_t x, y;
    const char* what;
};
const Place Places[] = {
    {5912, 5412, "home"},
    {5944, 5444, "the sector whose stars change with the variant"},
    {5910, 5416, "the special entry that only hides its stars"},
    {5920, 5412, "a generated sector near home"},
    {4096, 4100, "the core"},
    {0, 0, "the empty corner"},
};

TEST(SectorCache, ASectorIsWhatGeneratingItGivesInBothVariants) {
    clearSectorCache();
    for (uint8_t variant : {1, 0}) {
        VariantScope scope(variant);
        for (const Place& p : Places) {
            SCOPED_TRACE(p.what);
            SectorHandle first = cachedSector(p.x, p.y);
            expectMatchesGeneration(*first, p.x, p.y);
            EXPECT_EQ(cachedSector(p.x, p.y).get(), first.get()); // kept, not made again
        }
    }
    // The variant is part of the key.
    SectorHandle one, zero;
    {
        VariantScope scope(1);
        one = cachedSector(5944, 5444);
    }
    {
        VariantScope scope(0);
        zero = cachedSector(5944, 5444);
    }
    EXPECT_NE(one.get(), zero.get());
    EXPECT_FALSE(sameStar(one->byDepth[0], zero->byDepth[0]) &&
                 sameStar(one->byDepth[1], zero->byDepth[1]));
}

TEST(SectorCache, AFullSectorHoldsItsSixtyThirdStarButTheMapShowsSixtyTwo) {
    uint32_t x = 0, y = 0;
    bool found = false;
    for (y = 4096; y < 4160 && !found; y++)
        for (x = 3584; x < 4608 && !found; x++) found = sectorDensity(x, y, 0) == 63;
    ASSERT_TRUE(found);
    x--, y--;
    SectorHandle s = cachedSector(x, y);
    EXPECT_EQ(s->count, 63);
    EXPECT_EQ(s->mapCount, 62);
    expectMatchesGeneration(*s, x, y);
}

TEST(SectorCache, OutsideTheGalaxyIsEmpty) {
    for (uint32_t c : {8192u, 0xFFFFFFFFu}) {
        SectorHandle s = cachedSector(c, 5412);
        EXPECT_EQ(s->count, 0);
        EXPECT_EQ(s->mapCount, 0);
    }
}

TEST(SectorCache, KeepsWithinItsRoomAndMakesAgainWhatItLetGo) {
    clearSectorCache();
    setSectorCacheLimit(64 << 10);
    prepareSectors(4000, 4000, 4099, 4099);
    EXPECT_LE(sectorCacheBytes(), size_t{64} << 10);
    EXPECT_GT(sectorCacheEntries(), 0u);
    for (uint32_t k = 0; k < 100; k += 7)
        expectMatchesGeneration(*cachedSector(4000 + k, 4000 + k), 4000 + k, 4000 + k);
    EXPECT_LE(sectorCacheBytes(), size_t{64} << 10);
    setSectorCacheLimit(DefaultSectorCacheLimit);
    clearSectorCache();
    EXPECT_EQ(sectorCacheEntries(), 0u);
}

TEST(SectorCache, PreparedSectorsAreKeptAndRight) {
    clearSectorCache();
    prepareSectors(5905, 5405, 5920, 5420);
    EXPECT_EQ(sectorCacheEntries(), 16u * 16u);
    for (uint32_t y = 5405; y <= 5420; y += 5)
        for (uint32_t x = 5905; x <= 5920; x += 3)
            expectMatchesGeneration(*cachedSector(x, y), x, y);
    // A box reaching past the galaxy's edge is cut at it.
    clearSectorCache();
    prepareSectors(-3, -3, 2, 2);
    EXPECT_EQ(sectorCacheEntries(), 9u);
}

TEST(SectorCache, OffMakesEverySectorAfreshAndKeepsNothing) {
    setSectorCacheEnabled(false);
    SectorHandle a = cachedSector(5920, 5412), b = cachedSector(5920, 5412);
    EXPECT_NE(a.get(), b.get());
    expectMatchesGeneration(*a, 5920, 5412);
    EXPECT_EQ(sectorCacheEntries(), 0u);
    setSectorCacheEnabled(true);
}

TEST(SectorCache, ThreadsReadAndFillItTogether) {
    clearSectorCache();
    setSectorCacheLimit(256 << 10); // small, so that threads evict what others read
    std::atomic<int32_t> wrong{0};
    std::vector<std::thread> threads;
    for (int32_t t = 0; t < 4; t++)
        threads.emplace_back([t, &wrong] {
            galaxyVariant = static_cast<uint8_t>(t & 1);
            for (uint32_t i = 0; i < 600; i++) {
                uint32_t x = 5890 + (i * 7 + static_cast<uint32_t>(t)) % 60, y = 5400 + i % 30;
                SectorHandle s = cachedSector(x, y);
                StarRecord list[64];
                if (s->count != generateSectorStars(list, x, y) || s->variant != galaxyVariant)
                    wrong++;
            }
        });
    for (std::thread& t : threads) t.join();
    EXPECT_EQ(wrong.load(), 0);
    setSectorCacheLimit(DefaultSectorCacheLimit);
}

void countPiece(int32_t i, void* context) {
    auto& hits = *static_cast<std::vector<std::atomic<int32_t>>*>(context);
    hits[static_cast<size_t>(i)]++;
}

TEST(WorkPool, RunsEveryPieceOnceAlsoFromTwoThreadsAtOnce) {
    EXPECT_GE(workerCount(), 1);
    std::vector<std::atomic<int32_t>> hits(5000);
    auto run = [&hits] {
        for (int32_t round = 0; round < 20; round++) parallelFor(5000, countPiece, &hits);
    };
    std::thread other(run);
    run();
    other.join();
    for (size_t i = 0; i < hits.size(); i++) ASSERT_EQ(hits[i].load(), 40) << i;
    parallelFor(0, countPiece, &hits); // nothing to do
}

struct Held {
    std::atomic<int32_t> inside{0};
    std::atomic<bool> release{false};
};

// Waits for the release (five seconds at the most, so that a fault cannot hang the tests).
void holdPiece(int32_t, void* context) {
    auto& held = *static_cast<Held*>(context);
    held.inside++;
    auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!held.release && std::chrono::steady_clock::now() < until) std::this_thread::yield();
    held.inside--;
}

// A long batch of another thread (a search's) does not hold up a call from this one (the
// window's): the call does its pieces itself.
TEST(WorkPool, ACallWhileTheWorkersAreBusyRunsOnItsOwnThread) {
    Held held;
    std::thread search([&held] { parallelFor(workerCount() + 1, holdPiece, &held); });
    auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (held.inside == 0 && std::chrono::steady_clock::now() < until) std::this_thread::yield();
    ASSERT_GT(held.inside.load(), 0);
    std::vector<std::atomic<int32_t>> hits(500);
    parallelFor(500, countPiece, &hits);
    EXPECT_GT(held.inside.load(), 0) << "the call waited for the other batch";
    held.release = true;
    search.join();
    for (size_t i = 0; i < hits.size(); i++) ASSERT_EQ(hits[i].load(), 1) << i;
}

// The caller's own work beside a batch: it runs on the calling thread while the free workers take
// the pieces (with busy workers, the pieces run after it), and every piece runs once.
struct Alongside {
    std::vector<std::atomic<int32_t>> hits = std::vector<std::atomic<int32_t>>(200);
    std::thread::id caller;
    std::chrono::milliseconds patience; // how long the caller's work looks for finished pieces
    bool onCaller = false, sawPieces = false;
};

void countAlongsidePiece(int32_t i, void* context) {
    static_cast<Alongside*>(context)->hits[static_cast<size_t>(i)]++;
}

void watchPieces(void* context) {
    auto& a = *static_cast<Alongside*>(context);
    a.onCaller = std::this_thread::get_id() == a.caller;
    auto until = std::chrono::steady_clock::now() + a.patience;
    while (!a.sawPieces && std::chrono::steady_clock::now() < until) {
        for (auto& hit : a.hits) a.sawPieces = a.sawPieces || hit.load() > 0;
        std::this_thread::yield();
    }
}

TEST(WorkPool, TheCallerWorksAlongsideTheBatch) {
    for (bool busy : {false, true}) {
        SCOPED_TRACE(busy ? "workers busy" : "workers free");
        Held held;
        std::thread search;
        if (busy) {
            search = std::thread([&held] { parallelFor(workerCount() + 1, holdPiece, &held); });
            auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
            while (held.inside == 0 && std::chrono::steady_clock::now() < until)
                std::this_thread::yield();
        }
        Alongside a;
        a.caller = std::this_thread::get_id();
        // Busy workers cannot take a piece before the caller's work ends: a short look shows it.
        a.patience = std::chrono::milliseconds(busy ? 50 : 5000);
        parallelForAlongside(static_cast<int32_t>(a.hits.size()), countAlongsidePiece, watchPieces,
                             &a);
        held.release = true;
        if (search.joinable()) search.join();
        EXPECT_TRUE(a.onCaller);
        // Free workers do pieces while the caller is busy; busy ones leave them all for after.
        if (workerCount() > 1) {
            EXPECT_EQ(a.sawPieces, !busy);
        }
        for (size_t i = 0; i < a.hits.size(); i++) ASSERT_EQ(a.hits[i].load(), 1) << i;
    }
}

void recordVariant(int32_t i, void* context) {
    static_cast<std::atomic<int32_t>*>(context)[i] = galaxyVariant;
}

TEST(WorkPool, PiecesSeeTheCallersVariant) {
    for (uint8_t variant : {0, 1}) {
        VariantScope scope(variant);
        std::atomic<int32_t> seen[64];
        parallelFor(64, recordVariant, seen);
        for (auto& v : seen) EXPECT_EQ(v.load(), variant);
    }
}

struct Counting {
    std::atomic<int32_t> steps{0};
};

void countUntilStopped(TaskControl* control, void* context) {
    // A task always has its control; saying so keeps gcc at -O3 from warning that the stores
    // below might go to the null control that stopRequested allows.
    if (!control) return;
    auto* c = static_cast<Counting*>(context);
    control->total = 1000000;
    while (!stopRequested(control) && c->steps < 1000000) {
        c->steps++;
        control->done = c->steps.load();
        std::this_thread::yield();
    }
}

void countTen(TaskControl* control, void* context) {
    for (int32_t i = 0; i < 10; i++) static_cast<Counting*>(context)->steps++;
    control->done = 10;
}

TEST(BackgroundTask, RunsToItsEndOrStopsWhenAsked) {
    BackgroundTask task;
    EXPECT_FALSE(backgroundTaskRunning(&task));
    Counting ten;
    startBackgroundTask(&task, countTen, &ten);
    while (backgroundTaskRunning(&task)) std::this_thread::yield();
    EXPECT_EQ(ten.steps.load(), 10);
    EXPECT_EQ(task.control.done.load(), 10);

    Counting endless;
    startBackgroundTask(&task, countUntilStopped, &endless);
    while (endless.steps < 5) std::this_thread::yield();
    EXPECT_TRUE(backgroundTaskRunning(&task));
    stopBackgroundTask(&task);
    EXPECT_FALSE(backgroundTaskRunning(&task));
    EXPECT_LT(endless.steps.load(), 1000000);

    // A new start stops the one still running; the destructor stops the last.
    Counting first, second;
    startBackgroundTask(&task, countUntilStopped, &first);
    startBackgroundTask(&task, countUntilStopped, &second);
    EXPECT_LT(first.steps.load(), 1000000);
}

} // namespace
