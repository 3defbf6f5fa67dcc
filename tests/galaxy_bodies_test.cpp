// System bodies: mass classes, the single star, pairs, planet and moon names, cities and
// starports, counters, and what the generator promises about every list it makes.
#include "galaxy/bodies.h"
#include "galaxy/bodygen.h"
#include "galaxy/handmade.h"
#include "support/galaxy_support.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>

namespace {

// Each test gets its own bodies list, while the hand-made store is built only once, before the
// first test of the suite runs.
class SystemBodiesTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() { buildHandMadeStore(); }
    // Bodies are read by 0-based index, but a body's parent field counts from 1, so a parent is
    // found at bodies[parent - 1] and the first body is parent 1.
    SystemBodies bodies;
};

// Calls fn for every star of the generated sectors in [x0, x1) x [y0, y1).
void forEachSystem(uint32_t x0, uint32_t x1, uint32_t y0, uint32_t y1,
                   const std::function<void(SystemId, const StarRecord&)>& fn) {
    // The callback always returns false so the visitor goes on through the whole block; the
    // stalled-orbit test instead returns true to get back the id that matched.
    visitGeneratedStars(x0, x1, y0, y1, [&](SystemId id, const StarRecord& star) {
        fn(id, star);
        return false;
    });
}

// Both ranges include their ends, so BodyCity counts as a settlement too; the city test checks for
// BodyCity before it tries isSettlement.
bool isStar(const Body& b) {
    return b.bodyClass >= BodyFirstStar && b.bodyClass <= BodyLastStar;
}
bool isSettlement(const Body& b) {
    return b.bodyClass >= BodyTradingPost && b.bodyClass <= BodyCity;
}

// The 16 star types go through their table mass to a class; types 13 and 14 share class 31 and
// type 15 gives 0.
TEST(MassClasses, StarTypesBecomeTheirClasses) {
    const uint16_t classes[16] = {18, 20, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 31, 31, 0};
    for (int t = 0; t < 16; t++)
        EXPECT_EQ(MassClassTable[massClassRow(StarTypeMass[t])].bodyClass, classes[t]) << t;
    // Pairs of mass and expected row: 4 still gives row 1 but 5 gives row 2, and 16999999 to
    // 17000000 steps from row 10 to 11, while the last rows are packed into the top few 32-bit
    // values.
    const uint32_t rows[][2] = {{0, 0},           {1, 1},           {4, 1},
                                {5, 2},           {1799, 5},        {16999999, 10},
                                {17000000, 11},   {174999999, 15},  {0xFFFFFFEE, 18},
                                {0xFFFFFFEF, 19}, {0xFFFFFFFE, 22}, {0xFFFFFFFF, 23}};
    for (const auto& r : rows) EXPECT_EQ(massClassRow(r[0]), static_cast<int>(r[1])) << r[0];
    // 16383 still reads entry 255 of the curve, and 16384 is the first value to give the saturated
    // 65535.
    EXPECT_EQ(zoneCurve(16383), ZoneCurve[255]);
    EXPECT_EQ(zoneCurve(16384), 65535u);
    EXPECT_EQ(zoneCurve(64), 10u);
}

// Only the first single type-4 star found in the block is checked; the flag stops every later
// match.
TEST_F(SystemBodiesTest, ASingleTypeFourStar) {
    bool seen = false;
    forEachSystem(5890, 5900, 5390, 5400, [&](SystemId id, const StarRecord& star) {
        if (seen || star.type != 4 || star.multiplicity != 0) return;
        seen = true;
        ASSERT_GT(generateSystem(bodies, id), 0);
        const Body& b = bodies[0];
        EXPECT_EQ(b.mass, bf::addExponent(bf::fromInt(175000000), 63));
        EXPECT_EQ(b.bodyClass, 22);
        EXPECT_EQ(b.model, 141);
        EXPECT_EQ(b.temperature, 5973);
        EXPECT_EQ(b.luminosity, 9310u);
        EXPECT_EQ(b.parent, 0);
        EXPECT_EQ(b.orbitRadius, 0u);
        EXPECT_EQ(b.period, 0u);
        // The star's name ends with a space, so a planet's name is the star's name plus its
        // number, as in "Name 3".
        EXPECT_EQ(std::string(b.name), starNameOf(id) + " ");
        SystemDescriptor d;
        ASSERT_EQ(describeSystem(id, &d), 0);
        EXPECT_EQ(d.primaryMass, 175000000u);
        EXPECT_EQ(d.multiplicity, 0u);
        EXPECT_NE(d.seed, 0u);
    });
    EXPECT_TRUE(seen);
}

