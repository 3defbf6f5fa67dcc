// Finding a star by name: hand-made names by prefix, the override, generated names whole, in
// growing squares of at most 129 x 129 sectors.
#include "galaxy/findname.h"
#include "support/galaxy_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace {

// Hand-made names match by prefix whatever the case and whatever the start sector. (100, 100) lies
// far beyond 64 sectors from the home sector (5912, 5412), yet Sol is still found.
TEST(FindStarByName, HandMadeNamesByPrefixAnyCase) {
    FoundStar found;
    for (const char* text : {"sol", "SOL", "Sol"}) {
        ASSERT_TRUE(findStarByName(text, 100, 100, &found)) << text;
        EXPECT_EQ(found.id, 0x02A49718u);
        EXPECT_EQ(found.sectorX, 5912);
        EXPECT_EQ(found.sectorY, 5412);
        EXPECT_EQ(found.offsetX, 0);
        EXPECT_EQ(found.offsetY, -32);
        EXPECT_STREQ(found.name, "Sol");
    }
    // Any prefix of any hand-made name finds the first hand-made star it starts, in table order.
    for (int i = 0; i < SpecialStarCount; i += 7) {
        // substr keeps the whole name when it has fewer than three characters.
        std::string prefix = std::string(SpecialStars[i].name).substr(0, 3);
        SystemId first = firstHandMadeStarWithPrefix(prefix);
        ASSERT_TRUE(findStarByName(prefix.c_str(), HomeSectorX, HomeSectorY, &found)) << prefix;
        EXPECT_EQ(found.id, first) << prefix;
        EXPECT_EQ(found.name, starNameOf(first));
        StarRecord stars[64];
        generateSectorStars(stars, systemSectorX(first), systemSectorY(first));
        // The offsets are minus twice the star's coordinates in its generated sector record, e.g.
        // a record y of 16 gives offsetY -32.
        EXPECT_EQ(found.offsetX, -2 * stars[systemStarIndex(first)].x);
        EXPECT_EQ(found.offsetY, -2 * stars[systemStarIndex(first)].y);
    }
    // A text longer than every name finds nothing by prefix.
    std::string longer = std::string(SpecialStars[0].name) + "zzzzzzzzzz";
    EXPECT_FALSE(findStarByName(longer.c_str(), 100, 100, &found));
}

TEST(FindStarByName, TheOverrideInEitherEdition) {
    // Skipped when a hand-made name starts this way, because the hand-made prefix match could then
    // answer instead of the override.
    if (firstHandMadeStarWithPrefix("Gatew")) GTEST_SKIP() << "a hand-made name starts so";
    uint32_t x = systemSectorX(GatewayId), y = systemSectorY(GatewayId);
    StarRecord stars[64];
    // The override star sits at index 6 of its sector. It can be found only when both the
    // generated list and the count at level 0 reach past six stars.
    bool exists = generateSectorStars(stars, x, y) > 6 && sectorStarCount(x, y, 0) > 6;
    // VariantScope holds the edition for one pass of the loop; editions 1 and 0 must behave alike
    // here.
    for (uint8_t variant : {1, 0}) {
        VariantScope v(variant);
        FoundStar found;
        // Lower case and a start far from the sector: the override answers by prefix, like the
        // hand-made names.
        bool hit = findStarByName("gatew", 100, 100, &found);
        EXPECT_EQ(hit, exists);
        if (!hit) continue;
        EXPECT_EQ(found.id, GatewayId);
        EXPECT_STREQ(found.name, "Gateway");
        EXPECT_EQ(found.offsetX, -2 * stars[6].x);
        EXPECT_EQ(found.offsetY, -2 * stars[6].y);
        // A hit also loads the override's sector into the shared CurrentSectorList, so entry 6
        // there must equal the freshly generated record.
        EXPECT_EQ(std::memcmp(&CurrentSectorList[6], &stars[6], sizeof(StarRecord)), 0);
    }
}

