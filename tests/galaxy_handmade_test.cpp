// Hand-made systems: the store built from the content rows, and the lists it gives systems.
#include "galaxy/bodygen.h"
#include "galaxy/handmade.h"
#include "support/galaxy_support.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

// Each test starts and ends with a freshly built store, since tests overwrite its records, such as
// record 146.
class HandMadeTest : public ::testing::Test {
  protected:
    void SetUp() override { buildHandMadeStore(); }
    void TearDown() override { buildHandMadeStore(); }
    SystemBodies bodies;
};

// Swaps the two 16-bit halves: 0xAABBCCDD becomes 0xCCDDAABB.
uint32_t rotr16(uint32_t v) {
    return (v >> 16) | (v << 16);
}

// Checks each content row against the store record it names. Names are cut to 19 characters,
// settlements get fixed values, and other bodies are converted into store units.
TEST_F(HandMadeTest, TheStoreHoldsTheRowsInReadyUnits) {
    int filled = 0;
    for (const HandMadeRow& r : HandMadeRows) {
        ASSERT_GE(r.record, 0);
        ASSERT_LT(r.record, HandMadeStoreSize);
        const Body& b = HandMadeStore[r.record];
        EXPECT_STREQ(b.name, std::string(r.name).substr(0, 19).c_str());
        EXPECT_EQ(b.parent, r.parent);
        EXPECT_EQ(b.model, r.model);
        filled++;
        if (std::strcmp(r.kind, "settlement") == 0) {
            EXPECT_EQ(b.mass, 0xFFF60000u);
            EXPECT_EQ(b.bodyClass, BodyCity);
            EXPECT_EQ(b.temperature, 293);
            EXPECT_EQ(b.depthFlags, 3);
            if (r.seed) {
                EXPECT_EQ(b.seed, r.seed);
            }
            continue;
        }
        // Stored masses are one more than the row's, e.g. 33 becomes 34.
        EXPECT_EQ(b.mass, r.mass + 1);
        if (r.seed) {
            EXPECT_EQ(b.seed, rotr16(r.seed));
        }
        EXPECT_EQ(b.bodyClass, r.bodyClass);
        EXPECT_EQ(b.orbitRadius, r.radius);
        // Degrees become a 65536-step turn: 30 gives 30 * 65536 / 360 = 5461.
        EXPECT_EQ(b.phase, static_cast<uint16_t>(r.phase * 65536 / 360));
        EXPECT_EQ(b.eccentricity, r.eccentricity);
        // Tenths of a degree on the same 65536-step turn: 70 gives 1274.
        EXPECT_EQ(b.inclination, static_cast<int16_t>(r.inclination * 65536 / 3600));
        // Celsius to kelvin: 350 gives 623.
        EXPECT_EQ(b.temperature, r.temperature + 273);
        // Depth follows the parent number but stops at 2.
        EXPECT_EQ(b.depthFlags, r.parent < 2 ? r.parent : 2);
        EXPECT_EQ(b.spinFlags, r.spinFlags);
        EXPECT_EQ(b.period, 0u);
        EXPECT_EQ(b.luminosity, 0u);
    }
    EXPECT_EQ(filled, 133);
}

// Rows with no seed of their own take seeds from a fixed supply, one per row in row order; the
// first two are checked.
TEST_F(HandMadeTest, RecordsWithoutSeedsTakeTheSupplyInOrder) {
    const uint32_t supply[2] = {0x12345678, 0xCBC92B31}; // A 4660, B 22136; then 52169, 11057
    int next = 0;
    for (const HandMadeRow& r : HandMadeRows) {
        if (r.seed != 0) continue;
        EXPECT_EQ(HandMadeStore[r.record].seed, supply[next]) << r.name;
        if (++next == 2) break;
    }
    EXPECT_EQ(next, 2);
}

TEST_F(HandMadeTest, ConvertsBodiesAndSettlementsGivenDirectly) {
    addHandMadeBody(146, 33, 0xAABBCCDD, 206, 70, 1, 1725554, 30, 350, 3, 3, 120, "Mercury");
    const Body& b = HandMadeStore[146];
    EXPECT_EQ(b.mass, 34u);
    EXPECT_EQ(b.seed, 0xCCDDAABBu);
    EXPECT_EQ(b.phase, 5461);       // (30 << 16) / 360
    EXPECT_EQ(b.inclination, 1274); // (70 << 16) / 3600
    EXPECT_EQ(b.temperature, 623);
    EXPECT_EQ(b.eccentricity, 206);
    EXPECT_EQ(b.spinFlags, 3);
    EXPECT_EQ(b.depthFlags, 1);
    EXPECT_STREQ(b.name, "Mercury");

    // The settlement overwrites the same record, so every field checked below is the settlement's.
    addHandMadeSettlement(146, 77, -13168, 2868, 3, 5, "A very long settlement name");
    const Body& s = HandMadeStore[146];
    EXPECT_EQ(s.mass, 0xFFF60000u);
    EXPECT_EQ(s.seed, 77u);
    EXPECT_EQ(s.phase, 7587);       // 49152 - ((-862978048 / 36000 = -23971) & 0xFFFF)
    EXPECT_EQ(s.inclination, 5221); // (2868 << 16) / 36000
    EXPECT_EQ(s.bodyClass, BodyCity);
    EXPECT_EQ(s.depthFlags, 3);
    EXPECT_STREQ(s.name, "A very long settlem"); // cut to 19 characters

    // Records outside the store are refused.
    addHandMadeBody(HandMadeStoreSize, 1, 1, 0, 0, 0, 0, 0, 0, 0, 3, 120, "x");
    addHandMadeSettlement(-1, 1, 0, 0, 0, 0, "x");
}