TEST_F(SystemBodiesTest, PlanetsAndMoonsAreNumberedUnderTheirParent) {
    int checkedPlanets = 0, checkedMoons = 0;
    forEachSystem(5880, 5930, 5380, 5430, [&](SystemId id, const StarRecord& star) {
        // Multiple stars and types with the high bit set are skipped, so body 1 is the lone star
        // and its children are planets.
        if (star.multiplicity != 0 || (star.type & 0x80)) return;
        int32_t count = generateSystem(bodies, id);
        if (count <= 0) return;
        // Children of a single star are its planets, counted in making order from 1.
        int planet = 0;
        for (int32_t i = 1; i < count; i++) {
            const Body& b = bodies[i];
            if (b.parent != 1 || isSettlement(b)) continue;
            // The count goes up before the renamed check, so a settled world still uses its number
            // and the planets after it keep theirs.
            planet++;
            if (b.depthFlags & 0x80) continue; // renamed as a settled world
            EXPECT_EQ(std::string(b.name), std::string(bodies[0].name) + std::to_string(planet))
                << std::hex << id;
            checkedPlanets++;
            // Its moons take letters from a, unless the planet is settled.
            char letter = 'a';
            for (int32_t k = i + 1; k < count; k++) {
                const Body& m = bodies[k];
                // A moon's parent is i + 1 because parents count from 1 while i counts from 0.
                if (m.parent != i + 1 || isSettlement(m)) continue;
                std::string expected = std::string(b.name) + letter++;
                if (!(m.depthFlags & 0x80)) {
                    // Only the first 19 characters are compared, because a long planet name plus
                    // its letter is cut there.
                    EXPECT_EQ(std::string(m.name), expected.substr(0, 19)) << std::hex << id;
                    checkedMoons++;
                }
            }
        }
    });
    // The minimum counts make sure the block really tested the naming rule and did not pass
    // because nothing matched.
    EXPECT_GT(checkedPlanets, 100);
    EXPECT_GT(checkedMoons, 20);
}

TEST_F(SystemBodiesTest, TheThirdPlanetOfASingleStar) {
    bool seen = false;
    forEachSystem(5880, 5930, 5380, 5430, [&](SystemId id, const StarRecord& star) {
        if (seen || star.multiplicity != 0 || (star.type & 0x80)) return;
        int32_t count = generateSystem(bodies, id);
        int planets = 0;
        // Short-circuiting counts the third planet even when it is renamed; then no check is made,
        // and a later system must supply one.
        for (int32_t i = 1; i < count; i++)
            if (bodies[i].parent == 1 && !isSettlement(bodies[i]) && ++planets == 3 &&
                !(bodies[i].depthFlags & 0x80)) {
                EXPECT_EQ(std::string(bodies[i].name), starNameOf(id) + " 3");
                seen = true;
            }
    });
    EXPECT_TRUE(seen);
}

