// Circles, filled discs and shaded discs.
#include "gfx/framebuffer.h"
#include "gfx/primitives.h"
#include "support/frame_fixture.h"

#include <climits>
#include <cmath>
#include <gtest/gtest.h>
#include <limits>

namespace {

// The circle as stepped pixel by pixel, plotted wherever it meets the frame: the reference for
// the circles the drawing code culls or for which it fills each row once.
void steppedCircle(int64_t cx, int64_t cy, int64_t r, bool filled, uint8_t colour) {
    auto plot = [&](int64_t x, int64_t y) {
        if (x >= 0 && x < Frame.width && y >= 0 && y < Frame.height)
            setPixel(static_cast<int32_t>(x), static_cast<int32_t>(y), colour);
    };
    int64_t x = 0, y = r, e = 2 * (1 - r);
    while (y >= 0) {
        if (filled) {
            for (int64_t i = cx - x; i < cx + x; i++) {
                plot(i, cy - y);
                plot(i, cy + y);
            }
        } else {
            plot(cx + x, cy + y);
            plot(cx + x, cy - y);
            plot(cx - x, cy + y);
            plot(cx - x, cy - y);
        }
        if (e + y > 0) {
            y--;
            e -= 2 * y - 1;
        }
        if (x > e) {
            x++;
            e += 2 * x + 1;
        }
    }
}

TEST(Circles, SmallCirclesCarryACross) {
    struct Case {
        int32_t radius;
        const char* picture;
    } cases[] = {
        {0, "...#...\n...#...\n...#...\n#######\n...#...\n...#...\n...#...\n"},
        {-1, "...#...\n...#...\n...#...\n#######\n...#...\n...#...\n...#...\n"},
        {2, "...#...\n..###..\n.#.#.#.\n#######\n.#.#.#.\n..###..\n...#...\n"},
        {3, "..###..\n.#.#.#.\n#..#..#\n#######\n#..#..#\n.#.#.#.\n..###..\n"},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(useFrame(7, 7));
        drawCircle(3, 3, c.radius, 1);
        EXPECT_EQ(framePicture(), c.picture) << "radius " << c.radius;
    }
}

TEST(Circles, RadiusFourHasNoCross) {
    ASSERT_TRUE(useFrame(9, 9));
    drawCircle(4, 4, 4, 1);
    EXPECT_EQ(framePicture(), "...###...\n"
                              ".##...##.\n"
                              "#.......#\n"
                              "#.......#\n"
                              "#.......#\n"
                              "#.......#\n"
                              "#.......#\n"
                              ".##...##.\n"
                              "...###...\n");
}

TEST(Circles, FollowThePlotRoutine) {
    ASSERT_TRUE(useFrame(9, 9));
    Frame.clipLeft = 4;
    Frame.plot = plotClipped;
    drawCircle(4, 4, 4, 1);
    resetClip();
    std::string emptyLeft;
    for (int i = 0; i < 9; i++) emptyLeft += "....\n";
    EXPECT_EQ(framePicture(0, 0, 4, 9), emptyLeft);
    EXPECT_EQ(framePicture(4, 0, 5, 9), "##...\n"
                                        "..##.\n"
                                        "....#\n"
                                        "....#\n"
                                        "....#\n"
                                        "....#\n"
                                        "....#\n"
                                        "..##.\n"
                                        "##...\n");
}

TEST(Discs, SmallDiscs) {
    struct Case {
        int32_t radius;
        const char* picture;
    } cases[] = {
        {-1, ".......\n.......\n.......\n.......\n.......\n.......\n.......\n"},
        {0, ".......\n.......\n.......\n.......\n.......\n.......\n.......\n"},
        {1, ".......\n.......\n.......\n.......\n.......\n.......\n.......\n"},
        // columns cx - 2 .. cx + 1 on rows cy - 1 .. cy + 1, cx - 1 .. cx on rows cy -+ 2
        {2, ".......\n..##...\n.####..\n.####..\n.####..\n..##...\n.......\n"},
        {3, "..##...\n.####..\n######.\n######.\n######.\n.####..\n..##...\n"},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(useFrame(7, 7));
        fillDisc(3, 3, c.radius, 1);
        EXPECT_EQ(framePicture(), c.picture) << "radius " << c.radius;
    }
}

TEST(Discs, IgnoreTheClipRectangle) {
    ASSERT_TRUE(useFrame(7, 7));
    Frame.clipLeft = Frame.clipRight = 3;
    Frame.plot = plotClipped;
    fillDisc(3, 3, 2, 1);
    resetClip();
    EXPECT_EQ(countPixels(1), 16);
}

// Large circles and discs, and those far off, are culled or stepped row by row; the pixels in the
// frame must be those of the stepped shape all the same, and nothing may land outside.
TEST(Discs, LargeAndFarShapesMatchTheSteppedOnes) {
    struct Case {
        int32_t cx, cy, radius;
    } cases[] = {
        {15, 10, 9},
        {-990, 10, 1000},
        {15, 1010, 1000},
        {15, 10, 20},
        {15, 10, 18},
        {-40, -40, 60},
        {40, 30, 30},
        {0, 0, 24},
        {30, 20, 23},
        {15, 10, 200000},
        {-1000000, 5, 1000010},
        {15, 10, 1 << 22},
        {0, 0, INT32_MAX},
        {INT32_MAX, INT32_MAX, INT32_MAX},
        {INT32_MIN, INT32_MIN, INT32_MAX},
    };
    for (bool filled : {false, true}) {
        for (const Case& c : cases) {
            // The reference steps every row, so it is run only where that is quick.
            bool stepped = c.radius <= (filled ? 2000 : 2000000);
            ASSERT_TRUE(useFrame(31, 21));
            if (stepped) steppedCircle(c.cx, c.cy, c.radius, filled, 2);
            std::vector<uint8_t> expected = framePixels();
            ASSERT_TRUE(useFrame(31, 21));
            if (filled)
                fillDisc(c.cx, c.cy, c.radius, 2);
            else
                drawCircle(c.cx, c.cy, c.radius, 2);
            if (stepped) {
                EXPECT_EQ(framePixels(), expected)
                    << (filled ? "disc " : "circle ") << c.cx << ", " << c.cy << ", " << c.radius;
            }
            EXPECT_TRUE(paddingIntact());
        }
    }
    // A disc far larger than the frame and centred on it covers it all.
    ASSERT_TRUE(useFrame(31, 21));
    fillDisc(15, 10, 1 << 22, 2);
    EXPECT_EQ(countPixels(2), 31 * 21);
}

TEST(ShadedDiscs, OneLevelIsACoreWithARim) {
    useDefaultPalette();
    ASSERT_TRUE(useFrame(11, 11));
    drawShadedDisc(5.0, 5.0, 3.0, 100, 1);
    // Inside r - 1.5 the top of the ramp; out to r still base + 1 (rounded); then the rim.
    EXPECT_EQ(pixelAt(5, 5), 101);
    EXPECT_EQ(pixelAt(8, 5), 101); // distance 3 = r
    EXPECT_EQ(pixelAt(9, 5), 100); // distance 4
    EXPECT_EQ(pixelAt(10, 5), 0);  // distance 5: outside r + 1.5
    EXPECT_EQ(pixelAt(1, 5), 100);
    EXPECT_EQ(pixelAt(0, 0), 0);
}

TEST(ShadedDiscs, EdgeFallsAcrossTheRampAndRisesOnBrightBackgrounds) {
    useDefaultPalette();
    struct Case {
        int32_t x;          // on row 10, centre (10, 10), radius 5
        uint8_t background; // luminance 0 or 85
        uint8_t colour;
    } cases[] = {
        {13, 0, 207},   // distance 3 < r - 1.5: top of the ramp
        {14, 0, 202},   // distance 4: trunc(2/3 x 15.5 + 16) = 26
        {15, 0, 192},   // distance r: the middle, trunc(15.5 + 0.5) = 16
        {16, 0, 181},   // distance 6: trunc(-2/3 x 15.5 + 16) = 5
        {15, 207, 202}, // the middle on white: 16 + (85 x 32) >> 8 = 26
        {16, 207, 191}, // 5 + 10
        {14, 207, 207}, // 26 + 10, held to the top of the ramp
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(useFrame(21, 21, c.background));
        drawShadedDisc(10.0, 10.0, 5.0, 176, 31);
        EXPECT_EQ(pixelAt(c.x, 10), c.colour) << "column " << c.x << " on " << int(c.background);
    }
}

TEST(ShadedDiscs, RadiusIsHeldTo1022AndAHalf) {
    useDefaultPalette();
    ASSERT_TRUE(useFrame(40, 4));
    drawShadedDisc(-1000.0, 2.0, 1022.5, 176, 31);
    std::vector<uint8_t> held = framePixels();
    ASSERT_TRUE(useFrame(40, 4));
    drawShadedDisc(-1000.0, 2.0, 2000.0, 176, 31);
    EXPECT_EQ(framePixels(), held);
    EXPECT_EQ(pixelAt(20, 2), 207);
    EXPECT_EQ(pixelAt(24, 2), 0);
}

// On a frame wider than 1024 pixels the largest disc is still drawn whole.
TEST(ShadedDiscs, WideFramesShowBothEdgesOfTheLargestDisc) {
    useDefaultPalette();
    ASSERT_TRUE(useFrame(2100, 3));
    drawShadedDisc(1050.0, 1.0, 1022.5, 176, 31);
    EXPECT_EQ(pixelAt(26, 1), 0);
    EXPECT_EQ(pixelAt(29, 1), 207);
    EXPECT_EQ(pixelAt(1050, 1), 207);
    EXPECT_EQ(pixelAt(2071, 1), 207);
    EXPECT_EQ(pixelAt(2074, 1), 0);
    EXPECT_TRUE(paddingIntact());
}

TEST(ShadedDiscs, FollowThePlotRoutine) {
    ASSERT_TRUE(useFrame(11, 11));
    Frame.clipRight = 5;
    Frame.plot = plotClipped;
    drawShadedDisc(5.0, 5.0, 3.0, 100, 1);
    resetClip();
    EXPECT_EQ(pixelAt(4, 5), 101);
    EXPECT_EQ(pixelAt(5, 5), 0);
}

// The shaded disc worked out for every pixel of its scan box through the plot routine: the
// reference for the shortcuts of the drawing code (whole-pixel centres, direct writes).
void shadedDiscPixelByPixel(double cx, double cy, double r, int32_t base, int32_t levels) {
    if (r + 1.5 > 1024.0) r = 1022.5;
    double ro = r + 1.5, outer2 = ro * ro, inner2 = (r - 1.5) * (r - 1.5), half = levels * 0.5;
    int32_t x0 = static_cast<int32_t>(std::max(std::floor(cx - ro), 0.0));
    int32_t x1 = static_cast<int32_t>(std::min(std::ceil(cx + ro), Frame.width - 1.0));
    int32_t y0 = static_cast<int32_t>(std::max(std::floor(cy - ro), 0.0));
    int32_t y1 = static_cast<int32_t>(std::min(std::ceil(cy + ro), Frame.height - 1.0));
    for (int32_t y = y0; y <= y1; y++)
        for (int32_t x = x0; x <= x1; x++) {
            double d2 = (y - cy) * (y - cy) + (x - cx) * (x - cx);
            if (d2 < inner2) {
                Frame.plot(x, y, (base + levels) & 0xFF);
            } else if (d2 < outer2) {
                int64_t k =
                    static_cast<int64_t>((r - std::sqrt(d2)) * 2.0 / 3.0 * half + half + 0.5);
                k += (LuminanceTable[pixelAt(x, y)] * (static_cast<int64_t>(levels) + 1)) >> 8;
                k = std::min<int64_t>(std::max<int64_t>(k, 0), levels);
                Frame.plot(x, y, static_cast<int32_t>((base + k) & 0xFF));
            }
        }
}

void plotTripled(int32_t x, int32_t y, int32_t colour) {
    plotInFrame(x, y, (colour * 3) & 0xFF);
}

// Every palette entry somewhere, so that every background lift occurs.
void fillWithAllColours() {
    for (int32_t y = 0; y < Frame.height; y++)
        for (int32_t x = 0; x < Frame.width; x++) setPixel(x, y, (x * 7 + y * 13) & 0xFF);
}

TEST(ShadedDiscs, MatchThePixelByPixelShading) {
    useDefaultPalette();
    const double centres[][2] = {{20, 17}, {20.5, 17.25}, {-3, 10}, {70, 50}, {31.999, 24}};
    const double radii[] = {-1.2, -1, 0, 0.5, 1, 2, 2.5, 3, 7.3, 40, 1022.5};
    const int32_t levelCounts[] = {-1, 0, 1, 2, 3, 16, 31};
    const PlotRoutine plots[] = {plotInFrame, plotClipped, plotTripled};
    for (const auto& c : centres)
        for (double r : radii)
            for (int32_t levels : levelCounts)
                for (PlotRoutine plot : plots) {
                    ASSERT_TRUE(useFrame(64, 48));
                    fillWithAllColours();
                    Frame.plot = plot;
                    setClip(9, 5, 40, 30);
                    shadedDiscPixelByPixel(c[0], c[1], r, 100, levels);
                    std::vector<uint8_t> expected = framePixels();
                    fillWithAllColours();
                    drawShadedDisc(c[0], c[1], r, 100, levels);
                    resetClip();
                    ASSERT_EQ(framePixels(), expected) << "centre " << c[0] << "," << c[1]
                                                       << " radius " << r << " levels " << levels;
                    ASSERT_TRUE(paddingIntact());
                }
}

TEST(ShadedDiscs, OddArgumentsDrawNothingOutside) {
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        double cx, cy, r;
        int32_t levels;
    } cases[] = {
        {nan, 5, 3, 8},  {5, nan, 3, 8},       {5, 5, nan, 8},       {inf, 5, 3, 8},
        {-inf, 5, 3, 8}, {5, 5, -inf, 8},      {5, 5, inf, 8},       {1e300, 5, 3, 8},
        {5, 5, -30, 8},  {5, 5, 3, INT32_MAX}, {5, 5, 3, INT32_MIN}, {-1e18, -1e18, 1e18, 8},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(useFrame(11, 11));
        drawShadedDisc(c.cx, c.cy, c.r, 176, c.levels);
        EXPECT_TRUE(paddingIntact());
    }
}

} // namespace
