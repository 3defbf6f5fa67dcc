// The hotspot list: precedence, replacement at a slot, and the 1024 limit.
#include "gfx/primitives.h"

#include <climits>
#include <gtest/gtest.h>

namespace {

bool isTerminator(const Hotspot& h) {
    return h.left == -1 && h.top == -1 && h.right == -1 && h.bottom == -1 && h.code == -1;
}

TEST(Hotspots, FirstMatchWinsAndCodeZeroIsSkipped) {
    clearHotspots();
    EXPECT_TRUE(isTerminator(Hotspots[0]));
    addHotspot(0, 0, 10, 10, 0); // never reported
    addHotspot(5, 5, 10, 10, 11);
    addHotspot(0, 0, 20, 20, 22);
    struct Case {
        int32_t x, y, code;
    } cases[] = {
        {2, 2, 22}, {5, 5, 11}, {14, 14, 11}, {15, 15, 22}, {19, 0, 22},
        {20, 5, 0}, {5, 20, 0}, {-1, 0, 0},   {-1, -1, 0},
    };
    for (const Case& c : cases) EXPECT_EQ(hitTest(c.x, c.y), c.code) << c.x << ", " << c.y;
    EXPECT_EQ(HotspotCount, 3);
    EXPECT_TRUE(isTerminator(Hotspots[3]));
}

TEST(Hotspots, ClearingEmptiesTheList) {
    clearHotspots();
    addHotspot(0, 0, 10, 10, 5);
    clearHotspots();
    EXPECT_EQ(HotspotCount, 0);
    EXPECT_EQ(hitTest(1, 1), 0);
}

TEST(Hotspots, SetAtSlotWinsAndMovesTheDisplacedOneToTheEnd) {
    clearHotspots();
    addHotspot(0, 0, 10, 10, 1);
    addHotspot(0, 0, 30, 30, 2);
    setHotspotAt(0, 0, 0, 20, 20, 3);
    ASSERT_EQ(HotspotCount, 3);
    EXPECT_EQ(Hotspots[0].code, 3);
    EXPECT_EQ(Hotspots[1].code, 2);
    EXPECT_EQ(Hotspots[2].code, 1);
    EXPECT_EQ(Hotspots[2].right, 10);
    EXPECT_EQ(Hotspots[2].bottom, 10);
    EXPECT_TRUE(isTerminator(Hotspots[3]));
    EXPECT_EQ(hitTest(5, 5), 3);
    EXPECT_EQ(hitTest(25, 25), 2);

    // At the terminator's slot the call appends.
    setHotspotAt(3, 40, 40, 5, 5, 4);
    ASSERT_EQ(HotspotCount, 4);
    EXPECT_EQ(Hotspots[3].code, 4);
    EXPECT_TRUE(isTerminator(Hotspots[4]));
    EXPECT_EQ(hitTest(42, 42), 4);

    // Past the end or negative: ignored.
    setHotspotAt(5, 0, 0, 100, 100, 9);
    setHotspotAt(-1, 0, 0, 100, 100, 9);
    EXPECT_EQ(HotspotCount, 4);
    EXPECT_EQ(hitTest(90, 90), 0);
}

TEST(Hotspots, ListHoldsAtMost1024) {
    clearHotspots();
    for (int32_t i = 0; i < HotspotRoom; i++) addHotspot(i, 0, 1, 1, 100 + i);
    EXPECT_EQ(HotspotCount, 1024);
    EXPECT_TRUE(isTerminator(Hotspots[1024]));
    addHotspot(0, 5, 1, 1, 7);
    EXPECT_EQ(HotspotCount, 1024);
    EXPECT_EQ(hitTest(0, 5), 0);
    EXPECT_EQ(hitTest(1023, 0), 100 + 1023); // the last record is still scanned

    // A full list drops the displaced hotspot, and refuses an append at the terminator.
    setHotspotAt(0, 0, 5, 1, 1, 8);
    EXPECT_EQ(hitTest(0, 5), 8);
    EXPECT_EQ(hitTest(0, 0), 0);
    setHotspotAt(1024, 2000, 0, 1, 1, 9);
    EXPECT_TRUE(isTerminator(Hotspots[1024]));
    EXPECT_EQ(hitTest(2000, 0), 0);
    clearHotspots();
}

// The far edges of a hotspot that would pass the 32-bit range stop at its end.
TEST(Hotspots, HugeSizesAreSafe) {
    clearHotspots();
    addHotspot(INT32_MAX - 5, INT32_MIN, 100, INT32_MAX, 7);
    EXPECT_EQ(Hotspots[0].right, INT32_MAX);
    EXPECT_EQ(Hotspots[0].bottom, -1);
    EXPECT_EQ(hitTest(INT32_MAX - 1, -2), 7);
    setHotspotAt(0, 0, 0, 1, 1, 8);
    EXPECT_EQ(Hotspots[1].right, INT32_MAX);
    EXPECT_EQ(hitTest(INT32_MAX - 1, -2), 7);
    clearHotspots();
}

} // namespace