TEST_F(SystemBodiesTest, BinaryStarsHangFromAPairNode) {
    int pairs = 0;
    forEachSystem(5880, 5930, 5380, 5430, [&](SystemId id, const StarRecord& star) {
        SystemDescriptor d;
        // Exactly one companion, a readable descriptor and a nonzero seed are required; red giants
        // are left out because they take their companion as a satellite instead.
        if ((star.multiplicity & 7) != 1 || describeSystem(id, &d) < 0 || d.seed == 0) return;
        if (d.primaryMass >= 170000000 && d.primaryMass < 175000000) return; // a red giant
        if (generateSystem(bodies, id) < 3) return;
        const Body &node = bodies[0], &a = bodies[1], &b = bodies[2];
        std::string name = starNameOf(id);
        EXPECT_EQ(node.bodyClass, BodyPairNode);
        EXPECT_EQ(node.model, 23);
        EXPECT_EQ(std::string(node.name), name + " A,B");
        EXPECT_EQ(a.parent, 1);
        EXPECT_EQ(b.parent, 1);
        EXPECT_EQ(std::string(a.name), name + " A");
        EXPECT_EQ(std::string(b.name), name + " B");
        EXPECT_EQ(a.phase, 0);
        // The two stars of a pair start at phases 0 and 32767.
        EXPECT_EQ(b.phase, 32767);
        EXPECT_EQ(node.luminosity, a.luminosity + b.luminosity);
        // Mass is stored as the integer scaled up by exponent 63, as for the single star. Undoing
        // that and rounding through the short mantissa can lose low bits, so the bound is kept a
        // little below 17000000.
        EXPECT_GE(bf::toIntWide(bf::addExponent(b.mass, -63)), 16900000u); // at least 17000000
        EXPECT_EQ(a.orbitRadius, b.orbitRadius);
        pairs++;
    });
    EXPECT_GT(pairs, 50);
}

// Systems of hand-made stars without a hand-made list, from the content: a long name cuts the
// pair node's name, and giants take their companion as a satellite.
TEST_F(SystemBodiesTest, SpecialStarsFollowThePairRules) {
    // Each of the 48 special sectors is generated into a buffer of 64 star records.
    StarRecord stars[64];
    for (int32_t s = 0; s < 48; s++) {
        uint32_t x = SpecialSectors[s][0], y = SpecialSectors[s][1];
        int32_t n = generateSectorStars(stars, x, y);
        for (int32_t i = 0; i < n; i++) {
            SystemId id = makeSystemId(x, y, i);
            SystemDescriptor d;
            if (describeSystem(id, &d) < 0 || d.seed == 0 || d.multiplicity == 0) continue;
            if (generateSystem(bodies, id) < 2) continue;
            uint32_t m = d.primaryMass;
            // A giant is either at the very top of the mass range or in the red-giant band.
            bool giant = m >= 0xFFFFFFEF || (m >= 170000000 && m < 175000000);
            if (giant) {
                EXPECT_NE(bodies[0].bodyClass, BodyPairNode) << std::hex << id;
                EXPECT_EQ(bodies[1].parent, 1) << std::hex << id;
            } else if (std::strlen(d.name) >= 12) {
                // A name of 12 or more characters is cut to 11 plus a dot: "Abcdefghijkl" gives a
                // pair node starting "Abcdefghijk.".
                EXPECT_EQ(std::string(bodies[0].name).substr(0, 12),
                          std::string(d.name).substr(0, 11) + ".");
            }
        }
    }
}

TEST_F(SystemBodiesTest, CitiesAndStarportsAreCountedAndPlaced) {
    int ports = 0;
    forEachSystem(5880, 5930, 5380, 5430, [&](SystemId id, const StarRecord& star) {
        if (star.type & 0x80) return;
        int32_t count = generateSystem(bodies, id);
        // A stalled generation returns its count negated, but the list is still filled, so the
        // absolute value is walked.
        if (count < 0) count = -count;
        int32_t settlements = 0, starports = 0, made = 0;
        for (int32_t i = 0; i < count; i++) {
            const Body& b = bodies[i];
            if (b.bodyClass == BodyCity) {
                settlements++;
                EXPECT_EQ(b.mass, 0x00390000u);
                EXPECT_EQ(b.model, 1);
                EXPECT_EQ(b.inclination, 1);
                EXPECT_EQ(b.phase, 1);
                EXPECT_TRUE(b.depthFlags & 0x80);
                // A city's parent is never itself a settlement.
                EXPECT_FALSE(isSettlement(bodies[b.parent - 1]));
            } else if (isSettlement(b)) {
                settlements++;
                starports++;
                ports++;
                const Body& parent = bodies[b.parent - 1];
                EXPECT_EQ(b.mass, 0x00390000u);
                EXPECT_EQ(b.orbitRadius, 0x00227FFFu);
                // A starport sits one level below its parent with bit 0x80 set: a parent at depth
                // 2 gives 3 | 128 = 131.
                EXPECT_EQ(b.depthFlags, ((parent.depthFlags & 127) + 1) | 128);
            } else if (!(b.bodyClass == BodyPairNode && b.model == 23)) {
                // The three counters in lastGeneration must match what is counted here, one system
                // at a time.
                made++; // everything but pair nodes is made from a mass
            }
        }
        EXPECT_LE(settlements, 18);
        EXPECT_EQ(lastGeneration.settlements, settlements) << std::hex << id;
        EXPECT_EQ(lastGeneration.starports, starports) << std::hex << id;
        EXPECT_EQ(lastGeneration.bodiesMade, made) << std::hex << id;
    });
    EXPECT_GT(ports, 10);
}

