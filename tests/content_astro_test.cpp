// The galaxy's authored astronomy: the special stars, the density map and the hand-made systems,
// checked against the fixed tables they have to fit and the places other parts rely on.
#include "galaxy/content.h"
#include "galaxy/handmade.h"
#include "galaxy/sector.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace {

// Stars given the fallback list on purpose: hand-made, but not in the index.
const char* const FallbackUsers[] = {"Barnard's Star"};

// The index of a special sector given as an offset from the home sector, or -1.
int specialSector(int dx, int dy) {
    for (int i = 0; i < SpecialSectorCount; i++)
        if (SpecialSectors[i][0] == HomeSectorX + dx && SpecialSectors[i][1] == HomeSectorY + dy)
            return i;
    return -1;
}

int sectorStarCount(int sector) {
    return SpecialStarStart[sector + 1] - SpecialStarStart[sector];
}

// Star `index` of the special sector at offset (dx, dy), or null when there is none.
const SpecialStar* specialStar(int dx, int dy, int index) {
    int sector = specialSector(dx, dy);
    if (sector < 0 || index < 0 || index >= sectorStarCount(sector)) return nullptr;
    return &SpecialStars[SpecialStarStart[sector] + index];
}

const SpecialStar* starOfId(SystemId id) {
    return specialStar(static_cast<int>(systemSectorX(id)) - HomeSectorX,
                       static_cast<int>(systemSectorY(id)) - HomeSectorY,
                       static_cast<int>(systemStarIndex(id)));
}

bool isFallbackUser(const char* name) {
    for (const char* user : FallbackUsers)
        if (std::strcmp(user, name) == 0) return true;
    return false;
}

// ---- Special stars ---------------------------------------------------------------------------

TEST(SpecialStars, NamesAreShortUniqueAndNotEmpty) {
    std::set<std::string> seen;
    for (const SpecialStar& s : SpecialStars) {
        ASSERT_NE(s.name, nullptr);
        size_t length = std::strlen(s.name);
        EXPECT_GE(length, 1u);
        EXPECT_LE(length, 19u) << s.name;
        EXPECT_TRUE(seen.insert(s.name).second) << s.name << " appears twice";
    }
}

TEST(SpecialStars, RecordsFitTheirSectorsAndTheGenerator) {
    auto check = [](const char* what, int8_t y, int8_t x, uint8_t type, uint8_t multiplicity) {
        // Offsets beyond -64..63 would draw the star in a neighbouring sector.
        EXPECT_GE(x, -64) << what;
        EXPECT_LE(x, 63) << what;
        EXPECT_GE(y, -64) << what;
        EXPECT_LE(y, 63) << what;
        EXPECT_LE(type & 15, 13) << what;
        EXPECT_EQ(type & 0x70, 0) << what;
        EXPECT_LE(multiplicity & 7, 5) << what;
        // The primary's mass is interpolated towards the next type's mass; after types 6 and 8
        // comes a lighter star or a giant code, so a mass fraction there would wrap.
        if ((type & 15) == 6 || (type & 15) == 8) {
            EXPECT_EQ(multiplicity >> 3, 0) << what;
        }
    };
    for (const SpecialStar& s : SpecialStars) check(s.name, s.y, s.x, s.type, s.multiplicity);
    for (int i = 0; i < 7; i++) {
        const AltSpecialStar& a = AltSpecialStars[i];
        check(("alternative star " + std::to_string(i)).c_str(), a.y, a.x, a.type, a.multiplicity);
        EXPECT_EQ(a.type & 0x80, 0) << "alternative stars have no hand-made bodies";
    }
}

TEST(SpecialStars, HomeSectorBeginsWithSolAndAlphaCentauri) {
    const SpecialStar* sol = specialStar(0, 0, 0);
    ASSERT_NE(sol, nullptr);
    EXPECT_STREQ(sol->name, "Sol");
    EXPECT_EQ(sol->z, -54);
    EXPECT_EQ(sol->y, 16);
    EXPECT_EQ(sol->x, 0);
    EXPECT_EQ(sol->type, 0x84);
    EXPECT_EQ(sol->multiplicity, 0);
    ASSERT_NE(specialStar(0, 0, 1), nullptr);
    EXPECT_STREQ(specialStar(0, 0, 1)->name, "Alpha Centauri");
    EXPECT_EQ(sectorStarCount(0), 11);
}

