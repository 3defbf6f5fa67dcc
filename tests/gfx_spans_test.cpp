// Spans, columns and rectangles: clipped to the frame, whatever their size.
#include "gfx/framebuffer.h"
#include "gfx/primitives.h"
#include "support/frame_fixture.h"

#include <climits>
#include <gtest/gtest.h>

namespace {

struct RectangleCase {
    int32_t x, y, w, h;
    const char* picture;
};

// Draws each case on a fresh frame and compares the picture.
template <size_t N>
void expectPictures(void (*draw)(int32_t, int32_t, int32_t, int32_t, int32_t), int32_t width,
                    int32_t height, const RectangleCase (&cases)[N]) {
    for (const RectangleCase& c : cases) {
        ASSERT_TRUE(useFrame(width, height));
        draw(c.x, c.y, c.w, c.h, 1);
        EXPECT_EQ(framePicture(), c.picture) << c.x << ", " << c.y << ", " << c.w << ", " << c.h;
        EXPECT_TRUE(paddingIntact());
    }
}

TEST(Spans, SpanIsClippedToTheFrame) {
    struct Case {
        int32_t x, y, length;
        const char* row; // the row after the span, on a 10-pixel frame
    } cases[] = {
        {2, 1, 3, "..###....."},
        {-3, 1, 5, "##........"},
        {7, 1, 10, ".......###"},
        {-5, 1, 5, ".........."}, // ends exactly at 0
        {10, 1, 4, ".........."},
        {3, 1, 0, ".........."},
        {3, 1, -2, ".........."},
        {3, -1, 4, ".........."},
        {3, 3, 4, ".........."},
        {-10, 1, INT32_MAX, "##########"},
        {INT32_MAX, 1, INT32_MAX, ".........."},
        {INT32_MIN, 1, INT32_MAX, ".........."},
        {-1, 1, INT32_MIN, ".........."},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(useFrame(10, 3));
        fillSpan(c.x, c.y, c.length, 1);
        EXPECT_EQ(framePicture(0, 1, 10, 1), std::string(c.row) + "\n")
            << c.x << ", " << c.y << ", " << c.length;
        EXPECT_TRUE(paddingIntact());
    }
}

TEST(Spans, ColumnIsClippedToTheFrame) {
    struct Case {
        int32_t y, length, first, count;
    } cases[] = {
        {40, 100, 40, 8}, // runs off the bottom: rows 40..47
        {-3, 5, 0, 2},    // starts above the top
        {-3, 3, 0, 0},    // ends exactly at 0
        {48, 2, 0, 0},    // starts below the frame
        {10, -4, 0, 0},   // negative length
        {-7, INT32_MAX, 0, 48},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(useFrame(3, 48));
        fillColumn(1, c.y, c.length, 1);
        for (int32_t y = 0; y < 48; y++) {
            bool filled = y >= c.first && y < c.first + c.count;
            EXPECT_EQ(pixelAt(1, y), filled ? 1 : 0) << "column from " << c.y << ", row " << y;
        }
        EXPECT_EQ(countPixels(1), c.count);
    }
    ASSERT_TRUE(useFrame(3, 4));
    fillColumn(-1, 0, 4, 1);
    fillColumn(3, 0, 4, 1);
    EXPECT_EQ(countPixels(1), 0);
}

TEST(Spans, RectangleIsClippedToTheFrame) {
    const RectangleCase cases[] = {
        {1, 1, 3, 2, "......\n.###..\n.###..\n......\n"},
        {-2, -1, 4, 3, "##....\n##....\n......\n......\n"},
        {4, 2, 10, 10, "......\n......\n....##\n....##\n"},
        {INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX, "......\n......\n......\n......\n"},
        {-5, -5, INT32_MAX, INT32_MAX, "######\n######\n######\n######\n"},
        {2, 1, -1, 2, "......\n......\n......\n......\n"},
    };
    expectPictures(fillRect, 6, 4, cases);
}

// An edge on or beyond the frame border is left out, even where its pixels would be visible.
TEST(Spans, OutlineLeavesOutEdgesOnTheBorder) {
    const RectangleCase cases[] = {
        {1, 1, 4, 3, "......\n.####.\n.#..#.\n.####.\n......\n"},
        {0, 0, 6, 5, "######\n#.....\n#.....\n#.....\n#.....\n"}, // the whole frame
        {-1, 1, 4, 3, "......\n###...\n..#...\n###...\n......\n"},
        {3, 2, 3, 3, "......\n......\n...###\n...#..\n...#..\n"},
        {-1, -1, 8, 7, "......\n......\n......\n......\n......\n"},
        {2, 2, 1, 1, "......\n......\n..#...\n......\n......\n"},
        {INT32_MIN, 1, INT32_MAX, 2, "......\n......\n......\n......\n......\n"},
        {2, 1, INT32_MAX, INT32_MAX, "......\n..####\n..#...\n..#...\n..#...\n"},
    };
    expectPictures(drawRect, 6, 5, cases);
}

// The top and bottom edges are spans (frame only); the sides go through the plot routine.
TEST(Spans, OutlineSidesFollowThePlotRoutine) {
    ASSERT_TRUE(useFrame(8, 6));
    Frame.clipTop = 2;
    Frame.plot = plotClipped;
    drawRect(1, 0, 5, 5, 1);
    resetClip();
    EXPECT_EQ(framePicture(), ".#####..\n"
                              "........\n"
                              ".#...#..\n"
                              ".#...#..\n"
                              ".#####..\n"
                              "........\n");
}

} // namespace
