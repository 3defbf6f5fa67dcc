// The star map's level of detail, its centred star, labels and distances. (The map clears its
// whole pixel store, row padding included, so these tests leave the padding check to the
// sanitizer build.)
#include "app/viewstate.h"
#include "galaxy/sector.h"
#include "gfx/framebuffer.h"
#include "gfx/primitives.h"
#include "gfx/starmap.h"
#include "support/frame_fixture.h"
#include "text/text.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

class StarMapTest : public ::testing::Test {
  protected:
    void SetUp() override {
        resetFontSettings();
        initFonts();
        resetViewState();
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
};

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

TEST_F(StarMapTest, TinyAndHugeFramesDrawSafely) {
    for (auto size : {std::pair<int, int>{1, 1}, {3, 2}, {4096, 2160}}) {
        ASSERT_TRUE(useFrame(size.first, size.second));
        for (int32_t d : {100, 300, 1800, 20000}) draw(d);
    }
}

} // namespace