TEST(SpecialStars, StartPositionsFindTheirStars) {
    // The trade centres of start positions 1 to 3: sector, star, and the position the start
    // menu sets, which must be the star's own.
    struct Case {
        int dx, dy, index;
        const char* name;
        int x, y, z;
    } cases[] = {
        {-1, 0, 1, "Ross 154", -11, -39, -26},
        {0, 0, 0, "Sol", 0, 16, -54},
        {-3, -6, 0, "Dunvar", 48, 48, 0},
    };
    for (const Case& c : cases) {
        const SpecialStar* s = specialStar(c.dx, c.dy, c.index);
        ASSERT_NE(s, nullptr) << c.name;
        EXPECT_STREQ(s->name, c.name);
        EXPECT_EQ(s->x, c.x) << c.name;
        EXPECT_EQ(s->y, c.y) << c.name;
        EXPECT_EQ(s->z, c.z) << c.name;
    }
}

TEST(SpecialStars, HandMadeBitMarksExactlyTheIndexedSystemsAndTheFallbackUsers) {
    std::set<const SpecialStar*> indexed;
    for (int i = 0; HandMadeIndex[i].id != 0; i++) {
        const SpecialStar* s = starOfId(HandMadeIndex[i].id);
        ASSERT_NE(s, nullptr) << std::hex << "no star for index id " << HandMadeIndex[i].id;
        indexed.insert(s);
    }
    EXPECT_EQ(indexed.size(), 11u);
    int fallbackUsers = 0;
    for (const SpecialStar& s : SpecialStars) {
        bool handMade = (s.type & 0x80) != 0;
        bool expected = indexed.count(&s) > 0 || isFallbackUser(s.name);
        EXPECT_EQ(handMade, expected) << s.name;
        if (handMade && !indexed.count(&s)) fallbackUsers++;
    }
    EXPECT_EQ(fallbackUsers, static_cast<int>(std::size(FallbackUsers)));
}

TEST(SpecialStars, OverviewLandmarksStandInTheirLabelledSectors) {
    // The sectors the overview labels, with the star types of the real stars.
    struct Case {
        const char* name;
        int x, y, type;
    } cases[] = {
        {"Polaris", 5912, 5488, 11}, {"Rigel", 6004, 5418, 12},   {"Beta Lyrae", 5766, 5497, 13},
        {"Antares", 5873, 5378, 11}, {"Hadar", 5906, 5372, 10},   {"Betelgeuse", 5971, 5426, 11},
        {"Spica", 5908, 5395, 10},   {"Alcyone", 5944, 5444, 10},
    };
    for (const Case& c : cases) {
        const SpecialStar* s = specialStar(c.x - HomeSectorX, c.y - HomeSectorY, 0);
        ASSERT_NE(s, nullptr) << c.name;
        EXPECT_STREQ(s->name, c.name);
        EXPECT_EQ(s->type & 15, c.type) << c.name;
    }
}

