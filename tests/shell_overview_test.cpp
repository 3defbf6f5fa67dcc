// The galaxy overview through the window procedure: coarse blocks while the view settles, the
// current sector's marker, the region labels by scale, and moving the view.
#include "app/overview.h"
#include "app/shell.h"
#include "base/viewstate.h"
#include "galaxy/sector.h"
#include "gfx/framebuffer.h"
#include "platform/i_memory.h"
#include "text/text.h"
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

TEST_F(OverviewTest, EachBlockShowsTheDensityOfItsSample) {
    // Block (bx, by) of size s samples sector (cx - (w / 4) m + inset + bx / s x step,
    // (h / 4) m + cy - inset - by / s x step) and is drawn in 144 + density / 2.
    View.showNames = 0;
    View.overviewScale = 3;
    View.overviewCentreX = 5000;
    View.overviewCentreY = 4000;
    const int32_t m = 3, w = 640, h = 480;
    struct Case {
        int32_t settle, size, step, inset;
    } cases[] = {{0, 2, m, 0}, {5, 8, 4 * m, 2 * m}, {10, 16, 8 * m, 4 * m}};
    for (const Case& c : cases) {
        View.settleCount = c.settle;
        paint();
        int32_t checked = 0;
        // The image above the scale bar and left of the toolbar.
        for (int32_t by = 0; by + c.size <= 400; by += c.size)
            for (int32_t bx = 0; bx + c.size <= 380; bx += c.size) {
                if (bx <= w / 2 && bx + c.size > w / 2 - 2 && by <= h / 2 && by + c.size > h / 2)
                    continue; // the marker
                uint32_t x =
                    static_cast<uint32_t>(5000 - (w >> 2) * m + c.inset + bx / c.size * c.step);
                uint32_t y =
                    static_cast<uint32_t>((h >> 2) * m + 4000 - c.inset - by / c.size * c.step);
                uint8_t shade = static_cast<uint8_t>(144 + (sectorDensity(x, y, m) >> 1));
                ASSERT_EQ(at(bx + c.size / 2, by + c.size / 2), shade)
                    << "settle " << c.settle << " block " << bx << "," << by;
                checked++;
            }
        EXPECT_GT(checked, 100);
    }
}

TEST_F(OverviewTest, TheMarkerFollowsTheCurrentSector) {
    // Two pixels per m sectors from the middle, x to the right, y upward.
    View.settleCount = 0;
    View.overviewScale = 4;
    View.overviewCentreX = View.sectorX - 40;
    View.overviewCentreY = View.sectorY + 20;
    paint();
    EXPECT_EQ(at(320 + 20, 240 + 10), 124);
    EXPECT_EQ(at(321 + 20, 241 + 10), 124);
}

TEST_F(OverviewTest, TheScaleBar) {
    View.settleCount = 0;
    struct Case {
        int32_t scale;
        const char* label;
    } cases[] = {{1, "500 light years"}, {2, "1000 light years"}, {255, "127500 light years"}};
    for (const Case& c : cases) {
        View.overviewScale = c.scale;
        paint();
        // The bar: two rows of 128 pixels in 93, with ends two pixels wide above and below.
        for (int x = 40; x < 168; x++) {
            EXPECT_EQ(at(x, 480 - 31), 93) << x;
            EXPECT_EQ(at(x, 480 - 30), 93) << x;
        }
        for (int x : {40, 41, 166, 167})
            for (int y : {33, 32, 29, 28}) EXPECT_EQ(at(x, 480 - y), 93) << x << "," << y;
        // The label's letters in 93 at (152, h - 50), drawn over their shadow.
        std::vector<uint8_t> frame = memoryRecord().frame;
        std::fill(Frame.pixels, Frame.pixels + Frame.pitch * Frame.height, 0);
        drawText(152, 480 - 50, c.label, 93, 125);
        int32_t letters = 0;
        for (int y = 0; y < 480; y++)
            for (int x = 0; x < 640; x++)
                if (Frame.pixels[y * Frame.pitch + x] == 93) {
                    letters++;
                    EXPECT_EQ(frame[static_cast<size_t>(y) * 640 + x], 93) << c.label;
                }
        EXPECT_GT(letters, 20) << c.label;
    }
}

} // namespace
