// The frame store: its size and pitch, re-creation on resize, the two plot routines and the copy
// to the window.
#include "base/viewstate.h"
#include "gfx/framebuffer.h"
#include "gfx/primitives.h"
#include "platform/i_memory.h"
#include "support/frame_fixture.h"

#include <gtest/gtest.h>

namespace {

// Each case rebuilds the frame, and the pitch is the width rounded up to the next multiple of
// four, so width 5 gives 8 and 641 gives 644, while 640 stays as it is.
TEST(FrameBuffer, PitchIsWidthRoundedUpToFourBytes) {
    struct Case {
        int32_t width, pitch;
    } cases[] = {{1, 4}, {3, 4}, {4, 4}, {5, 8}, {640, 640}, {641, 644}, {643, 644}};
    for (const Case& c : cases) {
        ASSERT_TRUE(useFrame(c.width, 2));
        EXPECT_EQ(Frame.pitch, c.pitch) << "width " << c.width;
    }
}

TEST(FrameBuffer, ResizeToTheSameSizeKeepsThePixels) {
    ASSERT_TRUE(useFrame(20, 10, 7));
    uint8_t* store = Frame.pixels;
    // Zeroed here so that the check below shows that a resize to the same size adds nothing to the
    // count.
    View.settleCount = 0;
    Frame.clipLeft = 5; // a framed drawing in progress keeps its clip too
    EXPECT_EQ(resizeFrameBuffer(20, 10), 1);
    EXPECT_EQ(Frame.pixels, store);
    EXPECT_EQ(countPixels(7), 200);
    EXPECT_EQ(View.settleCount, 0);
    EXPECT_EQ(Frame.clipLeft, 5);
}

TEST(FrameBuffer, ResizeMakesAFreshStoreWithTheWholeFrameAsClip) {
    ASSERT_TRUE(useFrame(20, 10, 7));
    Frame.clipLeft = 5;
    Frame.plot = plotClipped;
    View.settleCount = 0;
    // A result of 1 is success; the new pitch of 36 is 33 rounded up to a multiple of four, and
    // the expected settle count of 12 equals the new height.
    EXPECT_EQ(resizeFrameBuffer(33, 12), 1);
    EXPECT_EQ(Frame.width, 33);
    EXPECT_EQ(Frame.height, 12);
    EXPECT_EQ(Frame.pitch, 36);
    EXPECT_EQ(Frame.clipLeft, 0);
    EXPECT_EQ(Frame.clipRight, 33);
    EXPECT_EQ(Frame.clipTop, 0);
    EXPECT_EQ(Frame.clipBottom, 12);
    EXPECT_EQ(Frame.plot, plotInFrame);
    EXPECT_EQ(View.settleCount, 12);
}

// A minimised window has no store; a size too large for 32-bit pixel offsets is refused like a
// failed allocation. Either way every operation must draw nothing, and the next real size works.
TEST(FrameBuffer, WithoutAStoreNothingIsDrawn) {
    struct Case {
        int32_t width, height, result;
    } cases[] = {{0, 0, 1}, {0, 480, 1}, {-5, 10, 1}, {70000, 10, 0}, {40000, 60000, 0}};
    // Four bytes, one for each pixel of the 2 x 2 blits below.
    static const uint8_t image[4] = {255, 255, 255, 255};
    for (const Case& c : cases) {
        ASSERT_TRUE(useFrame(16, 16));
        EXPECT_EQ(resizeFrameBuffer(c.width, c.height), c.result) << c.width << " x " << c.height;
        EXPECT_FALSE(frameReady());
        fillRect(-10, -10, 100, 100, 1);
        fillSpan(0, 0, 10, 1);
        fillColumn(0, 0, 10, 1);
        drawRect(0, 0, 5, 5, 1);
        drawLine(0, 0, 10, 10, 1);
        drawLine(-5, 3, 50, 3, 1);
        fillDisc(0, 0, 5, 1);
        drawCircle(0, 0, 2, 1);
        drawShadedDisc(2.0, 2.0, 3.0, 176, 8);
        blitIntensity(0, 0, 2, 2, image, 0);
        blitIntensityIn(0, 0, 2, 2, 0, 0, 10, 10, image, 0);
        plotClipped(0, 0, 1);
        plotInFrame(0, 0, 1);
        presentFrame();
    }
    EXPECT_TRUE(useFrame(16, 16));
}

TEST(FrameBuffer, PlotRoutinesClipToTheFrameOrTheClipRectangle) {
    ASSERT_TRUE(useFrame(10, 6));
    // Right and bottom are exclusive, so only columns 2 and 3 on rows 1 and 2 lie inside, which
    // are the four pixels in the picture below.
    setClip(2, 1, 4, 3);
    // The loops start and end one pixel beyond every edge, so off-frame coordinates reach the plot
    // routine too.
    for (int32_t y = -1; y <= 6; y++)
        for (int32_t x = -1; x <= 10; x++) plotClipped(x, y, 1);
    EXPECT_EQ(framePicture(), "..........\n"
                              "..##......\n"
                              "..##......\n"
                              "..........\n"
                              "..........\n"
                              "..........\n");
    // This routine ignores the clip rectangle, so it covers all 10 x 6 = 60 pixels, including the
    // four written above.
    for (int32_t y = -1; y <= 6; y++)
        for (int32_t x = -1; x <= 10; x++) plotInFrame(x, y, 2);
    EXPECT_EQ(countPixels(2), 60);
    EXPECT_TRUE(paddingIntact());
}

TEST(FrameBuffer, ClipRectangleReachingPastTheFrameWritesOnlyInside) {
    ASSERT_TRUE(useFrame(10, 6));
    setClip(-100, -100, 100, 100);
    for (int32_t y = -3; y <= 8; y++)
        for (int32_t x = -3; x <= 13; x++) plotClipped(x, y, 1);
    drawLine(-50, 2, 50, 2, 2);
    drawLine(-50, -20, 60, 30, 2);
    // At -3, -3 a 16 x 16 image runs past every edge of the 10 x 6 frame.
    static const uint8_t image[16 * 16] = {};
    blitIntensity(-3, -3, 16, 16, image, 0);
    EXPECT_TRUE(paddingIntact());
}

TEST(FrameBuffer, PresentShowsRowZeroAtTheTop) {
    // Cleared first, so the recorded frame comes from this present alone.
    memoryReset();
    ASSERT_TRUE(useFrame(5, 3));
    setPixel(1, 0, 9);
    setPixel(4, 2, 3);
    presentFrame();
    const MemoryRecord& r = memoryRecord();
    ASSERT_EQ(r.frameWidth, 5);
    ASSERT_EQ(r.frameHeight, 3);
    EXPECT_EQ(r.frame, framePixels());
    // The record is packed at the frame width, not the pitch: index 1 is row 0, column 1, and 14 =
    // 2 x 5 + 4 is row 2, column 4.
    EXPECT_EQ(r.frame[1], 9);
    EXPECT_EQ(r.frame[14], 3);
}

} // namespace
