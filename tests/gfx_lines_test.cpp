// Lines: rejection, Bresenham stepping clipped per pixel, patterns and Bezier curves.
#include "gfx/framebuffer.h"
#include "gfx/primitives.h"
#include "support/frame_fixture.h"

#include <algorithm>
#include <climits>
#include <gtest/gtest.h>
#include <random>
#include <utility>

namespace {

uint16_t reversed(uint16_t p) {
    uint16_t r = 0;
    for (int i = 0; i < 16; i++)
        if (p & (1 << i)) r |= static_cast<uint16_t>(1 << (15 - i));
    return r;
}

// The line stepped pixel by pixel over its whole length, as the reference for the drawing code,
// which visits only the pixels in the clip rectangle.
void steppedLine(int32_t ax, int32_t ay, int32_t bx, int32_t by, uint16_t p, uint8_t colour) {
    if (!lineMayBeVisible(ax, ay, bx, by)) return;
    int64_t x0 = ax, y0 = ay, x1 = bx, y1 = by;
    auto inside = [](int64_t x, int64_t y) {
        return x >= Frame.clipLeft && x < Frame.clipRight && y >= Frame.clipTop &&
               y < Frame.clipBottom;
    };
    auto visit = [&](int64_t x, int64_t y) {
        if (!inside(x, y)) return;
        if (p & 1) setPixel(static_cast<int32_t>(x), static_cast<int32_t>(y), colour);
        p = static_cast<uint16_t>((p << 1) | (p >> 15));
    };
    int64_t dx = std::abs(x1 - x0), dy = std::abs(y1 - y0);
    bool steep = dy > dx;
    if (steep ? y0 > y1 : x0 > x1) {
        std::swap(x0, x1);
        std::swap(y0, y1);
        p = reversed(p);
    }
    if (!steep && y0 == y1) {
        if (x1 < 0) return;
        for (int64_t x = std::max<int64_t>(x0, 0); x <= std::min<int64_t>(x1, Frame.width - 1);
             x++) {
            if ((p & 1) && inside(x, y0)) setPixel(static_cast<int32_t>(x), ay, colour);
            p = static_cast<uint16_t>((p << 1) | (p >> 15));
        }
        return;
    }
    int64_t major = steep ? dy : dx, minor = steep ? dx : dy;
    int64_t step = (steep ? x0 < x1 : y0 < y1) ? 1 : -1;
    int64_t e = 2 * minor - major, x = x0, y = y0;
    visit(x, y);
    for (int64_t i = 1; i <= major; i++) {
        bool move = e >= 0;
        e += move ? 2 * (minor - major) : 2 * minor;
        if (steep) {
            y++;
            if (move) x += step;
        } else {
            x++;
            if (move) y += step;
        }
        visit(x, y);
    }
}

TEST(Lines, RejectedWhenBothEndsLieBeyondOneEdge) {
    struct Case {
        int32_t x0, y0, x1, y1, visible;
    } cases[] = {
        {-5, 10, -1, 20, 0}, {0, -1, 19, -5, 0},  {20, 0, 30, 9, 0},
        {-5, 15, 30, 12, 0}, {-5, 3, 25, 3, 1},   {-1, -1, 20, 10, 1},
        {19, 9, 19, 9, 1},   {-10, 5, 5, -10, 1}, {0, 0, 0, 0, 1},
        {20, 10, 20, 10, 0}, {-1, 10, -1, 10, 0}, {INT32_MIN, 0, INT32_MAX, 0, 1},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(useFrame(20, 10));
        EXPECT_EQ(lineMayBeVisible(c.x0, c.y0, c.x1, c.y1), c.visible)
            << c.x0 << ", " << c.y0 << " to " << c.x1 << ", " << c.y1;
        drawLine(c.x0, c.y0, c.x1, c.y1, 1);
        if (!c.visible) {
            EXPECT_EQ(countPixels(1), 0) << "rejected line drew";
        }
    }
}

TEST(Lines, SmallLinesDrawBothEnds) {
    struct Case {
        int32_t x0, y0, x1, y1;
        const char* picture; // on a 5 x 5 frame
    } cases[] = {
        {0, 0, 4, 1, "##...\n..###\n.....\n.....\n.....\n"},
        {4, 1, 0, 0, "##...\n..###\n.....\n.....\n.....\n"},
        {0, 0, 1, 4, "#....\n#....\n.#...\n.#...\n.#...\n"},
        {0, 4, 4, 0, "....#\n...#.\n..#..\n.#...\n#....\n"},
        {0, 0, 4, 2, "#....\n.##..\n...##\n.....\n.....\n"}, // ties move the minor axis
        {2, 2, 2, 2, ".....\n.....\n..#..\n.....\n.....\n"},
        {3, 1, 1, 1, ".....\n.###.\n.....\n.....\n.....\n"},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(useFrame(5, 5));
        drawLine(c.x0, c.y0, c.x1, c.y1, 1);
        EXPECT_EQ(framePicture(), c.picture)
            << c.x0 << ", " << c.y0 << " to " << c.x1 << ", " << c.y1;
    }
}

// A horizontal line is clamped to the frame before it is scanned, and writes only the columns
// inside the clip rectangle.
TEST(Lines, HorizontalLineWritesOnlyInsideTheClipRectangle) {
    ASSERT_TRUE(useFrame(10, 4));
    Frame.clipLeft = 3;
    Frame.clipRight = 7;
    drawLine(-1000000, 2, INT32_MAX, 2, 1);
    drawLine(INT32_MAX, 1, INT32_MIN, 1, 1);
    resetClip();
    EXPECT_EQ(framePicture(), "..........\n"
                              "...####...\n"
                              "...####...\n"
                              "..........\n");
}

// Long lines from far outside, steep and flat, in both directions and with patterns, under a
// narrowed clip: the pixels must be exactly those of the line stepped over its whole length.
TEST(Lines, LongLinesMatchTheSteppedOnes) {
    struct Case {
        int32_t x0, y0, x1, y1;
        uint16_t pattern;
    } cases[] = {
        {-100000, -30000, 100000, 30010, 0xFFFF},
        {100000, 30010, -100000, -30000, 0xFFFF},
        {-7936, 7000, 7936, -6000, 0x9999},
        {5, -50000, 12, 50000, 0xFFFF},
        {12, 50000, 5, -50000, 0x0F0F},
        {-200, -150, 230, 160, 0x9999},
        {230, 160, -200, -150, 0x9999},
        {-3, 2, 44, 27, 0x0001},
        {44, 27, -3, 2, 0x8000},
        {0, 0, 39, 29, 0x1234},
        {39, 0, 0, 29, 0x1234},
        {20, -100, 21, 200, 0x0003},
        {-50000, 15, 60000, 14, 0xFFFF},
        {-100, 29, 100, 0, 0xFFFF},
        {-60, 5, 70, 5, 0x00FF},
        {70, 5, -60, 5, 0x00FF},
    };
    struct Clip {
        int32_t left, right, top, bottom;
    } clips[] = {{0, 40, 0, 30}, {5, 31, 3, 22}, {12, 13, 0, 30}};
    for (const Clip& k : clips) {
        for (const Case& c : cases) {
            ASSERT_TRUE(useFrame(40, 30));
            setClip(k.left, k.top, k.right, k.bottom);
            steppedLine(c.x0, c.y0, c.x1, c.y1, c.pattern, 1);
            std::vector<uint8_t> expected = framePixels();
            ASSERT_TRUE(useFrame(40, 30));
            setClip(k.left, k.top, k.right, k.bottom);
            drawPatternLine(c.x0, c.y0, c.x1, c.y1, c.pattern, 1);
            resetClip();
            EXPECT_EQ(framePixels(), expected)
                << c.x0 << ", " << c.y0 << " to " << c.x1 << ", " << c.y1 << " pattern "
                << c.pattern << " clip " << k.left << ".." << k.right;
        }
    }
}

// Lines wholly inside the clip rectangle take a shorter way; in every direction and length they
// give the stepped pixels.
TEST(Lines, LinesInsideTheClipRectangleMatchTheSteppedOnes) {
    std::mt19937 random(1234);
    for (int32_t n = 0; n < 3000; n++) {
        int32_t x0 = static_cast<int32_t>(random() % 60), y0 = static_cast<int32_t>(random() % 50);
        int32_t reach = n % 3 == 0 ? 60 : 8;
        int32_t x1 =
            std::clamp<int32_t>(x0 + static_cast<int32_t>(random() % (2 * reach)) - reach, 0, 59);
        int32_t y1 =
            std::clamp<int32_t>(y0 + static_cast<int32_t>(random() % (2 * reach)) - reach, 0, 49);
        uint16_t pattern = n % 4 == 0 ? static_cast<uint16_t>(random()) : 0xFFFF;
        ASSERT_TRUE(useFrame(60, 50));
        steppedLine(x0, y0, x1, y1, pattern, 1);
        std::vector<uint8_t> expected = framePixels();
        ASSERT_TRUE(useFrame(60, 50));
        if (pattern == 0xFFFF)
            drawLine(x0, y0, x1, y1, 1);
        else
            drawPatternLine(x0, y0, x1, y1, pattern, 1);
        ASSERT_EQ(framePixels(), expected)
            << x0 << ", " << y0 << " to " << x1 << ", " << y1 << " pattern " << pattern;
    }
}

// A line stepped ahead (as the star map's stalks are, on another thread) draws the pixels of the
// same line drawn at once, from either end, in every direction; lines of more than 64 pixels are
// not stepped.
TEST(Lines, SteppedAheadTheyDrawTheSamePixels) {
    const int32_t cx = 70, cy = 70;
    // The far ends on squares about the centre: every direction at each of these lengths.
    std::vector<std::pair<int32_t, int32_t>> ends;
    for (int32_t r : {0, 1, 2, 3, 5, 8, 13, 21, 34, 55, 62, 63, 64, 70})
        for (int32_t x = cx - r; x <= cx + r; x++)
            for (int32_t y = cy - r; y <= cy + r; y++)
                if (std::max(std::abs(x - cx), std::abs(y - cy)) == r) ends.emplace_back(x, y);
    for (auto [x, y] : ends)
        for (bool fromCentre : {true, false}) {
            int32_t x0 = fromCentre ? cx : x, y0 = fromCentre ? cy : y;
            int32_t x1 = fromCentre ? x : cx, y1 = fromCentre ? y : cy;
            SteppedLine line;
            bool stepped = stepLine(x0, y0, x1, y1, &line);
            ASSERT_EQ(stepped, std::max(std::abs(x - cx), std::abs(y - cy)) < 64) << x << ", " << y;
            if (!stepped) continue;
            ASSERT_TRUE(useFrame(141, 141));
            drawLine(x0, y0, x1, y1, 1);
            std::vector<uint8_t> expected = framePixels();
            ASSERT_TRUE(useFrame(141, 141));
            drawSteppedLine(line, x0, y0, x1, y1, 1);
            ASSERT_EQ(framePixels(), expected) << x0 << ", " << y0 << " to " << x1 << ", " << y1;
        }
}

TEST(Lines, ExtremeEndsAreSafeAndExact) {
    ASSERT_TRUE(useFrame(9, 7));
    drawLine(INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX, 1); // the diagonal x = y
    drawLine(INT32_MAX, INT32_MIN, INT32_MIN, INT32_MAX, 2); // misses: x + y = -1
    EXPECT_EQ(framePicture(), "#........\n"
                              ".#.......\n"
                              "..#......\n"
                              "...#.....\n"
                              "....#....\n"
                              ".....#...\n"
                              "......#..\n");
    drawLine(3, INT32_MIN, 4, INT32_MAX, 3);
    drawLine(INT32_MIN, 3, INT32_MAX, 3, 3);
    EXPECT_TRUE(paddingIntact());
}

TEST(PatternLines, FullPatternIsThePlainLine) {
    const int32_t lines[][4] = {{-5, 3, 44, 27}, {44, 27, -5, 3}, {3, -8, 20, 40}, {-9, 6, 60, 6}};
    for (const auto& l : lines) {
        ASSERT_TRUE(useFrame(40, 30));
        drawLine(l[0], l[1], l[2], l[3], 1);
        std::vector<uint8_t> plain = framePixels();
        ASSERT_TRUE(useFrame(40, 30));
        drawPatternLine(l[0], l[1], l[2], l[3], 0xFFFF, 1);
        EXPECT_EQ(framePixels(), plain);
    }
}

TEST(PatternLines, PatternStartsAtTheLeftOrTopEnd) {
    struct Case {
        int32_t x0, y0, x1, y1;
        uint32_t pattern;
        int32_t clipLeft;
        std::vector<int32_t> columns; // the columns written
    } cases[] = {
        {0, 1, 39, 1, 0x0001, 0, {0, 16, 32}},
        {39, 1, 0, 1, 0x8000, 0, {0, 16, 32}},  // reversed first, so 0x8000 acts as 0x0001
        {39, 1, 0, 1, 0x0001, 0, {1, 17, 33}},  // 0x8000 from the left end
        {0, 1, 39, 1, 0x10001, 0, {0, 16, 32}}, // only 16 bits count
        // Horizontal: the pattern turns at every pixel of the run clamped to the frame, in the
        // clip rectangle or not.
        {-10, 1, 39, 1, 0x0001, 3, {16, 32}},
        // Sloped: it turns only at pixels inside the clip rectangle.
        {0, 0, 39, 2, 0x0001, 3, {3, 19, 35}},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(useFrame(40, 3));
        Frame.clipLeft = c.clipLeft;
        drawPatternLine(c.x0, c.y0, c.x1, c.y1, c.pattern, 1);
        resetClip();
        std::vector<int32_t> columns;
        for (int32_t y = 0; y < 3; y++)
            for (int32_t x = 0; x < 40; x++)
                if (pixelAt(x, y) == 1) columns.push_back(x);
        EXPECT_EQ(columns, c.columns)
            << c.x0 << ", " << c.y0 << " to " << c.x1 << ", " << c.y1 << " pattern " << c.pattern;
    }
}

TEST(Bezier, RunsFromTheFirstToTheLastPoint) {
    ASSERT_TRUE(useFrame(32, 32));
    drawBezier(2, 2, 10, 30, 20, -10, 28, 20, 1);
    EXPECT_EQ(pixelAt(2, 2), 1);
    EXPECT_EQ(pixelAt(28, 20), 1);

    // B(1/2) = (p0 + 3 p1 + 3 p2 + p3) / 8 = (8, 12).
    ASSERT_TRUE(useFrame(32, 32));
    drawBezier(0, 0, 0, 16, 16, 16, 16, 0, 1);
    EXPECT_EQ(pixelAt(0, 0), 1);
    EXPECT_EQ(pixelAt(8, 12), 1);
    EXPECT_EQ(pixelAt(16, 0), 1);
    EXPECT_EQ(pixelAt(8, 13), 0);

    // Control points on a row give that row.
    ASSERT_TRUE(useFrame(32, 4));
    drawBezier(1, 2, 9, 2, 20, 2, 30, 2, 1);
    EXPECT_EQ(framePicture(0, 2, 32, 1), ".##############################.\n");
    EXPECT_EQ(countPixels(1), 30);
}

TEST(Bezier, ExtremeControlPointsAreSafe) {
    ASSERT_TRUE(useFrame(16, 16));
    drawBezier(INT32_MIN, INT32_MIN, INT32_MAX, INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX,
               INT32_MAX, 1);
    drawBezier(8, 8, INT32_MAX, INT32_MAX, INT32_MIN, INT32_MIN, 8, 8, 1);
    EXPECT_TRUE(paddingIntact());
}

} // namespace