// The search's order: the rings of 9 x 9, 25 x 25, 65 x 65 and 129 x 129 sectors, each without
// the smaller ones, row by row; every sector of the largest square once.
TEST(FindStarByName, TheSearchWalksTheRingsInOrder) {
    const int32_t cx = 1000, cy = 2000;
    // One flag per offset in the 129 x 129 square, to catch any sector visited twice.
    std::vector<bool> seen(129 * 129, false);
    // Cumulative sector counts at which each square is complete: 81, 625, 4225 and 16641.
    const int32_t ringEnds[4] = {81, 625, 65 * 65, 129 * 129};
    // -1000 lies below every offset, so the first sector of a ring always passes the row-order
    // check.
    int32_t ring = 0, lastDx = -1000, lastDy = -1000;
    for (int32_t i = 0; i < FindSectorCount; i++) {
        uint32_t x, y;
        findSearchSector(i, cx, cy, &x, &y);
        int32_t dx = static_cast<int32_t>(x) - cx, dy = static_cast<int32_t>(y) - cy;
        ASSERT_LE(std::max(std::abs(dx), std::abs(dy)), 64);
        // Offsets run from -64 to 64, so (-64, -64) maps to cell 0 and (64, 64) to 128 * 129 + 128
        // = 16640.
        size_t cell = static_cast<size_t>((dy + 64) * 129 + dx + 64);
        ASSERT_FALSE(seen[cell]) << dx << "," << dy;
        seen[cell] = true;
        // Index 81 is the first sector of the second ring, and so on; the row order restarts at
        // each ring.
        if (i == ringEnds[ring]) {
            ring++;
            lastDx = lastDy = -1000;
        }
        // Half-widths of the four squares: 4 for 9 x 9, 12 for 25 x 25, 32 for 65 x 65 and 64 for
        // 129 x 129.
        const int32_t reach[4] = {4, 12, 32, 64};
        EXPECT_LE(std::max(std::abs(dx), std::abs(dy)), reach[ring]) << i;
        if (ring > 0) {
            // The sector must lie outside the previous square, so no inner sector comes up again
            // in an outer ring.
            EXPECT_GT(std::max(std::abs(dx), std::abs(dy)), reach[ring - 1]) << i;
        }
        // Within a ring, offsets strictly increase by row (dy) and then by column (dx).
        EXPECT_TRUE(dy > lastDy || (dy == lastDy && dx > lastDx)) << i;
        lastDx = dx, lastDy = dy;
    }
}

// Every generated name the search can see around (cx, cy), with where it stands.
struct Sighting {
    // Offset of the sector from the search centre, and the star's index within that sector.
    int32_t dx, dy;
    uint32_t index;
};
// Maps a sighting to the first search square that covers it, 1 to 4, or 5 when it lies beyond 64
// sectors. For example, (13, -2) has reach 13, which is above 12, so it falls in ring 3.
int32_t ringOf(const Sighting& s) {
    int32_t reach = std::max(std::abs(s.dx), std::abs(s.dy));
    return reach <= 4 ? 1 : reach <= 12 ? 2 : reach <= 32 ? 3 : reach <= 64 ? 4 : 5;
}
// Walks every sector of the (2 * reach + 1)-wide square row by row, and each star by index,
// lowercasing the names. Each name's sightings therefore come out in row, column, index order,
// while the map sorts names alphabetically.
std::map<std::string, std::vector<Sighting>> namesAround(int32_t cx, int32_t cy, int32_t reach) {
    std::map<std::string, std::vector<Sighting>> names;
    for (int32_t dy = -reach; dy <= reach; dy++)
        for (int32_t dx = -reach; dx <= reach; dx++) {
            int32_t count = sectorStarCount(cx + dx, cy + dy, 0);
            for (int32_t k = 0; k < count; k++) {
                char name[20];
                starName(cx + dx, cy + dy, k, name);
                for (char* c = name; *c; c++) *c = static_cast<char>(std::tolower(*c));
                names[name].push_back({dx, dy, static_cast<uint32_t>(k)});
            }
        }
    return names;
}