TEST_F(SystemBodiesTest, StarsKeepTheirTableTemperatures) {
    forEachSystem(5880, 5910, 5380, 5410, [&](SystemId id, const StarRecord& star) {
        if (star.type & 0x80) return;
        int32_t count = generateSystem(bodies, id);
        for (int32_t i = 0; i < (count < 0 ? -count : count); i++) {
            const Body& b = bodies[i];
            if (!isStar(b)) continue;
            // A star passes if some table row matches its class, model and temperature; class 25
            // at 11273 is the only exception.
            bool tabled = b.bodyClass == 25 && b.temperature == 11273; // a collapsed giant
            for (const MassClass& row : MassClassTable)
                tabled = tabled || (row.bodyClass == b.bodyClass && row.model == b.model &&
                                    row.temperature == b.temperature);
            EXPECT_TRUE(tabled) << std::hex << id << " " << i;
        }
    });
}

TEST_F(SystemBodiesTest, AMissingStarMakesNoBodies) {
    // Generating the home system first leaves bodies full, so the zero check below shows that a
    // missing star clears the list rather than keeping old bodies.
    generateSystem(bodies, 0x02A49718);
    // Index 40 in this sector has no star, so generation makes nothing and the descriptor lookup
    // gives -1.
    SystemId missing = makeSystemId(5912, 5412, 40);
    EXPECT_EQ(generateSystem(bodies, missing), 0);
    EXPECT_EQ(generateSystemOrFail(missing, bodies), 0);
    EXPECT_EQ(lastGeneration.bodiesMade, 0);
    SystemBodies zero{};
    EXPECT_EQ(std::memcmp(bodies, zero, sizeof zero), 0);
    SystemDescriptor d;
    EXPECT_EQ(describeSystem(missing, &d), -1);
}

TEST_F(SystemBodiesTest, AStalledOrbitFillerGivesANegativeCount) {
    SystemId stalled =
        visitGeneratedStars(5800, 6000, 5300, 5500, [&](SystemId id, const StarRecord&) {
            // The region is searched for the first system whose generation gives a negative count.
            return generateSystem(bodies, id) < 0;
        });
    ASSERT_NE(stalled, 0u);
    int32_t count = generateSystem(bodies, stalled);
    EXPECT_LT(count, 0);
    EXPECT_TRUE(lastGeneration.overflow);
    // For the stalled system the failing form returns -1, while for a missing star it returned 0.
    EXPECT_EQ(generateSystemOrFail(stalled, bodies), -1);
}

TEST_F(SystemBodiesTest, SameIdSameList) {
    SystemBodies again;
    for (SystemId id : {makeSystemId(5900, 5400, 0), makeSystemId(4100, 4100, 5), 0x02A49718u}) {
        int32_t a = generateSystem(bodies, id);
        GenerationCounters first = lastGeneration;
        // Generating another system and advancing both generators changes their state in between,
        // so a matching list shows that a system's list depends only on its id.
        generateSystem(again, makeSystemId(4000, 4000, 1));
        sectorRngNext();
        bodyGenNext();
        EXPECT_EQ(generateSystem(again, id), a);
        EXPECT_EQ(std::memcmp(bodies, again, sizeof again), 0);
        EXPECT_EQ(lastGeneration.bodiesMade, first.bodiesMade);
        EXPECT_EQ(lastGeneration.starports, first.starports);
    }
}

} // namespace
