// Sector stars: density, counts, star lists, positions, lookup and names.
#include "galaxy/content.h"
#include "galaxy/sector.h"
#include "support/galaxy_support.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cstring>

namespace {

// Sector (5900, 5400) lies in the four fixed density cells around home (61, 65, 50, 75), so its
// density follows from the rules alone: v = 15130, noise entry 80 (0x3BC6).
TEST(SectorDensity, FollowsTheFixedCellsAroundHome) {
    // Levels 16 and 99 give the same plain value, so levels above 16 act as 16 here.
    EXPECT_EQ(sectorDensity(5900, 5400, 0), 3u);   // (15130 x 0x3BC6) >> 26
    EXPECT_EQ(sectorDensity(5900, 5400, 16), 14u); // plain density v >> 10
    EXPECT_EQ(sectorDensity(5900, 5400, 99), 14u);
    EXPECT_EQ(sectorDensity(5900, 5400, 5), 13u); // m = 65535 - ((11 x 0x3BC6) >> 5)
    // The cell's corner is the cell's own value: 61 x 256 >> 10.
    EXPECT_EQ(sectorDensity(5888, 5376, 16), 15u);
}

// Coordinates of 8192 and more, including huge unsigned ones, and the border rows and columns 0
// and 8191 all give density 0 and count 0. This holds at every level tried, even a negative one.
TEST(SectorDensity, IsZeroOutsideTheGalaxyAndAtItsEdge) {
    const uint32_t cases[][2] = {{8192, 0},    {0, 8192},      {8192, 8192}, {0xFFFFFFFF, 5},
                                 {8191, 8191}, {8191, 4096},   {4096, 8191}, {0, 0},
                                 {8191, 0},    {0x80000000, 0}};
    for (const auto& c : cases)
        for (int32_t level : {0, 1, 15, 16, -3}) {
            EXPECT_EQ(sectorDensity(c[0], c[1], level), 0u) << c[0] << "," << c[1];
            EXPECT_EQ(sectorStarCount(c[0], c[1], level), 0) << c[0] << "," << c[1];
        }
}

// At level 0 a special sector returns minus one more than its position in SpecialSectors, so home
// gives -1 and no special sector gives 0. At level 16 the same sector returns a normal count.
TEST(SectorStarCount, NamesSpecialSectorsAtLevelZeroOnly) {
    EXPECT_EQ(sectorStarCount(5912, 5412, 0), -1);
    EXPECT_EQ(sectorStarCount(5910, 5416, 0), -49); // lists no stars, hides its generated ones
    EXPECT_EQ(sectorStarCount(5944, 5444, 0), -34);
    for (int32_t i = 0; i < SpecialSectorCount; i++)
        EXPECT_EQ(sectorStarCount(SpecialSectors[i][0], SpecialSectors[i][1], 0), -(i + 1));
    EXPECT_GE(sectorStarCount(5912, 5412, 16), 0);
}

// Finds a sector of the galactic core (row 64, columns 56..71 of the map are 255) where the
// noise lets the count reach 63.
bool findFullSector(uint32_t* x, uint32_t* y) {
    // Scans a 1024 x 64 block of core sectors; on a hit x and y are left at the sector found.
    for (*y = 4096; *y < 4160; (*y)++)
        for (*x = 3584; *x < 4608; (*x)++)
            if (sectorDensity(*x, *y, 0) == 63) return true;
    return false;
}

// The count stops at 62 while the generated list holds 63 stars. findStar goes by the list: it
// accepts index 62, the 63rd star, and refuses 63.
TEST(SectorStarCount, StopsAt62WhileTheListHolds63) {
    uint32_t x, y;
    ASSERT_TRUE(findFullSector(&x, &y));
    EXPECT_EQ(sectorStarCount(x, y, 0), 62);
    StarRecord stars[64];
    EXPECT_EQ(generateSectorStars(stars, x, y), 63);
    EXPECT_EQ(findStar(makeSystemId(x, y, 62), nullptr, nullptr, nullptr, nullptr), 62);
    EXPECT_EQ(findStar(makeSystemId(x, y, 63), nullptr, nullptr, nullptr, nullptr), -1);
}

// The home sector's list is exactly the first 11 SpecialStars in order, each carrying its own
// position as index.
TEST(SectorStars, HomeSectorHoldsItsHandMadeStars) {
    StarRecord stars[64];
    int32_t count = generateSectorStars(stars, 5912, 5412);
    ASSERT_EQ(count, 11);
    for (int32_t i = 0; i < count; i++) {
        const SpecialStar& s = SpecialStars[i];
        EXPECT_EQ(stars[i].z, s.z);
        EXPECT_EQ(stars[i].y, s.y);
        EXPECT_EQ(stars[i].x, s.x);
        EXPECT_EQ(stars[i].index, i);
        EXPECT_EQ(stars[i].type, s.type);
        EXPECT_EQ(stars[i].multiplicity, s.multiplicity);
    }
    // The home star itself is fixed: z -54, y 16, x 0, type 4 with hand-made bodies.
    EXPECT_EQ(stars[0].z, -54);
    EXPECT_EQ(stars[0].y, 16);
    EXPECT_EQ(stars[0].x, 0);
    EXPECT_EQ(stars[0].type, 0x84);
    EXPECT_EQ(stars[0].multiplicity, 0);
    EXPECT_EQ(starNameOf(0x02A49718), "Sol");
    EXPECT_EQ(starNameOf(0x06A49718), "Alpha Centauri");
}

TEST(SectorStars, GeneratesFromTheSectorSeed) {
    StarRecord stars[64];
    // Sector (5900, 5400) has level-0 density 3, so 3 stars. The expected records are in the order
    // z, y, x, index, type, multiplicity.
    ASSERT_EQ(generateSectorStars(stars, 5900, 5400), 3);
    const StarRecord expected[3] = {
        {-85, 61, -1, 0, 6, 2}, {68, -51, 51, 1, 3, 1}, {-128, -26, 40, 2, 7, 4}};
    for (int i = 0; i < 3; i++) {
        EXPECT_EQ(stars[i].z, expected[i].z) << i;
        EXPECT_EQ(stars[i].y, expected[i].y) << i;
        EXPECT_EQ(stars[i].x, expected[i].x) << i;
        EXPECT_EQ(stars[i].index, expected[i].index) << i;
        EXPECT_EQ(stars[i].type, expected[i].type) << i;
        EXPECT_EQ(stars[i].multiplicity, expected[i].multiplicity) << i;
    }
    // a = 5900, b = 11300, e = 58500, f = 37014, g = 95514: syllables 6, 10, 7.
    EXPECT_EQ(starNameOf(makeSystemId(5900, 5400, 0)), "Ethaol");
}

// Special sector 48, with count -49, lists no hand-made stars. Its count therefore equals the
// level-0 density, and none of its types carries the 0x80 bit seen in Sol's 0x84.
TEST(SectorStars, TheHiddenSpecialSectorIsGenerated) {
    StarRecord stars[64];
    int32_t count = generateSectorStars(stars, 5910, 5416);
    EXPECT_EQ(count, static_cast<int32_t>(sectorDensity(5910, 5416, 0)));
    for (int32_t i = 0; i < count; i++) {
        EXPECT_EQ(stars[i].type & 0x80, 0);
        std::string name = starNameOf(makeSystemId(5910, 5416, i));
        EXPECT_TRUE(std::isupper(static_cast<unsigned char>(name[0]))) << name;
    }
}

// Sector 33 has count -34. In edition 0 its stars take their places and types from AltSpecialStars
// but keep the hand-made names; edition 1 uses the SpecialStars places. SpecialStarStart[s] is the
// first SpecialStars entry of sector s.
TEST(SectorStars, TheAlternativeStarsBelongToThePredecessorEdition) {
    StarRecord stars[64];
    int32_t s = findSpecialSector(5944, 5444);
    ASSERT_EQ(s, 33);
    {
        VariantScope v(0);
        ASSERT_EQ(generateSectorStars(stars, 5944, 5444), 7);
        for (int i = 0; i < 7; i++) {
            EXPECT_EQ(stars[i].x, AltSpecialStars[i].x);
            EXPECT_EQ(stars[i].y, AltSpecialStars[i].y);
            EXPECT_EQ(stars[i].z, AltSpecialStars[i].z);
            EXPECT_EQ(stars[i].type, AltSpecialStars[i].type);
            EXPECT_EQ(stars[i].index, i);
            // The names stay those of the hand-made stars.
            EXPECT_EQ(starNameOf(makeSystemId(5944, 5444, i)),
                      SpecialStars[SpecialStarStart[s] + i].name);
        }
    }
    VariantScope v(1);
    ASSERT_EQ(generateSectorStars(stars, 5944, 5444), 7);
    for (int i = 0; i < 7; i++) EXPECT_EQ(stars[i].x, SpecialStars[SpecialStarStart[s] + i].x);
}

// Unlike generateSectorStars, loadCurrentSectorList fills the shared CurrentSectorList with the
// hand-made stars even in edition 0. The hidden sector 48 gives 0 stars.
TEST(SectorStars, TheSharedListFollowsThePages) {
    // A special sector: always the hand-made stars, whatever the edition.
    VariantScope v(0);
    EXPECT_EQ(loadCurrentSectorList(5944, 5444), 7);
    EXPECT_EQ(CurrentSectorList[3].x, SpecialStars[SpecialStarStart[33] + 3].x);
    EXPECT_EQ(loadCurrentSectorList(5910, 5416), 0);
    // A generated sector: the same records as the sector's own list.
    StarRecord stars[64];
    int32_t count = generateSectorStars(stars, 5900, 5400);
    ASSERT_EQ(loadCurrentSectorList(5900, 5400), count);
    EXPECT_EQ(std::memcmp(stars, CurrentSectorList, sizeof(StarRecord) * count), 0);
}

// Generating another sector and advancing the shared sector generator in between must not change a
// sector's list: each list depends only on its sector.
TEST(SectorStars, SameSectorSameList) {
    StarRecord a[64], b[64], other[64];
    int32_t n = generateSectorStars(a, 4100, 4100);
    generateSectorStars(other, 17, 9000);
    sectorRngNext();
    ASSERT_EQ(generateSectorStars(b, 4100, 4100), n);
    EXPECT_EQ(std::memcmp(a, b, sizeof(StarRecord) * n), 0);
}

// x and y come out as sector << 16 plus offset x 512 plus 32768, so -64 gives 0 and 63 gives
// 65024. Heights of 0 and above become z x 512 - 511 (0 gives -511, 127 gives 64513); negative
// heights become z x 512 (-1 gives -512).
TEST(StarPosition, PlacesOffsetsAndHeights) {
    struct Case {
        int8_t z, y, x;
        int32_t expectX, expectY, expectZ;
    };
    const Case cases[] = {
        {0, 0, -64, (10 << 16) + 0, (20 << 16) + 32768, -511},
        {1, 63, 63, (10 << 16) + 65024, (20 << 16) + 65024, 1},
        {-1, -64, 0, (10 << 16) + 32768, (20 << 16), -512},
        {-128, 1, 1, (10 << 16) + 33280, (20 << 16) + 33280, -65536},
        {127, 0, 0, (10 << 16) + 32768, (20 << 16) + 32768, 64513},
    };
    for (const Case& c : cases) {
        GalacticPos pos;
        starPosition(10, 20, StarRecord{c.z, c.y, c.x, 0, 0, 0}, &pos);
        EXPECT_EQ(pos.x, c.expectX) << int(c.x);
        EXPECT_EQ(pos.y, c.expectY) << int(c.y);
        EXPECT_EQ(pos.z, c.expectZ) << int(c.z);
    }
}

// findStar returns the star's index in its sector or -1, and output pointers may be null. Index 11
// is past home's 11 stars, and the neighbouring sector (5912, 5411) has no star 0.
TEST(FindStar, GivesTheRecordOrMinusOne) {
    GalacticPos pos;
    int32_t index;
    uint8_t type, multiplicity;
    ASSERT_EQ(findStar(0x06A49718, &pos, &index, &type, &multiplicity), 1);
    EXPECT_EQ(index, 1);
    EXPECT_EQ(type, SpecialStars[1].type);
    EXPECT_EQ(multiplicity, SpecialStars[1].multiplicity);
    EXPECT_EQ(pos.x, (5912 << 16) + SpecialStars[1].x * 512 + 32768);
    EXPECT_EQ(findStar(makeSystemId(5912, 5412, 11), &pos, &index, &type, &multiplicity), -1);
    EXPECT_EQ(findStar(makeSystemId(5912, 5411, 0), nullptr, nullptr, nullptr, nullptr), -1);
    EXPECT_EQ(findStar(makeSystemId(5900, 5400, 2), nullptr, nullptr, nullptr, nullptr), 2);
    EXPECT_EQ(findStar(makeSystemId(5900, 5400, 3), nullptr, nullptr, nullptr, nullptr), -1);
}

// GatewayId is named Gateway only in edition 1. Edition 0 gives it a generated, capitalised name.
TEST(StarName, GatewayInTheDefaultEditionOnly) {
    {
        VariantScope v(1);
        EXPECT_EQ(starNameOf(GatewayId), "Gateway");
    }
    VariantScope v(0);
    std::string generated = starNameOf(GatewayId);
    EXPECT_NE(generated, "Gateway");
    EXPECT_TRUE(std::isupper(static_cast<unsigned char>(generated[0])));
}

TEST(StarName, IndexPastTheHandMadeNamesIsEmpty) {
    // Twenty bytes hold any name here; generated names run to at most 9 letters, as the next test
    // checks.
    char name[20];
    starName(5908, 5406, 63, name); // special sector 47: its names would start at 117
    EXPECT_STREQ(name, "");
    starName(5912, 5412, 200, name);
    EXPECT_STREQ(name, "");
}

// Samples a spread grid of sectors and every seventh index. Each generated name must be 3 to 9
// letters, one capital followed by lowercase.
TEST(StarName, GeneratedNamesStartUpperCase) {
    for (uint32_t y = 1000; y < 8000; y += 997)
        for (uint32_t x = 100; x < 8100; x += 211)
            for (uint32_t i = 0; i < 64; i += 7) {
                char name[20];
                starName(x, y, i, name);
                size_t length = std::strlen(name);
                EXPECT_GE(length, 3u);
                EXPECT_LE(length, 9u);
                EXPECT_TRUE(std::isupper(static_cast<unsigned char>(name[0]))) << name;
                for (size_t k = 1; k < length; k++)
                    EXPECT_TRUE(std::islower(static_cast<unsigned char>(name[k]))) << name;
            }
}

// A special sector's position comes back only from a plain search; with a third argument of 48 the
// same sector isn't found. specialStarRecord(1) copies star 1's offsets but sets index to 0.
TEST(SpecialSectors, AreFoundInTheirOrder) {
    EXPECT_EQ(findSpecialSector(5912, 5412), 0);
    EXPECT_EQ(findSpecialSector(5910, 5416), 48);
    EXPECT_EQ(findSpecialSector(5910, 5416, 48), -1);
    EXPECT_EQ(findSpecialSector(5900, 5400), -1);
    StarRecord r = specialStarRecord(1);
    EXPECT_EQ(r.x, SpecialStars[1].x);
    EXPECT_EQ(r.index, 0);
}

} // namespace
