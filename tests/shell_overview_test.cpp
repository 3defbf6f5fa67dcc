// The galaxy overview through the window procedure: coarse blocks while the view settles, the
// current sector's marker, the region labels by scale, and moving the view.
#include "app/overview.h"
#include "app/shell.h"
#include "app/viewstate.h"
#include "gfx/framebuffer.h"
#include "platform/i_memory.h"
#include "tools/shot/shot.h"

#include <gtest/gtest.h>

#include <string>

namespace {

class OverviewTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(shotStart());
        run("key 2\nkey m");
    }
    void run(const std::string& script) {
        std::string error;
        ASSERT_TRUE(shotRunScript(script, &error)) << error;
    }
    static void paint() {
        memoryPost(WindowMessage{MsgPaint, 0, 0, 0});
        int exitCode;
        dispatchPendingMessages(&exitCode);
    }
    static uint8_t at(int x, int y) {
        const MemoryRecord& r = memoryRecord();
        return r.frame[static_cast<size_t>(y) * r.frameWidth + x];
    }
    // True when every block of the given size in the image area is one colour. The marker,
    // labels and scale bar sit elsewhere or are left out by the region checked.
    static bool madeOfBlocks(int size) {
        for (int by = 0; by + size <= 192; by += size)
            for (int bx = 0; bx + size <= 256; bx += size)
                for (int y = by; y < by + size; y++)
                    for (int x = bx; x < bx + size; x++)
                        if (at(x, y) != at(bx, by)) return false;
        return true;
    }
};

TEST_F(OverviewTest, RefinesAsTheViewSettles) {
    EXPECT_EQ(View.screen, GalaxyOverview);
    View.showNames = 0;
    // The checked corner of the picture shows the core, where the density changes quickly.
    View.overviewScale = 16;
    View.overviewCentreX = 5560;
    View.overviewCentreY = 3080;
    struct Case {
        int32_t settle, block;
    } cases[] = {{12, 16}, {8, 16}, {7, 8}, {1, 8}};
    for (const Case& c : cases) {
        View.settleCount = c.settle;
        paint();
        EXPECT_TRUE(madeOfBlocks(c.block)) << "settle count " << c.settle;
        EXPECT_FALSE(madeOfBlocks(c.block * 2)) << "settle count " << c.settle;
    }
    View.settleCount = 0;
    paint();
    EXPECT_TRUE(madeOfBlocks(2));
    EXPECT_FALSE(madeOfBlocks(4));
}

TEST_F(OverviewTest, MarksTheCurrentSectorInTheMiddle) {
    View.settleCount = 0;
    run("tick 1");
    EXPECT_EQ(at(320, 240), 124);
    EXPECT_EQ(at(321, 241), 124);
}

TEST_F(OverviewTest, LabelsByScale) {
    // Labels are drawn in entry 121 (the bitmap font draws their letters in that colour).
    struct Case {
        int32_t scale;
        bool labels;
    } cases[] = {{1, true}, {5, true}, {40, true}, {41, false}};
    for (const Case& c : cases) {
        View.overviewScale = c.scale;
        View.overviewCentreX = 5912;
        View.overviewCentreY = 5412;
        run("tick 1");
        const MemoryRecord& r = memoryRecord();
        bool any = false;
        for (uint8_t p : r.frame) any = any || p == 121;
        EXPECT_EQ(any, c.labels) << "scale " << c.scale;
    }
    View.overviewScale = 1;
    run("key n\ntick 1");
    bool any = false;
    for (uint8_t p : memoryRecord().frame) any = any || p == 121;
    EXPECT_FALSE(any);
}

TEST_F(OverviewTest, ZoomDragAndCentre) {
    run("wheel 120");
    EXPECT_EQ(View.overviewScale, 2);
    EXPECT_EQ(View.settleCount, 12);
    run("key kp_plus");
    EXPECT_EQ(View.overviewScale, 1);
    run("key kp_plus");
    EXPECT_EQ(View.overviewScale, 1); // never below 1
    View.overviewScale = 4;
    run("drag 300 200 308 196");
    // Dragged right by 8 and up by 4: the centre moves left by 8 x 4 / 2 and down by 4 x 4 / 2.
    EXPECT_EQ(View.overviewCentreX, 5912 - 16);
    EXPECT_EQ(View.overviewCentreY, 5412 - 8);
    run("key c");
    EXPECT_EQ(View.overviewCentreX, View.sectorX);
    EXPECT_EQ(View.overviewCentreY, View.sectorY);
    View.overviewScale = 255;
    run("wheel 120");
    EXPECT_EQ(View.overviewScale, 255);
}

} // namespace
