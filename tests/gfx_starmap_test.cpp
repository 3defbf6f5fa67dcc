// The star map's level of detail, its centred star, labels and distances. (The map clears its
// whole pixel store, row padding included, so these tests leave the padding check to the
// sanitizer build.)
#include "app/starmap.h"
#include "app/starmap_internal.h"
#include "base/viewstate.h"
#include "galaxy/handmade.h"
#include "galaxy/sector.h"
#include "gfx/framebuffer.h"
#include "gfx/primitives.h"
#include "support/frame_fixture.h"
#include "support/galaxy_support.h"
#include "text/text.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

namespace {

class StarMapTest : public ::testing::Test {
  protected:
    void SetUp() override {
        resetFontSettings();
        initFonts();
        resetViewState();
        buildHandMadeStore(); // the hand-made systems' settlements underline their labels
        galaxyVariant = 1;
        View.screen = StarMap;
        ASSERT_TRUE(useFrame(640, 480));
        useDefaultPalette();
        clearHotspots();
    }
    int32_t draw(int32_t distance) {
        View.mapDistance = distance;
        clearHotspots();
        return drawStarMap();
    }
    static const Hotspot* hotspotOf(SystemId id) {
        for (int32_t i = 0; i < HotspotCount; i++)
            if (Hotspots[i].code == static_cast<int32_t>(id)) return &Hotspots[i];
        return nullptr;
    }
    // Pixels that differ between two frames, with the colours they have in `b`.
    static std::vector<uint8_t> changedColours(const std::vector<uint8_t>& a,
                                               const std::vector<uint8_t>& b) {
        std::vector<uint8_t> colours;
        for (size_t i = 0; i < a.size(); i++)
            if (a[i] != b[i]) colours.push_back(b[i]);
        return colours;
    }
};

// Sol: star 0 of the home sector, x offset 0, y offset 16, height -54, a type 'G' star.
const SystemId Sol = makeSystemId(HomeSectorX, HomeSectorY, 0);

TEST_F(StarMapTest, TheStartUpViewDrawsTwentyFiveSectors) {
    int32_t x0, y0, x1, y1;
    projectPoint(-128, -128, 300, &x0, &y0);
    projectPoint(128, 128, 300, &x1, &y1);
    EXPECT_EQ(x1 - x0, 218);
    int32_t v = draw(300);
    EXPECT_EQ(mapSectorsDrawn, 25);
    // Sol is in the middle at the start-up view, and the shared list holds the home sector.
    ASSERT_GE(v, 0);
    EXPECT_EQ(CurrentSectorList[v].index, 0);
    EXPECT_EQ(sectorStarCount(5912, 5412, 0), -1);
}

TEST_F(StarMapTest, AnEmptyMiddleShowsTheCircle) {
    View.sectorX = View.sectorY = 100; // no stars out here
    EXPECT_EQ(draw(300), -1);
    // Radius 6656 / 300 = 22 about the middle of the frame, in the trade colour.
    EXPECT_EQ(pixelAt(320, 240 + 22), 124);
    EXPECT_EQ(pixelAt(320, 240 - 22), 124);
    EXPECT_EQ(pixelAt(320 + 22, 240), 124);
}

TEST_F(StarMapTest, FarViewsDropTheFaintTypesFirst) {
    // Type 0 stars are drawn in entry 120, type 1 in 118, and the far view plots single pixels.
    struct Case {
        int32_t distance;
        bool type0, type1;
    } cases[] = {{1810, false, true}, {2000, false, false}};
    for (const Case& c : cases) {
        draw(c.distance);
        EXPECT_EQ(countPixels(120) > 0, c.type0) << c.distance;
        EXPECT_EQ(countPixels(118) > 0, c.type1) << c.distance;
        EXPECT_EQ(HotspotCount, 0) << "the far view has no labels";
    }
    draw(1800);
    EXPECT_GT(HotspotCount, 0) << "1800 is still the near view";
}

// The far view sorts only the stars it shows, but the centre sector, drawn last, still leaves
// its whole list sorted highest first, equal heights in list order, as the near view does.
TEST_F(StarMapTest, FarViewsLeaveTheCentreListSorted) {
    View.sectorX = 4096;
    View.sectorY = 4096;
    StarRecord stars[64];
    int32_t n = generateSectorStars(stars, 4096, 4096);
    ASSERT_GT(n, 10);
    std::stable_sort(stars, stars + n,
                     [](const StarRecord& a, const StarRecord& b) { return a.z > b.z; });
    for (int32_t distance : {1800, 20000}) {
        std::fill(CurrentSectorList, CurrentSectorList + 64, StarRecord{});
        draw(distance);
        for (int32_t i = 0; i < n; i++) {
            EXPECT_EQ(CurrentSectorList[i].index, stars[i].index) << distance << " at " << i;
            EXPECT_EQ(CurrentSectorList[i].z, stars[i].z) << distance << " at " << i;
        }
    }
}

TEST_F(StarMapTest, TheGridBelongsToTheNearView) {
    View.showNames = 0;
    draw(1800);
    EXPECT_GT(countPixels(126), 0);
    draw(1810);
    EXPECT_EQ(countPixels(126), 0);
    EXPECT_EQ(countPixels(125), 0);
}

TEST_F(StarMapTest, LabelsStayInsideTheFrame) {
    // Drive the view over the crowded home region; every label's hotspot stays inside.
    for (int32_t step = 0; step < 16; step++) {
        View.sectorX = 5908 + step % 8;
        View.sectorY = 5408 + step / 2;
        View.offsetX = (step * 37) % 256 - 128;
        View.offsetY = (step * 53) % 256 - 128;
        draw(200 + 50 * (step % 4));
        for (int32_t i = 0; i < HotspotCount; i++) {
            const Hotspot& h = Hotspots[i];
            EXPECT_GE(h.left, 0);
            EXPECT_LE(h.right, 640);
            EXPECT_GE(h.top, 0);
            EXPECT_LE(h.top, 480 - TextFont.size);
        }
    }
}

TEST_F(StarMapTest, DistancesFromTheTradeCentre) {
    // One sector east at the same offset and height: 256 x 51380 >> 14.
    EXPECT_EQ(distanceFromTradeCentre(View.tradeCentrePos[0] + 128, View.tradeCentrePos[1],
                                      View.tradeCentrePos[2]),
              802);
    EXPECT_EQ(distanceFromTradeCentre(View.tradeCentrePos[0], View.tradeCentrePos[1],
                                      View.tradeCentrePos[2]),
              0);
    // Across the galaxy the distance stays positive.
    EXPECT_GT(distanceFromTradeCentre(0, 0, 127), 0);
}

TEST_F(StarMapTest, OutOfRangeLabelsAreGreyed) {
    View.hyperspaceRange = 0; // every other star is out of range
    draw(300);
    // Out-of-range labels are drawn in 8 with edge 4: the bitmap font draws them in 8.
    EXPECT_GT(countPixels(8), 0);
    View.hyperspaceRange = -1;
    draw(300);
    EXPECT_EQ(countPixels(8), 0);
}

TEST_F(StarMapTest, TheCentredStarIsWithinTenMapUnits) {
    // Sol lies at (0, 32) in map units from the home sector's middle: with the offsets (ox, oy) its
    // squared distance from the middle of the view is ox^2 + (32 + oy)^2.
    struct Case {
        int32_t offsetX, offsetY;
        bool centred;
    } cases[] = {
        {0, -32, true},   {10, -32, true},  {-6, -40, true},  {6, -24, true},
        {10, -31, false}, {11, -32, false}, {-8, -39, false},
    };
    for (const Case& c : cases) {
        View.offsetX = c.offsetX;
        View.offsetY = c.offsetY;
        int32_t v = draw(300);
        if (!c.centred) {
            EXPECT_EQ(v, -1) << c.offsetX << "," << c.offsetY;
            EXPECT_EQ(centredStarScreen.x, -1);
            continue;
        }
        ASSERT_GE(v, 0) << c.offsetX << "," << c.offsetY;
        EXPECT_EQ(CurrentSectorList[v].index, 0);
        EXPECT_NE(centredStarScreen.x, -1);
    }
    // The far view has no centred star.
    View.offsetX = 0;
    View.offsetY = -32;
    EXPECT_EQ(draw(1810), -1);
}

TEST_F(StarMapTest, LabelsSitBesideTheirStarAndAreHeldInsideTheFrame) {
    // Sol at several places on the screen: its label starts r4 + 3 right of the star, half a text
    // height up, and is moved back inside the frame where it would leave it.
    struct Case {
        int32_t sectorX, sectorY, offsetX, offsetY;
    } cases[] = {
        {5912, 5412, 0, -32},  // the middle
        {5911, 5412, 42, -32}, // near the right edge: moved left to end at the edge
        {5912, 5411, 0, -62},  // near the top: moved down to row 0
        {5912, 5413, 0, -4},   // near the bottom: moved up to end at the bottom
    };
    const int32_t fh = TextFont.size, width = measureText("Sol");
    for (const Case& c : cases) {
        View.sectorX = c.sectorX;
        View.sectorY = c.sectorY;
        View.offsetX = c.offsetX;
        View.offsetY = c.offsetY;
        draw(300);
        int32_t X = 256 * (HomeSectorX - c.sectorX) + c.offsetX;
        int32_t Y = 256 * (HomeSectorY - c.sectorY) + c.offsetY + 32;
        int32_t D = 300 - 54, px, py;
        ASSERT_TRUE(projectPoint(X, Y, D, &px, &py));
        int32_t lx = px + (4 * 450) / D + 3, ly = py - (fh >> 1);
        ly = ly < 0 ? 0 : ly > 480 - fh ? 480 - fh : ly;
        lx = lx < 0 ? 0 : lx + width > 640 ? 640 - width : lx;
        const Hotspot* label = hotspotOf(Sol);
        ASSERT_NE(label, nullptr) << c.sectorX << "," << c.sectorY;
        EXPECT_EQ(label->left, lx) << c.sectorX << "," << c.sectorY;
        EXPECT_EQ(label->top, ly) << c.sectorX << "," << c.sectorY;
        EXPECT_EQ(label->right, lx + width);
        EXPECT_EQ(label->bottom, ly + fh + 2);
    }
    // Each case above that moves the label does move it.
    View.sectorX = 5911;
    View.offsetX = 42;
    View.sectorY = 5412;
    View.offsetY = -32;
    draw(300);
    EXPECT_EQ(hotspotOf(Sol)->right, 640);
}

TEST_F(StarMapTest, InhabitedSystemsInRangeAreUnderlined) {
    // Sol has settlements. Its label is underlined in 15 two rows below the text, once a range is
    // set and while Sol is within it; out of range its name is greyed and not underlined.
    auto underlined = [] {
        const Hotspot* label = hotspotOf(Sol);
        if (!label) return -1;
        int32_t lit = 0;
        for (int32_t x = label->left; x < label->right; x++)
            lit += pixelAt(x, label->top + TextFont.size + 2) == 15;
        return lit == label->right - label->left ? 1 : 0;
    };
    struct Case {
        int32_t range;
        SystemId centre;
        int32_t underline;
    } cases[] = {
        {-1, Sol, 0},                           // no range: no underline
        {1000, Sol, 1},                         // the trade centre itself, at distance 0
        {0, Sol, 1},                            // a range of 0 still reaches the trade centre
        {1000, makeSystemId(5911, 5412, 1), 1}, // Ross 154 is 9.7 light years from Sol
        {900, makeSystemId(5911, 5412, 1), 0},
    };
    for (const Case& c : cases) {
        View.hyperspaceRange = c.range;
        View.tradeCentre = static_cast<int32_t>(c.centre);
        loadCurrentSectorList(systemSectorX(c.centre), systemSectorY(c.centre));
        const StarRecord& star = CurrentSectorList[systemStarIndex(c.centre)];
        View.tradeCentrePos[0] = static_cast<int32_t>(systemSectorX(c.centre)) * 128 + star.x;
        View.tradeCentrePos[1] = static_cast<int32_t>(systemSectorY(c.centre)) * 128 + star.y;
        View.tradeCentrePos[2] = star.z;
        draw(300);
        EXPECT_EQ(underlined(), c.underline) << c.range;
        const Hotspot* label = hotspotOf(Sol);
        int32_t grey = 0;
        for (int32_t x = label->left; x < label->right; x++)
            for (int32_t y = label->top; y < label->bottom; y++) grey += pixelAt(x, y) == 8;
        bool outOfRange = c.range >= 0 && !c.underline;
        EXPECT_EQ(grey > 0, outOfRange) << c.range;
    }
}

TEST_F(StarMapTest, TheRangeCircleAroundTheTradeCentre) {
    // Sol is the trade centre; a range of 10 light years is a circle of 1000 x 75 / 246 = 304
    // pixels about the star.
    View.hyperspaceRange = 1000;
    View.showNames = 0;
    draw(300);
    ASSERT_NE(tradeCentreScreen.x, -1);
    int32_t x = tradeCentreScreen.x, y = tradeCentreScreen.y;
    EXPECT_EQ(pixelAt(x - 304, y), 124);
    EXPECT_EQ(pixelAt(x + 304, y), 124);
    EXPECT_NE(pixelAt(x - 303, y), 124);
    EXPECT_NE(pixelAt(x - 305, y), 124);
    // A circle tens of thousands of screens wide is left out: no pixel of the trade colour is
    // added to those of the map without a range.
    View.hyperspaceRange = -1;
    draw(300);
    int32_t withoutRange = countPixels(124);
    View.hyperspaceRange = INT32_MAX;
    draw(300);
    EXPECT_EQ(countPixels(124), withoutRange);
}

TEST_F(StarMapTest, HalfSectorLinesAndSectorNumbersUpClose) {
    View.showNames = 0;
    draw(1590);
    EXPECT_GT(countPixels(125), 0);
    draw(1600);
    EXPECT_GT(countPixels(126), 0); // the grid is still drawn
    EXPECT_EQ(countPixels(125), 0);
    // The home sector is numbered 0,0 inside the top-left corner of its square.
    View.showGrid = 0;
    draw(300);
    std::vector<uint8_t> without = framePixels();
    View.showGrid = 1;
    draw(300);
    int32_t cx, cy;
    projectPoint(-128, -32 + 128, 300, &cx, &cy);
    ASSERT_TRUE(useFrame(640, 480, 127));
    drawBitmapText(cx + 2, cy + 2, "0,0", 125);
    std::vector<uint8_t> number = framePixels();
    draw(300);
    std::vector<uint8_t> with = framePixels();
    for (size_t i = 0; i < number.size(); i++)
        if (number[i] == 125) {
            EXPECT_EQ(with[i], 125) << "pixel " << i;
        }
    EXPECT_NE(with, without);
}

TEST_F(StarMapTest, RegionWordsAndTradeRoutes) {
    View.showNames = 0;
    // The Alliance sector (-2, 4): its word shows only in the default edition. With names off,
    // the two editions differ in nothing else here; the bitmap font draws the word in 15 with a
    // shadow in 0.
    View.sectorX = HomeSectorX - 2;
    View.sectorY = HomeSectorY + 4;
    View.offsetX = View.offsetY = 0;
    galaxyVariant = 0;
    draw(300);
    std::vector<uint8_t> predecessor = framePixels();
    galaxyVariant = 1;
    draw(300);
    std::vector<uint8_t> current = framePixels();
    std::vector<uint8_t> word = changedColours(predecessor, current);
    ASSERT_FALSE(word.empty());
    for (uint8_t c : word) EXPECT_TRUE(c == 15 || c == 0) << int(c);
    View.showTradeRoutes = 0;
    draw(300);
    EXPECT_EQ(framePixels(), predecessor);
    View.showTradeRoutes = 1;

    // "Imperial" over "systems" in sector (1, -4), in either edition, without routes around.
    View.sectorX = HomeSectorX + 1;
    View.sectorY = HomeSectorY - 4;
    for (uint8_t variant : {0, 1}) {
        VariantScope scope(variant);
        View.showTradeRoutes = 0;
        draw(300);
        std::vector<uint8_t> off = framePixels();
        View.showTradeRoutes = 1;
        draw(300);
        std::vector<uint8_t> words = changedColours(off, framePixels());
        EXPECT_GT(words.size(), 200u) << int(variant);
        for (uint8_t c : words) EXPECT_TRUE(c == 15 || c == 0) << int(c);
    }

    // At home: "Core" and "systems" with the routes of the sectors around. Off, only the words
    // and the routes go. From distance 1000 on the words are gone but the routes stay.
    View.sectorX = HomeSectorX;
    View.sectorY = HomeSectorY;
    struct Case {
        int32_t distance;
        bool words;
    } cases[] = {{300, true}, {990, true}, {1000, false}, {1800, false}};
    for (const Case& c : cases) {
        View.showTradeRoutes = 0;
        draw(c.distance);
        std::vector<uint8_t> off = framePixels();
        View.showTradeRoutes = 1;
        draw(c.distance);
        std::vector<uint8_t> added = changedColours(off, framePixels());
        bool routes = false, letters = false;
        for (uint8_t colour : added) {
            routes = routes || colour == 124;
            letters = letters || colour == 15;
            EXPECT_TRUE(colour == 124 || colour == 15 || colour == 0) << int(colour);
        }
        EXPECT_TRUE(routes) << c.distance;
        EXPECT_EQ(letters, c.words) << c.distance;
    }
}

TEST_F(StarMapTest, DiscClustersOfTheMarkedSectors) {
    // Sector entries marked 173 get the blue discs in 35 and 92, except entry 47.
    View.showNames = 0;
    View.showGrid = 0;
    struct Case {
        int32_t entry;
        bool discs;
    } cases[] = {{7, true}, {17, true}, {46, true}, {47, false}, {0, false}, {24, false}};
    for (const Case& c : cases) {
        ASSERT_TRUE(useFrame(640, 480, 127));
        drawMapSector(0, 0, 0, 0, 300, SpecialSectors[c.entry][0], SpecialSectors[c.entry][1]);
        EXPECT_EQ(countPixels(35) > 0, c.discs) << c.entry;
        EXPECT_EQ(countPixels(92) > 0, c.discs) << c.entry;
    }
    // The discs lie under the stars: they are drawn before anything else of the sector.
    ASSERT_TRUE(useFrame(640, 480, 127));
    int32_t px, py;
    ASSERT_TRUE(projectPoint(ClusterPoints[8].x, ClusterPoints[8].y, 300, &px, &py));
    drawMapSector(0, 0, 0, 0, 300, SpecialSectors[7][0], SpecialSectors[7][1]);
    EXPECT_EQ(pixelAt(px, py), 92);
}

TEST_F(StarMapTest, ThePredecessorEditionsPleiades) {
    // In the predecessor edition the map shows the seven alternative stars in sector (5944,
    // 5444), each with its position in the list as its index; the default edition shows the
    // hand-made ones. The list is sorted by height, highest first.
    for (uint8_t variant : {0, 1}) {
        VariantScope scope(variant);
        ASSERT_TRUE(useFrame(640, 480, 127));
        drawMapSector(0, 0, 0, 0, 300, 5944, 5444);
        int32_t k = findSpecialSector(5944, 5444);
        ASSERT_GE(k, 0);
        int32_t n = variant ? SpecialStarStart[k + 1] - SpecialStarStart[k] : 7;
        std::vector<bool> seen(static_cast<size_t>(n), false);
        for (int32_t i = 0; i < n; i++) {
            const StarRecord& s = CurrentSectorList[i];
            ASSERT_LT(s.index, n);
            seen[s.index] = true;
            if (i > 0) {
                EXPECT_GE(CurrentSectorList[i - 1].z, s.z);
            }
            if (variant == 0) {
                const AltSpecialStar& a = AltSpecialStars[s.index];
                EXPECT_EQ(s.z, a.z);
                EXPECT_EQ(s.y, a.y);
                EXPECT_EQ(s.x, a.x);
                EXPECT_EQ(s.type, a.type);
            } else {
                StarRecord r = specialStarRecord(SpecialStarStart[k] + s.index);
                EXPECT_EQ(s.z, r.z);
                EXPECT_EQ(s.x, r.x);
                EXPECT_EQ(s.y, r.y);
            }
        }
        for (bool b : seen) EXPECT_TRUE(b);
    }
}

// The map draws its sectors from the outside in, column by column, the centre last; the far
// view finds the places of the special sectors in that order without visiting the others.
TEST(MapOrder, RanksFollowTheDrawingOrder) {
    for (auto [nx, ny] : {std::pair<int32_t, int32_t>{0, 0}, {1, 0}, {0, 2}, {3, 2}, {7, 11}}) {
        int64_t last = -1;
        int32_t visited = 0;
        forEachOuterSector(nx, ny, [&](int32_t i, int32_t j) {
            int64_t rank = outerSectorRank(i, j, nx, ny);
            EXPECT_GT(rank, last) << i << "," << j << " of " << nx << "," << ny;
            last = rank;
            visited++;
        });
        EXPECT_EQ(visited, (2 * nx + 1) * (2 * ny + 1) - 1);
        EXPECT_GT(outerSectorRank(0, 0, nx, ny), last);
    }
}

// The whole map against its sectors drawn one by one in the drawing order (drawMapSector makes
// each from the cache on its own): the far view's packed stars, and beyond distance 18000 the
// special sectors alone, give the same picture.
TEST_F(StarMapTest, FarViewsMatchTheSectorsDrawnOneByOne) {
    View.sectorX = HomeSectorX + 20;
    View.sectorY = HomeSectorY - 10;
    for (int32_t distance : {1810, 9000, 17990, 18000, 20000}) {
        draw(distance);
        std::vector<uint8_t> whole = framePixels();
        ASSERT_TRUE(useFrame(640, 480, 127));
        int32_t x0, y0, x1, y1;
        projectPoint(-128, -128, distance, &x0, &y0);
        projectPoint(128, 128, distance, &x1, &y1);
        int32_t sw = std::abs(x1 - x0), sh = std::abs(y1 - y0);
        int32_t nx = ((sw < 2 ? sw : (640 + sw - 1) / sw) + 1) >> 1;
        int32_t ny = ((sh < 2 ? sh : (480 + sh - 1) / sh) + 1) >> 1;
        auto one = [&](int32_t i, int32_t j) {
            drawMapSector(i, j, View.offsetX, View.offsetY, distance, View.sectorX, View.sectorY);
        };
        forEachOuterSector(nx, ny, one);
        one(0, 0);
        EXPECT_EQ(framePixels(), whole) << distance;
        // Something shows: the brightest hand-made stars even at the farthest distance.
        EXPECT_LT(countPixels(127), 640 * 480) << distance;
    }
}

TEST_F(StarMapTest, TinyAndHugeFramesDrawSafely) {
    for (auto size : {std::pair<int, int>{1, 1}, {3, 2}, {4096, 2160}}) {
        ASSERT_TRUE(useFrame(size.first, size.second));
        for (int32_t d : {100, 300, 1800, 20000}) draw(d);
    }
}

} // namespace