TEST(SpecialStars, TradeRoutesOfTheMapEndAtStars) {
    // The star map draws these routes from the middle of the sector that owns each table, in map
    // units (two per 1/128 sector, one per height unit), scaled by the table's factors; a star
    // with offsets (a, b) and height h in sector (dx, dy) stands at (256 dx + 2a, 256 dy + 2b, h).
    // Each end reaches a star: one standing on it, or a real star whose real place lies within a
    // light year of it (the routes were drawn before the stars took their real places).
    struct Point {
        int x, y, z;
    };
    struct Table {
        int dx, dy, sx, sy, sz;
        std::vector<std::pair<Point, Point>> segments;
    } tables[] = {
        {0,
         0,
         4,
         4,
         2,
         {{{-7, -26, -26}, {0, 8, -27}},
          {{54, 25, 36}, {20, 26, 63}},
          {{29, -9, -63}, {0, 8, -27}},
          {{66, -8, -16}, {0, 8, -27}},
          {{24, -29, -63}, {29, -9, -63}},
          {{-45, 6, -38}, {0, 8, -27}},
          {{-27, -18, -63}, {0, 8, -27}},
          {{-34, -9, 58}, {-19, -12, 63}}}},
        {1,
         0,
         2,
         2,
         1,
         {{{67, 60, 102}, {-19, 51, 72}},
          {{-19, 51, 72}, {5, -17, -32}},
          {{2, -82, 66}, {5, -17, -32}},
          {{13, -92, 127}, {2, -82, 66}}}},
        {-1,
         0,
         2,
         2,
         1,
         {{{-11, -39, -26}, {37, 12, -77}},
          {{2, -52, 85}, {-11, -39, -26}},
          {{-16, -10, 127}, {2, -52, 85}},
          {{60, -18, 116}, {-16, -10, 127}},
          {{36, 40, 90}, {-16, -10, 127}},
          {{-68, -56, -127}, {-11, -39, -26}},
          {{62, -83, 79}, {2, -52, 85}}}},
        {-1,
         -1,
         2,
         2,
         1,
         {{{-103, -16, -87}, {-26, -39, -24}},
          {{15, -79, 107}, {-26, -39, -24}},
          {{-30, -107, 24}, {-26, -39, -24}},
          {{-30, -107, 24}, {15, -79, 107}},
          {{120, -106, 127}, {15, -79, 107}}}},
        {-2,
         0,
         4,
         4,
         2,
         {{{30, -28, -63}, {-2, 0, -53}},
          {{1, 41, -7}, {-2, 0, -53}},
          {{-12, -49, -63}, {30, -28, -63}},
          {{12, -72, -43}, {30, -28, -63}},
          {{12, -72, -43}, {-12, -49, -63}}}},
    };
    auto starNear = [](int x, int y, int z, double reachLightYears) -> const char* {
        const double unitsPerLightYear = 100.0 * 16384.0 / (2.0 * 51380.0);
        for (int k = 0; k < SpecialSectorCount; k++)
            for (int i = 0; i < sectorStarCount(k); i++) {
                const SpecialStar& s = SpecialStars[SpecialStarStart[k] + i];
                int sx = 256 * (SpecialSectors[k][0] - HomeSectorX) + 2 * s.x;
                int sy = 256 * (SpecialSectors[k][1] - HomeSectorY) + 2 * s.y;
                double d = std::sqrt((sx - x) * (sx - x) / 4.0 + (sy - y) * (sy - y) / 4.0 +
                                     double(s.z - z) * (s.z - z));
                if (d <= reachLightYears * unitsPerLightYear) return s.name;
            }
        return nullptr;
    };
    // The coarser tables reach only even offsets and heights.
    auto starAt = [&](int x, int y, int z) { return starNear(x, y, z, 0.1); };
    for (const Table& t : tables)
        for (const auto& segment : t.segments)
            for (const Point& p : {segment.first, segment.second}) {
                int x = 256 * t.dx + t.sx * p.x, y = 256 * t.dy + t.sy * p.y, z = t.sz * p.z;
                EXPECT_NE(starNear(x, y, z, 1.0), nullptr)
                    << "no star at the route end (" << p.x << ", " << p.y << ", " << p.z
                    << ") of sector (" << t.dx << ", " << t.dy << ")";
            }
    EXPECT_STREQ(starAt(0, 32, -54), "Sol");
}

TEST(SpecialStars, PleiadesHoldTheSevenBrightestInBothEditions) {
    int sector = specialSector(32, 32);
    ASSERT_EQ(sectorStarCount(sector), 7);
    std::set<std::string> names;
    for (int i = 0; i < 7; i++) names.insert(SpecialStars[SpecialStarStart[sector] + i].name);
    EXPECT_EQ(names, (std::set<std::string>{"Alcyone", "Atlas", "Electra", "Maia", "Merope",
                                            "Taygeta", "Pleione"}));
    // The predecessor edition drew the same stars elsewhere and as other types.
    int samePlace = 0, sameType = 0;
    for (int i = 0; i < 7; i++) {
        const SpecialStar& s = SpecialStars[SpecialStarStart[sector] + i];
        const AltSpecialStar& a = AltSpecialStars[i];
        samePlace += s.x == a.x && s.y == a.y && s.z == a.z;
        sameType += s.type == a.type;
    }
    EXPECT_EQ(samePlace, 0);
    EXPECT_LT(sameType, 7);
}

