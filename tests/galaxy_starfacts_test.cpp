// The facts the map's colour modes and filters show: each star's from its own economy row and its
// generated system; the shortcut that skips generating systems where no settlement can be; the
// sector cache keeping a sector's facts with its stars, per variant, from several threads at once.
#include "galaxy/bodies.h"
#include "galaxy/economy.h"
#include "galaxy/sectorcache.h"
#include "galaxy/starfacts.h"
#include "galaxy/tradeadvisor.h"
#include "galaxy/workpool.h"
#include "support/galaxy_support.h"

#include <gtest/gtest.h>

#include <cstring>
#include <thread>
#include <vector>

namespace {

// Calls visit(id, record) for every star of the sectors x0..x1, y0..y1 (inclusive), special ones
// included, in the active variant.
template <typename Visit>
void forEachStar(int32_t x0, int32_t y0, int32_t x1, int32_t y1, Visit visit) {
    StarRecord stars[64];
    for (int32_t y = y0; y <= y1; y++)
        for (int32_t x = x0; x <= x1; x++) {
            int32_t n =
                generateSectorStars(stars, static_cast<uint32_t>(x), static_cast<uint32_t>(y));
            for (int32_t i = 0; i < n; i++)
                visit(makeSystemId(static_cast<uint32_t>(x), static_cast<uint32_t>(y),
                                   stars[i].index),
                      stars[i]);
        }
}

bool sameFacts(const StarFacts& a, const StarFacts& b) {
    return a.population == b.population && a.techLevel == b.techLevel &&
           a.government == b.government && a.allegiance == b.allegiance && a.starport == b.starport;
}

bool sameFacts(const SectorFacts& a, const SectorFacts& b) {
    for (int32_t i = 0; i < 64; i++)
        if (!sameFacts(a.star[i], b.star[i])) return false;
    return true;
}

TEST(StarFacts, ComeFromTheStarsOwnEconomyRow) {
    for (uint8_t variant : {0, 1}) {
        VariantScope scope(variant);
        // Home and its hand-made rows, the generic bands around it, an excluded sector of the
        // later edition, and the far galaxy.
        struct Box {
            int32_t x0, y0, x1, y1;
        } boxes[] = {{5910, 5410, 5914, 5414},
                     {5917, 5412, 5918, 5413},
                     {5909, 5417, 5911, 5418},
                     {5932, 5412, 5932, 5412},
                     {4096, 4096, 4097, 4096}};
        for (const Box& b : boxes)
            forEachStar(b.x0, b.y0, b.x1, b.y1, [](SystemId id, const StarRecord& star) {
                const EconomyRow& row = economyRow(id);
                StarFacts f = starFacts(id, star.type, false);
                EXPECT_EQ(f.population, row.population) << std::hex << id;
                EXPECT_EQ(f.techLevel, techLevel(row)) << std::hex << id;
                EXPECT_EQ(f.government, row.government & 63) << std::hex << id;
                EXPECT_EQ(f.allegiance, (row.government >> 6) & 7) << std::hex << id;
                EXPECT_EQ(f.starport, 0) << "not asked for";
            });
    }
}

// Every star of the boxes: the starport is the trade page's, and where the shortcut says no
// settlement can be, the generated system has no city, no starport and no settlement at all.
TEST(StarFacts, StarportsAreTheTradePagesAndTheShortcutSkipsOnlyEmptySystems) {
    struct Box {
        uint8_t variant;
        int32_t x0, y0, x1, y1;
    } boxes[] = {
        {1, 5910, 5410, 5914, 5414}, // the hand-made systems and the richest rows
        {0, 5910, 5410, 5914, 5414},
        {1, 5920, 5410, 5921, 5412}, // development 51 and 12 (the bands at 7 and 10 sectors)
        {1, 5926, 5410, 5927, 5411}, // development 2, 14 sectors out
        {1, 5912, 5430, 5912, 5430}, // development 2 or 12 by the star's index
        {1, 4096, 4096, 4096, 4096}, // development 0
    };
    int32_t skipped = 0, ports = 0;
    SystemBodies bodies;
    for (const Box& b : boxes) {
        VariantScope scope(b.variant);
        forEachStar(b.x0, b.y0, b.x1, b.y1, [&](SystemId id, const StarRecord& star) {
            EXPECT_EQ(starFacts(id, star.type, true).starport, systemHasStarport(id))
                << std::hex << id;
            ports += systemHasStarport(id);
            if (settlementsPossible(id, star.type, economyRow(id).development)) return;
            skipped++;
            int32_t n = generateSystem(bodies, id);
            EXPECT_EQ(lastGeneration.settlements, 0) << std::hex << id;
            for (int32_t i = 0; i < n && i < MaxBodies; i++)
                EXPECT_LT(bodies[i].bodyClass, BodyTradingPost) << std::hex << id << " body " << i;
        });
    }
    EXPECT_GT(skipped, 100);
    EXPECT_GT(ports, 50);
}

TEST(StarFacts, TheSpecialWorldsKeepTheirStarportsBelowEveryThreshold) {
    VariantScope scope(1);
    // Their starports come at any development; the shortcut must not pass them over.
    for (SystemId id : {0x02AE1718u, 0x0EB6973Du, 0x1AA89738u})
        EXPECT_TRUE(settlementsPossible(id, 0, 0)) << std::hex << id;
    EXPECT_FALSE(settlementsPossible(0x02AE1719u, 0, 15));
    EXPECT_TRUE(settlementsPossible(0x02AE1719u, 0, 16));
    EXPECT_TRUE(settlementsPossible(0x02AE1719u, 0x84, 0)) << "a hand-made system";
}

TEST(StarFacts, ASectorsFactsGoByTheStarsIndex) {
    VariantScope scope(1);
    SectorHandle home = cachedSector(HomeSectorX, HomeSectorY);
    SectorFacts facts;
    sectorFacts(home->x, home->y, home->byDepth, home->count, &facts);
    for (int32_t k = 0; k < home->count; k++) {
        const StarRecord& star = home->byDepth[k];
        SystemId id = makeSystemId(home->x, home->y, star.index);
        EXPECT_TRUE(sameFacts(facts.star[star.index], starFacts(id, star.type, true))) << k;
    }
    // Sol: population band 9, tech level 12, Federal Democracy, Federation.
    EXPECT_EQ(facts.star[0].population, 9);
    EXPECT_EQ(facts.star[0].techLevel, 12);
    EXPECT_EQ(facts.star[0].government, 5);
    EXPECT_EQ(facts.star[0].allegiance, 2);
}

SectorFacts freshFacts(uint32_t x, uint32_t y) {
    SectorStars s;
    generateSectorEntry(&s, x, y);
    SectorFacts f;
    sectorFacts(x, y, s.byDepth, s.count, &f);
    return f;
}

class SectorCacheFacts : public ::testing::Test {
  protected:
    void SetUp() override {
        setSectorCacheEnabled(true);
        setSectorCacheLimit(DefaultSectorCacheLimit);
        clearSectorCache();
        galaxyVariant = 1;
    }
    void TearDown() override {
        setSectorCacheEnabled(true);
        setSectorCacheLimit(DefaultSectorCacheLimit);
        clearSectorCache();
        galaxyVariant = 1;
    }
};

TEST_F(SectorCacheFacts, AreKeptWithTheSectorAndAreWhatWorkingThemOutGives) {
    FactsHandle first = cachedSectorFacts(HomeSectorX, HomeSectorY);
    EXPECT_TRUE(sameFacts(*first, freshFacts(HomeSectorX, HomeSectorY)));
    EXPECT_EQ(cachedSectorFacts(HomeSectorX, HomeSectorY), first) << "kept, not worked out again";
    EXPECT_EQ(sectorCacheEntries(), 1u) << "the facts share the sector's entry";
    size_t withFacts = sectorCacheBytes();
    clearSectorCache();
    cachedSector(HomeSectorX, HomeSectorY);
    EXPECT_LT(sectorCacheBytes(), withFacts) << "the facts count in the cache's room";
    // Outside the galaxy there is nothing to tell.
    FactsHandle outside = cachedSectorFacts(8192, 5);
    for (const StarFacts& f : outside->star) EXPECT_EQ(f.population + f.starport, 0);
}

TEST_F(SectorCacheFacts, AreKeptPerVariant) {
    // Sector (-1, 5) from home is excluded from the later edition's bands: its stars take row -1,
    // which in that edition belongs to the Alliance; the earlier edition gives them a band's row.
    uint32_t x = HomeSectorX - 1, y = HomeSectorY + 5;
    FactsHandle later = cachedSectorFacts(x, y);
    galaxyVariant = 0;
    FactsHandle earlier = cachedSectorFacts(x, y);
    EXPECT_TRUE(sameFacts(*earlier, freshFacts(x, y)));
    galaxyVariant = 1;
    EXPECT_EQ(cachedSectorFacts(x, y), later);
    EXPECT_EQ(later->star[0].allegiance, 3);
    EXPECT_EQ(earlier->star[0].allegiance, 0);
}

TEST_F(SectorCacheFacts, ABoxIsPreparedOnAllCoresAndStaysWithinTheRoom) {
    prepareSectorFacts(HomeSectorX - 4, HomeSectorY - 4, HomeSectorX + 4, HomeSectorY + 4);
    EXPECT_EQ(sectorCacheEntries(), 81u);
    for (uint32_t y = HomeSectorY - 4; y <= HomeSectorY + 4; y += 4)
        for (uint32_t x = HomeSectorX - 4; x <= HomeSectorX + 4; x += 4)
            EXPECT_TRUE(sameFacts(*cachedSectorFacts(x, y), freshFacts(x, y))) << x << "," << y;
    // A small room: sectors and their facts go together, the oldest first.
    setSectorCacheLimit(64 << 10);
    prepareSectorFacts(4000, 4000, 4031, 4031);
    EXPECT_LE(sectorCacheBytes(), size_t{64} << 10);
    EXPECT_GT(sectorCacheEntries(), 0u);
    // Without the cache, facts are worked out anew and nothing is kept.
    setSectorCacheEnabled(false);
    EXPECT_TRUE(sameFacts(*cachedSectorFacts(HomeSectorX, HomeSectorY),
                          freshFacts(HomeSectorX, HomeSectorY)));
    prepareSectorFacts(HomeSectorX - 1, HomeSectorY - 1, HomeSectorX + 1, HomeSectorY + 1);
    EXPECT_EQ(sectorCacheEntries(), 0u);
}

// Threads asking for the facts of the same sectors while others prepare them and the room is
// small enough to let entries go: every answer is the sector's facts (run under the thread
// sanitizer too).
TEST_F(SectorCacheFacts, SeveralThreadsAtOnceGetTheSameFacts) {
    setSectorCacheLimit(256 << 10);
    const uint32_t x0 = HomeSectorX - 6, y0 = HomeSectorY - 6;
    std::vector<SectorFacts> expected;
    for (uint32_t k = 0; k < 36; k++)
        expected.push_back(freshFacts(x0 + 2 * (k % 6), y0 + 2 * (k / 6)));
    std::vector<std::thread> threads;
    std::vector<int32_t> wrong(4, 0);
    for (int32_t t = 0; t < 4; t++)
        threads.emplace_back([&, t] {
            galaxyVariant = 1;
            for (int32_t round = 0; round < 3; round++) {
                if (t == 0) prepareSectorFacts(x0, y0, x0 + 11, y0 + 11);
                for (uint32_t k = 0; k < 36; k++) {
                    uint32_t i = (k + 7 * static_cast<uint32_t>(t)) % 36;
                    FactsHandle f = cachedSectorFacts(x0 + 2 * (i % 6), y0 + 2 * (i / 6));
                    if (!sameFacts(*f, expected[i])) wrong[static_cast<size_t>(t)]++;
                }
            }
        });
    for (std::thread& t : threads) t.join();
    for (int32_t t = 0; t < 4; t++) EXPECT_EQ(wrong[static_cast<size_t>(t)], 0) << "thread " << t;
}

TEST(EconomyRows, AreFoundByIdAsAScanWouldFindThem) {
    for (uint8_t variant : {0, 1}) {
        VariantScope scope(variant);
        const EconomyRow* table = variant ? EconomyTableB : EconomyTableA;
        int32_t rows = variant ? EconomyHandMadeRowsB : EconomyHandMadeRowsA;
        for (int32_t i = 0; i < rows; i++) {
            int32_t scanned = -1;
            for (int32_t k = 0; k < rows && scanned < 0; k++)
                if (table[8 + k].id == table[8 + i].id) scanned = k;
            EXPECT_EQ(economyRowIndex(table[8 + i].id), scanned) << "row " << i;
        }
    }
}

} // namespace
