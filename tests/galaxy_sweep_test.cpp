// Every system of a large sample, generated under both editions' rules: the densest core
// sectors, every special sector, the sectors around home. Each list must keep the generator's
// promises; run under the sanitizers this also proves nothing reads or writes out of bounds.
#include "galaxy/bodies.h"
#include "galaxy/handmade.h"
#include "galaxy/planetpage.h"
#include "galaxy/tradepage.h"
#include "support/galaxy_support.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

struct Sector {
    uint32_t x, y;
};

std::vector<Sector> sampleSectors() {
    std::vector<Sector> sectors;
    // The core: row 64 of the density map reads 255 over columns 56..71.
    for (uint32_t y = 4096; y < 4096 + 24; y++)
        for (uint32_t x = 3584; x < 3584 + 64; x++) sectors.push_back({x, y});
    for (int s = 0; s < SpecialSectorCount; s++)
        sectors.push_back({SpecialSectors[s][0], SpecialSectors[s][1]});
    for (uint32_t y = HomeSectorY - 20; y < HomeSectorY + 20; y++)
        for (uint32_t x = HomeSectorX - 20; x < HomeSectorX + 20; x++) sectors.push_back({x, y});
    // The galaxy's edge and beyond it.
    sectors.push_back({0, 0});
    sectors.push_back({8191, 8191});
    sectors.push_back({8192, 100});
    return sectors;
}

// Checks one generated list; returns the number of records it holds.
int32_t checkList(SystemId id, const Body* bodies, int32_t count, bool handMade) {
    int32_t n = count < 0 ? -count : count;
    EXPECT_LE(n, MaxBodies) << std::hex << id;
    for (int32_t i = 0; i < n; i++) {
        const Body& b = bodies[i];
        EXPECT_NE(b.mass, 0u) << std::hex << id << " " << i;
        EXPECT_LE(b.parent, i) << std::hex << id << " " << i; // parents come first
        EXPECT_NE(std::memchr(b.name, 0, sizeof b.name), nullptr) << std::hex << id << " " << i;
        EXPECT_LE(b.bodyClass, 35) << std::hex << id << " " << i;
    }
    // Nothing is written past the list.
    for (int32_t i = n; i < MaxBodies; i++) {
        static const Body zero{};
        EXPECT_EQ(std::memcmp(&bodies[i], &zero, sizeof zero), 0) << std::hex << id << " " << i;
    }
    // Generated systems hold at most 18 settlements; hand-made lists have their own.
    EXPECT_TRUE(handMade || lastGeneration.settlements <= 18) << std::hex << id;
    return n;
}

TEST(GalaxySweep, EveryListKeepsTheGeneratorsPromises) {
    buildHandMadeStore();
    static SystemBodies bodies;
    StarRecord stars[64];
    int64_t systems = 0, full = 0, maxStars = 0;
    for (uint8_t variant : {1, 0}) {
        VariantScope v(variant);
        for (const Sector& s : sampleSectors()) {
            int32_t n = generateSectorStars(stars, s.x, s.y);
            if (n > maxStars) maxStars = n;
            for (int32_t i = 0; i < n; i++) {
                SystemId id = makeSystemId(s.x, s.y, static_cast<uint32_t>(i));
                int32_t count = generateSystem(bodies, id);
                if (checkList(id, bodies, count, stars[i].type & 0x80) == MaxBodies) full++;
                systems++;
                if (::testing::Test::HasFailure()) return;
            }
        }
    }
    EXPECT_GE(systems, 100000);
    EXPECT_EQ(maxStars, 63);
    EXPECT_GT(full, 0); // the limit was reached, and held
}

TEST(GalaxySweep, PagesOfManySystems) {
    buildHandMadeStore();
    static PageText page;
    TradeCentre home;
    ASSERT_TRUE(tradeCentreAt(0x02A49718, &home));
    StarRecord stars[64];
    int pages = 0;
    for (uint8_t variant : {1, 0}) {
        VariantScope v(variant);
        for (const Sector& s : sampleSectors()) {
            if (s.y % 5 != 0 && findSpecialSector(s.x, s.y) < 0) continue;
            int32_t n = generateSectorStars(stars, s.x, s.y);
            for (int32_t i = 0; i < n; i += 3) {
                SystemId id = makeSystemId(s.x, s.y, static_cast<uint32_t>(i));
                tradeScreenText(id, home, page);
                EXPECT_EQ(std::strlen(page.text), page.length);
                EXPECT_GT(page.length, 0u);
                planetScreenText(id, page);
                for (const BodyTreeEntry& e : BodyTree) {
                    if (!e.title) break;
                    EXPECT_GE(e.depth, 0);
                }
                pages++;
            }
        }
    }
    EXPECT_GT(pages, 1000);
}

} // namespace