// ---- Density map -----------------------------------------------------------------------------

int density(int row, int column) {
    return DensityMap[row * 128 + column];
}

TEST(DensityMap, BorderAndPaddingAreEmpty) {
    for (int i = 0; i < 128; i++) {
        EXPECT_EQ(density(0, i), 0) << "row 0, column " << i;
        EXPECT_EQ(density(127, i), 0) << "row 127, column " << i;
        EXPECT_EQ(density(i, 0), 0) << "row " << i << ", column 0";
        EXPECT_EQ(density(i, 127), 0) << "row " << i << ", column 127";
    }
    for (int i = 128 * 128; i < 128 * 128 + 129; i++) EXPECT_EQ(DensityMap[i], 0) << i;
}

TEST(DensityMap, FixedCellsAndCount) {
    // The core's saturated run on row 64, and the four cells around the home sector.
    for (int column = 56; column <= 71; column++) EXPECT_EQ(density(64, column), 255) << column;
    EXPECT_LT(density(64, 55), 255);
    EXPECT_LT(density(64, 72), 255);
    EXPECT_EQ(HomeSectorY >> 6, 84);
    EXPECT_EQ(HomeSectorX >> 6, 92);
    EXPECT_EQ(density(84, 92), 61);
    EXPECT_EQ(density(84, 93), 65);
    EXPECT_EQ(density(85, 92), 50);
    EXPECT_EQ(density(85, 93), 75);
    int nonZero = 0;
    for (int i = 0; i < 128 * 128; i++) nonZero += DensityMap[i] != 0;
    EXPECT_EQ(nonZero, 11548);
}

TEST(DensityMap, NeighbouringCellsChangeGently) {
    int worst = 0;
    for (int row = 0; row < 127; row++)
        for (int column = 0; column < 127; column++) {
            worst = std::max(worst, std::abs(density(row, column) - density(row, column + 1)));
            worst = std::max(worst, std::abs(density(row, column) - density(row + 1, column)));
        }
    EXPECT_LE(worst, 64);
}

TEST(DensityMap, ArmLabelsInsideTheMapLieOnArmRidges) {
    // The overview's arm labels that fall inside the map ("Intermediate Arm" lies outside it).
    // Each label's cell is denser than the cells seven cells away on either side along the
    // circle around the core, at the middle of the saturated run of row 64.
    struct Label {
        const char* name;
        int x, y;
    } labels[] = {
        {"Major Arm", 3328, 7168}, {"Perseus Arm", 6656, 4096}, {"Norma Arm", 4096, 1280}};
    const double coreColumn = 63.5, coreRow = 64.0;
    for (const Label& l : labels) {
        int row = l.y >> 6, column = l.x >> 6;
        double r = std::hypot(column - coreColumn, row - coreRow);
        double angle = std::atan2(row - coreRow, column - coreColumn);
        for (int side : {-1, 1}) {
            double a = angle + side * 7.0 / r;
            int c = static_cast<int>(std::lround(coreColumn + r * std::cos(a)));
            int w = static_cast<int>(std::lround(coreRow + r * std::sin(a)));
            EXPECT_GT(density(row, column), density(w, c)) << l.name << ", side " << side;
        }
    }
}

// ---- Hand-made systems -----------------------------------------------------------------------

constexpr int HandMadeRowCount = static_cast<int>(std::size(HandMadeRows));

bool isSettlement(const HandMadeRow& r) {
    return std::strcmp(r.kind, "settlement") == 0;
}

// The row that fills each record of the store, or null.
std::vector<const HandMadeRow*> recordRows() {
    std::vector<const HandMadeRow*> rows(HandMadeStoreSize, nullptr);
    for (const HandMadeRow& r : HandMadeRows)
        if (r.record >= 0 && r.record < HandMadeStoreSize) rows[r.record] = &r;
    return rows;
}

// Every list's first record, in store order, the fallback list's included.
std::vector<int> listStarts() {
    std::vector<int> starts;
    for (int i = 0; HandMadeIndex[i].id != 0; i++) starts.push_back(HandMadeIndex[i].firstRecord);
    starts.push_back(HandMadeFallbackRecord);
    std::sort(starts.begin(), starts.end());
    return starts;
}