TEST_F(HandMadeTest, IndexedStarsHaveHandMadeBodies) {
    // HandMadeIndex ends with an entry whose id is 0.
    for (const HandMadeIndexEntry* e = HandMadeIndex; e->id != 0; e++) {
        uint8_t type;
        ASSERT_GE(findStar(e->id, nullptr, nullptr, &type, nullptr), 0) << std::hex << e->id;
        // Each indexed star must be findable and must have the 0x80 bit set in its type.
        EXPECT_TRUE(type & 0x80) << std::hex << e->id;
    }
}

// The list of a system, converted the way generation converts it.
void expectList(const Body* bodies, int32_t count, int32_t first) {
    // Compares a generated list with the store records it came from, and with lastGeneration's
    // counters.
    int32_t made = 0, settlements = 0, starports = 0;
    for (int32_t i = 0; i < count; i++) {
        const Body& src = HandMadeStore[first + i];
        const Body& b = bodies[i];
        EXPECT_STREQ(b.name, src.name);
        if (src.bodyClass == BodyCity) {
            // Cities are copied byte for byte.
            EXPECT_EQ(std::memcmp(&b, &src, sizeof b), 0);
            settlements++;
            continue;
        }
        made++;
        // Classes from trading post to orbital city count both as a settlement and as a starport.
        if (src.bodyClass >= BodyTradingPost && src.bodyClass <= BodyOrbitalCity) {
            settlements++;
            starports++;
        }
        // The stored mass loses its added one before conversion, and 63 is added to the exponent.
        EXPECT_EQ(b.mass, bf::addExponent(bf::fromInt(src.mass - 1), 63));
        EXPECT_EQ(b.orbitRadius, bf::addExponent(bf::fromInt(src.orbitRadius), 25));
        EXPECT_EQ(b.seed, src.seed);
        EXPECT_EQ(b.temperature, src.temperature);
        EXPECT_EQ(b.luminosity, 0u); // not copied
        BodyFloat period =
            src.parent ? orbitalPeriod(b.orbitRadius, bodies[src.parent - 1].mass) : 0;
        EXPECT_EQ(b.period, period);
    }
    // When the list leaves room, a zero-mass record ends it.
    if (count < MaxBodies) {
        EXPECT_EQ(bodies[count].mass, 0u);
    }
    EXPECT_EQ(lastGeneration.bodiesMade, made);
    EXPECT_EQ(lastGeneration.settlements, settlements);
    EXPECT_EQ(lastGeneration.starports, starports);
    EXPECT_FALSE(lastGeneration.overflow);
}

// Counts records from first up to the first zero mass, the end of the store or MaxBodies,
// whichever comes first.
int32_t listLength(int32_t first) {
    int32_t n = 0;
    while (first + n < HandMadeStoreSize && n < MaxBodies && HandMadeStore[first + n].mass != 0)
        n++;
    return n;
}

TEST_F(HandMadeTest, IndexedSystemsTakeTheirLists) {
    for (const HandMadeIndexEntry* e = HandMadeIndex; e->id != 0; e++) {
        int32_t count = generateSystem(bodies, e->id);
        EXPECT_EQ(count, listLength(e->firstRecord)) << std::hex << e->id;
        expectList(bodies, count, e->firstRecord);
    }
    // The home star's list starts with the home star.
    generateSystem(bodies, 0x02A49718);
    EXPECT_EQ(bodies[0].parent, 0);
    // The home star's mass is its row's mass converted, since the stored extra one is removed
    // again.
    EXPECT_EQ(bodies[0].mass, bf::addExponent(bf::fromInt(HandMadeRows[0].mass), 63));
}

TEST_F(HandMadeTest, OtherIdsTakeTheFallbackList) {
    // Index 5 of the home sector has no index entry, so the fallback list applies.
    SystemId unlisted = makeSystemId(5912, 5412, 5);
    GenerationCounters zero{};
    // The counters are cleared before the direct load that expectList checks them against.
    lastGeneration = zero;
    int32_t count = loadHandMadeSystem(bodies, unlisted);
    EXPECT_EQ(count, listLength(HandMadeFallbackRecord));
    expectList(bodies, count, HandMadeFallbackRecord);
}

TEST_F(HandMadeTest, EarthWeighsOneEarthMass) {
    // A planet of 598 units: stored as 599, generated as fromInt(598) with the mass offset.
    generateSystem(bodies, 0x02A49718);
    bool seen = false;
    for (int32_t i = 0; i < MaxBodies && bodies[i].mass != 0; i++)
        if (bodies[i].mass == 0x00494AC0 &&
            bodies[i].orbitRadius == bf::addExponent(bf::fromInt(4458427), 25)) {
            seen = true;
            EXPECT_EQ(bodies[i].orbitRadius, 0x00304407u);
        }
    EXPECT_TRUE(seen);
}

} // namespace