// True when a prefix lookup would claim the name before the generated-name search, because a
// hand-made name or "gateway" starts with it, e.g. "gat".
bool reachableByPrefix(const std::string& name) {
    return firstHandMadeStarWithPrefix(name) != 0 || std::string("gateway").rfind(name, 0) == 0;
}

// The override's star has its own generated name in the predecessor edition only: in the default
// edition that name does not lead to it (it is called "Gateway" there).
TEST(FindStarByName, TheOverridesStarGoesByItsOwnNameOnlyInThePredecessorEdition) {
    uint32_t x = systemSectorX(GatewayId), y = systemSectorY(GatewayId);
    // The star is shown only when the sector's count at level 0 passes its index.
    if (sectorStarCount(x, y, 0) <= static_cast<int32_t>(systemStarIndex(GatewayId)))
        GTEST_SKIP() << "the override's star is not shown";
    std::string own;
    {
        // The star's generated name is read in edition 0, where the override does not rename it.
        VariantScope v(0);
        own = starNameOf(GatewayId);
    }
    if (reachableByPrefix(own)) GTEST_SKIP() << "a hand-made name starts so";
    FoundStar found;
    {
        VariantScope v(0);
        // Searching from the star's own sector means distance cannot hide it.
        ASSERT_TRUE(
            findStarByName(own.c_str(), static_cast<int32_t>(x), static_cast<int32_t>(y), &found));
        EXPECT_EQ(found.id, GatewayId);
    }
    VariantScope v(1);
    // In edition 1 the same name may still match some other star, so only a hit on the override
    // itself is ruled out.
    if (findStarByName(own.c_str(), static_cast<int32_t>(x), static_cast<int32_t>(y), &found)) {
        EXPECT_NE(found.id, GatewayId);
    }
}

class FindGeneratedTest : public ::testing::Test {
  protected:
    static constexpr int32_t cx = 5000, cy = 5000; // more than 64 sectors from any special one
    // Built once for the whole suite. Reach 65 adds a border just outside the search's 129 x 129
    // square, for the not-found case.
    static void SetUpTestSuite() { names = new auto(namesAround(cx, cy, 65)); }
    static void TearDownTestSuite() { delete names; }
    static std::map<std::string, std::vector<Sighting>>* names;
};
std::map<std::string, std::vector<Sighting>>* FindGeneratedTest::names;

TEST_F(FindGeneratedTest, ASixtyFourSectorsAwayIsFoundSixtyFiveIsNot) {
    bool near = false, far = false;
    for (const auto& [name, seen] : *names) {
        // A name seen once has only one possible answer; prefix-reachable names would be answered
        // by the other lookup.
        if (seen.size() != 1 || reachableByPrefix(name)) continue;
        const Sighting& s = seen[0];
        FoundStar found;
        if (!near && std::max(std::abs(s.dx), std::abs(s.dy)) == 64) {
            near = true;
            ASSERT_TRUE(findStarByName(name.c_str(), cx, cy, &found)) << name;
            EXPECT_EQ(found.id, makeSystemId(cx + s.dx, cy + s.dy, s.index));
            EXPECT_EQ(found.sectorX, cx + s.dx);
            EXPECT_EQ(found.sectorY, cy + s.dy);
        }
        if (!far && std::max(std::abs(s.dx), std::abs(s.dy)) == 65) {
            far = true;
            EXPECT_FALSE(findStarByName(name.c_str(), cx, cy, &found)) << name;
            // From one sector nearer it is in reach.
            int32_t fromX = cx + (s.dx > 0 ? 1 : s.dx < 0 ? -1 : 0);
            int32_t fromY = cy + (s.dy > 0 ? 1 : s.dy < 0 ? -1 : 0);
            EXPECT_TRUE(findStarByName(name.c_str(), fromX, fromY, &found)) << name;
        }
        if (near && far) break;
    }
    // The suite's square must supply both a name at exactly 64 and one at exactly 65.
    EXPECT_TRUE(near && far);
}

