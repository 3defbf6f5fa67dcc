// Intensity blits onto the ramp 176..207.
#include "gfx/framebuffer.h"
#include "gfx/primitives.h"
#include "support/frame_fixture.h"

#include <climits>
#include <gtest/gtest.h>

namespace {

// A 4 x 3 image whose bytes are 0..11 in row order: with shift 0 on black each pixel shows which
// byte landed on it as 176 + byte.
const uint8_t Counting[12] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11};

// The bytes that landed on rows 0..2, columns 0..5 of a 6 x 3 frame; -1 where nothing landed.
std::vector<int> landed() {
    // A pixel left at 0 counts as nothing landed; any other value, minus 176, names the image byte
    // on it.
    std::vector<int> bytes;
    for (int32_t y = 0; y < 3; y++)
        for (int32_t x = 0; x < 6; x++) bytes.push_back(pixelAt(x, y) ? pixelAt(x, y) - 176 : -1);
    return bytes;
}

TEST(Blits, ClippingSkipsImageRowsAndColumns) {
    useDefaultPalette();
    struct Case {
        int32_t x, y;
        int32_t clipLeft, clipTop, clipRight, clipBottom;
        std::vector<int> bytes;
    } cases[] = {
        {1, 0, 0, 0, 6, 3, {-1, 0, 1, 2, 3, -1, -1, 4, 5, 6, 7, -1, -1, 8, 9, 10, 11, -1}},
        {-1, -1, 0, 0, 6, 3, {5, 6, 7, -1, -1, -1, 9, 10, 11, -1, -1, -1, -1, -1, -1, -1, -1, -1}},
        {3, 1, 0, 0, 6, 3, {-1, -1, -1, -1, -1, -1, -1, -1, -1, 0, 1, 2, -1, -1, -1, 4, 5, 6}},
        {1, 0, 2, 1, 4, 3, {-1, -1, -1, -1, -1, -1, -1, -1, 5, 6, -1, -1, -1, -1, 9, 10, -1, -1}},
        {6, 0, 0, 0, 6, 3, std::vector<int>(18, -1)},
        {-4, 0, 0, 0, 6, 3, std::vector<int>(18, -1)},
        {0, 3, 0, 0, 6, 3, std::vector<int>(18, -1)},
    };
    // Each case starts from a fresh 6 x 3 frame and resets the clip before reading. paddingIntact
    // checks that no byte was written outside the frame.
    for (const Case& c : cases) {
        ASSERT_TRUE(useFrame(6, 3));
        setClip(c.clipLeft, c.clipTop, c.clipRight, c.clipBottom);
        // In the clip case 2,1,4,3 the right and bottom edges are exclusive: only columns 2..3 of
        // rows 1..2 are drawn, showing bytes 5, 6, 9 and 10.
        blitIntensity(c.x, c.y, 4, 3, Counting, 0);
        resetClip();
        EXPECT_EQ(landed(), c.bytes) << "at " << c.x << ", " << c.y;
        EXPECT_TRUE(paddingIntact());
    }
}

TEST(Blits, ShiftedBytesAddToTheBackgroundBrightness) {
    useDefaultPalette();
    struct Case {
        uint8_t background; // luminance: 0 -> 0, 15 -> 80, 207 -> 85
        uint8_t byte;
        int32_t shift;
        uint8_t result;
    } cases[] = {
        {0, 0, 3, 176},   {0, 7, 3, 176},         {0, 8, 3, 177},    {0, 255, 3, 207},
        {0, 255, 4, 191}, {15, 0, 3, 186},        {207, 40, 3, 191}, {207, 200, 3, 207},
        {0, 255, 8, 176}, {0, 255, 40, 176},      {0, 100, 0, 207},  {0, 20, 0, 196},
        {0, 7, -3, 0},    {15, 7, -3, 15},        {0, 8, -3, 177},   {15, 8, -3, 187},
        {0, 255, -8, 0},  {0, 255, INT32_MIN, 0},
    };
    // Worked values from the table: 8 >> 3 = 1 gives 177; 255 >> 4 = 15 gives 191; luminance 80
    // alone gives 186; sums that go past the ramp stay at 207.
    for (const Case& c : cases) {
        ASSERT_TRUE(useFrame(2, 1, c.background));
        blitIntensity(0, 0, 1, 1, &c.byte, c.shift);
        EXPECT_EQ(pixelAt(0, 0), c.result)
            << "byte " << int(c.byte) << " shift " << c.shift << " on " << int(c.background);
        // The neighbouring pixel must keep its background, so a 1 x 1 blit writes one pixel only.
        EXPECT_EQ(pixelAt(1, 0), c.background);
    }
}

TEST(Blits, InsideAGivenRectangleIgnoringTheClip) {
    useDefaultPalette();
    ASSERT_TRUE(useFrame(6, 3));
    // A clip that would hide column 1 onward shows that blitIntensityIn uses its own rectangle;
    // 2,1 to 4,3 gives the same bytes as the clipped case.
    Frame.clipRight = 1;
    blitIntensityIn(1, 0, 4, 3, 2, 1, 4, 3, Counting, 0);
    resetClip();
    EXPECT_EQ(landed(), (std::vector<int>{-1, -1, -1, -1, -1, -1, -1, -1, 5, 6, -1, -1, -1, -1, 9,
                                          10, -1, -1}));

    // A rectangle reaching past the frame is cut to it; an empty one draws nothing.
    ASSERT_TRUE(useFrame(6, 3));
    blitIntensityIn(-1, -1, 4, 3, -100, -100, 100, 100, Counting, 0);
    // The zero-width rectangle 3..3 draws nothing over the first blit.
    blitIntensityIn(3, 0, 4, 3, 3, 0, 3, 3, Counting, 0);
    EXPECT_EQ(landed(), (std::vector<int>{5, 6, 7, -1, -1, -1, 9, 10, 11, -1, -1, -1, -1, -1, -1,
                                          -1, -1, -1}));
    EXPECT_TRUE(paddingIntact());

    // Only the plain shift applies: a negative one lets the image add nothing.
    ASSERT_TRUE(useFrame(6, 3, 15));
    // A shift of -3 on background 15 leaves all 12 image pixels at 186, the same as adding
    // nothing.
    blitIntensityIn(0, 0, 4, 3, 0, 0, 6, 3, Counting, -3);
    EXPECT_EQ(countPixels(186), 12);
}

TEST(Blits, ExtremeSizesAndPositionsAreSafe) {
    ASSERT_TRUE(useFrame(6, 3));
    blitIntensity(INT32_MAX, 0, INT32_MAX, 3, Counting, 0);
    blitIntensity(INT32_MIN, INT32_MIN, 4, 3, Counting, 0);
    blitIntensity(0, 0, -4, 3, Counting, 0);
    blitIntensity(0, 0, 4, -3, Counting, 0);
    blitIntensity(0, 0, 4, 3, nullptr, 0);
    // None of these calls may write: all 18 pixels stay 0 and the padding is untouched.
    EXPECT_EQ(countPixels(0), 18);
    EXPECT_TRUE(paddingIntact());
}

} // namespace
