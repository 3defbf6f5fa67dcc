// A generated system as orbit-view objects: slots from the top down, the record fields, the
// generated time stamp.
#include "commander/savegame.h"
#include "galaxy/handmade.h"
#include "galaxy/planetpage.h"
#include "model/orbitobjects.h"
#include "model/orbitview.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>

namespace {

Body body(uint16_t parent, uint16_t bodyClass, const char* name) {
    Body b = {};
    b.mass = 0x00400100;
    b.seed = 0xABCD1234;
    b.parent = parent;
    b.bodyClass = bodyClass;
    b.model = 0x1FE; // only the low byte is kept
    b.orbitRadius = 0x0019C000;
    b.phase = 0x8001;
    b.inclination = -5;
    b.temperature = 288;
    b.spinFlags = 0x81;
    b.depthFlags = 0x82;
    b.retrograde = 0xFEDC;
    std::snprintf(b.name, sizeof b.name, "%s", name);
    return b;
}

TEST(OrbitObjects, FillsSlotsFromTheTop) {
    ASSERT_NE(ensureObjectTable(), nullptr);
    std::memset(ObjectTable, 0x5A, ObjectTableSize); // leftovers of an earlier table
    SystemBodies bodies = {};
    bodies[0] = body(0, 20, "Sun");
    bodies[1] = body(1, 9, "Terra");
    bodies[2] = body(2, BodyStation, "High Port");
    bodies[3] = body(2, BodyOrbitalCity, "Nineteen characters");

    EXPECT_EQ(buildOrbitObjects(bodies), 110);

    for (int s = 0; s < 111; s++) EXPECT_EQ(ObjectTable[s], 0) << s;
    EXPECT_EQ(ObjectTable[114], 29);
    EXPECT_EQ(ObjectTable[113], 29);
    EXPECT_EQ(ObjectTable[112], 31);
    EXPECT_EQ(ObjectTable[111], 31);
    EXPECT_EQ(ObjectTable[115], 0x5A); // the spare byte is left alone

    const int parents[] = {0, 114, 113, 113};
    for (int i = 0; i < 4; i++) {
        int slot = 114 - i;
        const uint8_t* r = objectRecord(slot);
        EXPECT_EQ(bodies[i].displayLink, static_cast<uint32_t>(slot));
        EXPECT_EQ(r[86], parents[i]) << i;
        EXPECT_EQ(readU32(r + 130), 0xFEu);
        EXPECT_EQ(r[134], slot);
        EXPECT_EQ(r[135], 1);
        EXPECT_EQ(readU32(r + 160), 0xABCD0000u + 288);
        EXPECT_EQ(readU32(r + 168), 0x33333333u);
        EXPECT_EQ(readU32(r + 172), 0x04091966u);
        EXPECT_EQ(readU16(r + 176), 0xC000); // mantissa
        EXPECT_EQ(readU16(r + 178), 0x0019); // exponent
        EXPECT_EQ(readU32(r + 190), 0x80010000u);
        EXPECT_EQ(readU16(r + 192), 0x8001); // the phase is the angle
        EXPECT_EQ(readU16(r + 198), 0xFFFB);
        EXPECT_EQ(r[200], 0x81);
        EXPECT_EQ(r[203], 0x82);
        EXPECT_EQ(readU16(r + 204), 0xFEDC);
        EXPECT_STREQ(reinterpret_cast<const char*>(r + 292), bodies[i].name);
        // Everything else is cleared.
        for (int k : {0, 66, 87, 126, 131, 208, 209, 254, 291, 337}) EXPECT_EQ(r[k], 0) << k;
    }
    EXPECT_EQ(readU32(objectRecord(110) + 168), 0x5A5A5A5Au); // unused records are not touched
}

TEST(OrbitObjects, SixtyBodiesAtMost) {
    SystemBodies bodies = {};
    for (int i = 0; i < MaxBodies; i++) bodies[i] = body(i == 0 ? 0 : 1, 9, "Rock");
    EXPECT_EQ(buildOrbitObjects(bodies), 114 - MaxBodies);
    EXPECT_EQ(ObjectTable[114 - MaxBodies + 1], 29);
    EXPECT_EQ(ObjectTable[114 - MaxBodies], 0);
}

TEST(OrbitObjects, NoBodies) {
    SystemBodies bodies = {};
    EXPECT_EQ(buildOrbitObjects(bodies), 114);
    for (int s = 0; s < ObjectSlots; s++) EXPECT_EQ(ObjectTable[s], 0) << s;
}

} // namespace

// A generated system has no moment of its own: each body is placed where its orbit is drawn, on
// the circle of radius / 128 about its parent, in the middle of the orbit's gap.
TEST(OrbitObjects, BodiesSitOnTheirDrawnOrbits) {
    buildHandMadeStore();
    SystemBodies bodies;
    int32_t count = generateSystem(bodies, makeSystemId(HomeSectorX, HomeSectorY, 0));
    ASSERT_GT(count, 3);
    buildOrbitObjects(bodies);
    for (int32_t i = 1; i < count; i++) {
        const uint8_t* r = objectRecord(114 - i);
        double x = static_cast<int32_t>(readU32(r + 66)), y = static_cast<int32_t>(readU32(r + 74)),
               z = static_cast<int32_t>(readU32(r + 82));
        double expected = 2.0 * (orbitRadiusOf(r) >> 8);
        EXPECT_NEAR(std::sqrt(x * x + y * y + z * z), expected, 2.0) << bodies[i].name;
    }
    // Earth's orbit keeps its radius to the format's precision.
    int32_t earth = 0;
    while (earth < count && std::strcmp(bodies[earth].name, "Earth") != 0) earth++;
    ASSERT_LT(earth, count);
    EXPECT_NEAR(orbitRadiusOf(objectRecord(114 - earth)), 4458427.0, 4458427.0 / 16384);
}