TEST_F(FindGeneratedTest, WholeNamesOnly) {
    for (const auto& [name, seen] : *names) {
        // The name without its last letter, which must not match as a whole name.
        std::string part = name.substr(0, name.size() - 1);
        // Skipped when the cut name is short, would be taken by a prefix lookup, or is itself some
        // star's name.
        if (name.size() < 5 || reachableByPrefix(part) || names->count(part)) continue;
        FoundStar found;
        EXPECT_FALSE(findStarByName(part.c_str(), cx, cy, &found)) << part;
        std::string upper = name;
        // Raising the first two letters checks that whole-name matching ignores case.
        upper[0] = static_cast<char>(std::toupper(upper[0]));
        upper[1] = static_cast<char>(std::toupper(upper[1]));
        // Only a sighting inside the search square can be found. One name tried is enough, hence
        // the return.
        if (seen[0].dx > 64 || seen[0].dx < -64 || seen[0].dy > 64 || seen[0].dy < -64) continue;
        EXPECT_TRUE(findStarByName(upper.c_str(), cx, cy, &found)) << upper;
        return;
    }
    FAIL() << "no name to try";
}

TEST_F(FindGeneratedTest, InnerRingsFirstThenRowByRow) {
    int checked = 0;
    for (const auto& [name, seen] : *names) {
        // Only names seen twice or more, where the choice among sightings is what gets tested.
        if (seen.size() < 2 || reachableByPrefix(name)) continue;
        // The first sighting in the search's order: by ring, then row, then column, then index.
        const Sighting* first = nullptr;
        for (const Sighting& s : seen) {
            if (ringOf(s) > 4) continue;
            // Strict comparisons keep the earlier of two sightings in the same sector. That is the
            // lower star index, since namesAround records stars by index.
            if (!first || ringOf(s) < ringOf(*first) ||
                (ringOf(s) == ringOf(*first) &&
                 (s.dy < first->dy || (s.dy == first->dy && s.dx < first->dx))))
                first = &s;
        }
        if (!first) continue;
        // Only cases where plain row order over the whole square would pick another sighting.
        bool rowOrderDiffers = false;
        for (const Sighting& s : seen)
            if (ringOf(s) <= 4 && (s.dy < first->dy || (s.dy == first->dy && s.dx < first->dx)))
                rowOrderDiffers = true;
        // After four ordinary names, only names where the ring order matters are checked.
        if (!rowOrderDiffers && checked > 3) continue;
        FoundStar found;
        ASSERT_TRUE(findStarByName(name.c_str(), cx, cy, &found)) << name;
        EXPECT_EQ(found.id, makeSystemId(cx + first->dx, cy + first->dy, first->index)) << name;
        // Stops after thirteen checks; at least six must have been possible.
        if (++checked > 12) break;
    }
    EXPECT_GT(checked, 5);
}

TEST_F(FindGeneratedTest, SuccessLeavesTheSectorInTheSharedListAMissLeavesItAlone) {
    // The alphabetically first name in the square.
    const auto& [name, seen] = *names->begin();
    (void)seen;
    FoundStar found;
    // A prefix-reachable name may be answered by the other lookup, which is accepted too.
    ASSERT_TRUE(findStarByName(name.c_str(), cx, cy, &found) || reachableByPrefix(name));
    StarRecord stars[64];
    // On success, the found sector's stars must be in CurrentSectorList, compared for as many
    // records as the sector counts at level 0.
    int32_t count = sectorStarCount(found.sectorX, found.sectorY, 0);
    if (count > 0) {
        generateSectorStars(stars, found.sectorX, found.sectorY);
        EXPECT_EQ(std::memcmp(stars, CurrentSectorList, sizeof(StarRecord) * count), 0);
    }
    StarRecord before[64];
    // A snapshot of all 64 records, so that a miss is shown to leave every one unchanged.
    std::memcpy(before, CurrentSectorList, sizeof before);
    EXPECT_FALSE(findStarByName("Qqqqq", cx, cy, &found));
    EXPECT_EQ(std::memcmp(before, CurrentSectorList, sizeof before), 0);
}

} // namespace