// The rows of the list that starts at `first`, up to the first unfilled record.
std::vector<const HandMadeRow*> listAt(int first) {
    std::vector<const HandMadeRow*> rows = recordRows(), list;
    for (int i = first; i < HandMadeStoreSize && rows[i]; i++) list.push_back(rows[i]);
    return list;
}

bool isStarClass(int c) {
    return c >= 18 && c <= 31;
}

TEST(HandMade, RowsFillDistinctRecordsInStoreOrder) {
    EXPECT_EQ(HandMadeRowCount, 133);
    int previous = -1;
    for (const HandMadeRow& r : HandMadeRows) {
        EXPECT_GE(r.record, 0);
        EXPECT_LT(r.record, HandMadeStoreSize);
        // Built in file order, so the sequential seed supply follows the store's order.
        EXPECT_GT(r.record, previous) << r.name;
        previous = r.record;
        EXPECT_TRUE(isSettlement(r) || std::strcmp(r.kind, "body") == 0) << r.name;
    }
}

TEST(HandMade, ListsStartAtTheirIndexAndEndBeforeTheNext) {
    std::vector<int> starts = listStarts();
    std::vector<const HandMadeRow*> rows = recordRows();
    int covered = 0;
    for (size_t i = 0; i < starts.size(); i++) {
        int next = i + 1 < starts.size() ? starts[i + 1] : HandMadeStoreSize;
        std::vector<const HandMadeRow*> list = listAt(starts[i]);
        EXPECT_FALSE(list.empty()) << "list at " << starts[i];
        // An unfilled record must end the list before the next one begins.
        EXPECT_LT(starts[i] + static_cast<int>(list.size()), next) << "list at " << starts[i];
        covered += static_cast<int>(list.size());
    }
    EXPECT_EQ(covered, HandMadeRowCount) << "rows outside every list";
    EXPECT_EQ(starts.front(), 0);
}

TEST(HandMade, ParentsComeFirstWithinTheirList) {
    for (int first : listStarts()) {
        std::vector<const HandMadeRow*> list = listAt(first);
        ASSERT_FALSE(list.empty());
        EXPECT_EQ(list[0]->parent, 0) << list[0]->name;
        EXPECT_TRUE(isStarClass(list[0]->bodyClass)) << list[0]->name << " is no star";
        EXPECT_FALSE(isSettlement(*list[0]));
        EXPECT_EQ(list[0]->radius, 0u) << list[0]->name;
        for (size_t i = 1; i < list.size(); i++) {
            const HandMadeRow& r = *list[i];
            ASSERT_GE(r.parent, 1) << r.name;
            ASSERT_LE(r.parent, static_cast<int>(i)) << r.name << " comes before its parent";
            const HandMadeRow& parent = *list[r.parent - 1];
            EXPECT_FALSE(isSettlement(parent)) << r.name << " has a settlement as parent";
            if (isSettlement(r)) continue;
            EXPECT_GT(r.radius, 0u) << r.name << " orbits at radius 0";
            // The period divides by the parent's mass: a massless parent gives no period.
            EXPECT_GT(parent.mass, 0u) << r.name << " orbits a massless " << parent.name;
        }
    }
}

TEST(HandMade, ClassesAndModelsPairAsTheGeneratorPairsThem) {
    const std::set<std::pair<int, int>> pairs = {
        // stars
        {18, 138},
        {20, 138},
        {21, 140},
        {22, 141},
        {23, 142},
        {24, 143},
        {25, 148},
        {26, 139},
        {27, 145},
        {28, 144},
        {29, 146},
        {30, 147},
        {31, 147},
        // natural bodies; class 5 takes the small volcanic-moon model
        {1, 117},
        {2, 119},
        {3, 120},
        {4, 121},
        {5, 122},
        {6, 123},
        {6, 133},
        {7, 124},
        {8, 128},
        {9, 126},
        {10, 126},
        {10, 127},
        {10, 128},
        {10, 130},
        {10, 131},
        {10, 132},
        {11, 126},
        {12, 123},
        {13, 135},
        {14, 134},
        {15, 134},
        {16, 136},
        {17, 137},
        // starports: trading posts, stations, orbital cities
        {32, 72},
        {32, 75},
        {32, 76},
        {32, 78},
        {33, 73},
        {33, 76},
        {33, 77},
        {33, 78},
        {34, 74},
        {34, 80},
        // surface settlements, with the generator's city model
        {35, 1},
    };
    for (const HandMadeRow& r : HandMadeRows) {
        EXPECT_TRUE(pairs.count({r.bodyClass, r.model}))
            << r.name << ": class " << r.bodyClass << ", model " << r.model;
        EXPECT_EQ(isSettlement(r), r.bodyClass == 35) << r.name;
    }
}

TEST(HandMade, NamesAndSurfacePlaces) {
    for (int first : listStarts()) {
        std::set<std::string> names;
        for (const HandMadeRow* r : listAt(first)) {
            size_t length = std::strlen(r->name);
            EXPECT_GE(length, 1u);
            EXPECT_LE(length, 19u) << r->name;
            EXPECT_TRUE(names.insert(r->name).second) << r->name << " twice in one system";
            if (!isSettlement(*r)) continue;
            EXPECT_GE(r->longitude, -18000) << r->name;
            EXPECT_LE(r->longitude, 18000) << r->name;
            EXPECT_GE(r->latitude, -9000) << r->name;
            EXPECT_LE(r->latitude, 9000) << r->name;
        }
    }
}

// Every field of a row, the record and the kind included.
void expectRow(const HandMadeRow& got, const HandMadeRow& want) {
    SCOPED_TRACE(want.name);
    EXPECT_EQ(got.record, want.record);
    EXPECT_STREQ(got.kind, want.kind);
    EXPECT_EQ(got.mass, want.mass);
    EXPECT_EQ(got.seed, want.seed);
    EXPECT_EQ(got.eccentricity, want.eccentricity);
    EXPECT_EQ(got.inclination, want.inclination);
    EXPECT_EQ(got.parent, want.parent);
    EXPECT_EQ(got.radius, want.radius);
    EXPECT_EQ(got.phase, want.phase);
    EXPECT_EQ(got.temperature, want.temperature);
    EXPECT_EQ(got.spinFlags, want.spinFlags);
    EXPECT_EQ(got.bodyClass, want.bodyClass);
    EXPECT_EQ(got.model, want.model);
    EXPECT_EQ(got.longitude, want.longitude);
    EXPECT_EQ(got.latitude, want.latitude);
    EXPECT_STREQ(got.name, want.name);
}

TEST(HandMade, SolMercuryAndEarthRows) {
    std::vector<const HandMadeRow*> sol = listAt(0);
    ASSERT_GE(sol.size(), 6u);
    expectRow(*sol[0], {0, "body", 200000000, 0, 0, 0, 0, 0, 0, 5800, 0, 22, 141, 0, 0, "Sol"});
    expectRow(*sol[1],
              {1, "body", 33, 0, 206, 70, 1, 1725554, 30, 350, 0, 3, 120, 0, 0, "Mercury"});

    const HandMadeRow* earth = nullptr;
    for (const HandMadeRow* r : sol)
        if (std::strcmp(r->name, "Earth") == 0) earth = r;
    ASSERT_NE(earth, nullptr);
    EXPECT_EQ(earth->mass, 598u);
    EXPECT_EQ(earth->radius, 4458427u);
    EXPECT_EQ(earth->parent, 1);
    EXPECT_EQ(earth->temperature, 22);
}

TEST(HandMade, FallbackIsAStarAPlanetAndAStation) {
    std::vector<const HandMadeRow*> fallback = listAt(HandMadeFallbackRecord);
    ASSERT_EQ(fallback.size(), 3u);
    EXPECT_TRUE(isStarClass(fallback[0]->bodyClass));
    EXPECT_GE(fallback[1]->bodyClass, 1);
    EXPECT_LE(fallback[1]->bodyClass, 16);
    EXPECT_EQ(fallback[2]->bodyClass, 33);
    // Its root is the star that uses it.
    EXPECT_TRUE(isFallbackUser(fallback[0]->name));
}

} // namespace
