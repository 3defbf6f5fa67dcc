// Anti-aliased lines: straight lines in full colour, sloped ones as pairs sharing the ramp.
#include "gfx/framebuffer.h"
#include "model/shipmodel.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

namespace {

// Equality covers position and colour, so whole plot sequences can be compared with EXPECT_EQ.
struct Plot {
    int32_t x, y, colour;
    bool operator==(const Plot& o) const { return x == o.x && y == o.y && colour == o.colour; }
};
std::vector<Plot> plots;

// Takes the place of Frame.plot and appends each call in the order the line drawer makes it.
void recordPlot(int32_t x, int32_t y, int32_t colour) {
    plots.push_back({x, y, colour});
}

// Restores Frame.plot afterwards, so later tests draw to the frame again.
std::vector<Plot> smoothLine(int32_t x0, int32_t y0, int32_t x1, int32_t y1) {
    PlotRoutine saved = Frame.plot;
    Frame.plot = recordPlot;
    plots.clear();
    drawSmoothLine(x0, y0, x1, y1, 207, 32, 5);
    Frame.plot = saved;
    return plots;
}

TEST(SmoothLine, StraightLinesAreFullColour) {
    struct Case {
        int32_t x0, y0, x1, y1, stepX, stepY, count;
    };
    // Each case gives the step between plots and the count, which is the longer span plus 1; the
    // cases cover horizontal, vertical and both 45-degree lines in either order, and a single
    // point.
    const Case cases[] = {
        {0, 0, 10, 0, 1, 0, 11}, {10, 0, 0, 0, -1, 0, 11}, {3, 6, 3, 0, 0, 1, 7},
        {0, 0, -4, 4, -1, 1, 5}, {-4, 4, 0, 0, -1, 1, 5},  {2, 2, 2, 2, 0, 0, 1},
    };
    for (const Case& c : cases) {
        std::vector<Plot> p = smoothLine(c.x0, c.y0, c.x1, c.y1);
        SCOPED_TRACE(testing::Message() << c.x0 << "," << c.y0 << " to " << c.x1 << "," << c.y1);
        ASSERT_EQ(p.size(), static_cast<size_t>(c.count));
        // Drawn from the upper end point.
        Plot start = c.y0 <= c.y1 ? Plot{c.x0, c.y0, 207} : Plot{c.x1, c.y1, 207};
        for (int32_t i = 0; i < c.count; i++)
            EXPECT_EQ(p[i], (Plot{start.x + i * c.stepX, start.y + i * c.stepY, 207})) << i;
    }
}

// Between the two end points each step plots two neighbours across the line whose weights add up
// to levels - 1, so the pair always carries the full brightness.
TEST(SmoothLine, SlopedLinesSharePairsAcrossTheLine) {
    struct Case {
        int32_t x0, y0, x1, y1;
        bool xMajor;
    };
    const Case cases[] = {
        {0, 0, 10, 5, true},  {10, 5, 0, 0, true}, {0, 0, -10, 3, true},
        {0, 0, 3, 10, false}, {5, 9, 0, 0, false}, {0, 0, 10, 9, true},
    };
    for (const Case& c : cases) {
        std::vector<Plot> p = smoothLine(c.x0, c.y0, c.x1, c.y1);
        SCOPED_TRACE(testing::Message() << c.x0 << "," << c.y0 << " to " << c.x1 << "," << c.y1);
        int32_t steps = c.xMajor ? std::abs(c.x1 - c.x0) : std::abs(c.y1 - c.y0);
        // Each end point gets one plot, and each interior step gets two: 0,0 to 10,5 has 10 steps,
        // giving 2 + 2 * 9 = 20 plots.
        ASSERT_EQ(p.size(), static_cast<size_t>(2 + 2 * (steps - 1)));
        EXPECT_EQ(p.front().colour, 207);
        EXPECT_EQ(p.back().colour, 207);
        // The x direction taken when walking from the upper end, used for the neighbour across a
        // y-major line.
        int32_t step = (c.y0 <= c.y1 ? c.x1 - c.x0 : c.x0 - c.x1) < 0 ? -1 : 1;
        for (size_t i = 1; i + 1 < p.size(); i += 2) {
            const Plot &a = p[i], &b = p[i + 1];
            if (c.xMajor)
                EXPECT_TRUE(a.x == b.x && b.y == a.y + 1) << i;
            else
                EXPECT_TRUE(a.y == b.y && b.x == a.x + step) << i;
            // The two darkenings add up to 31, so each colour stays between 207 - 31 = 176 and
            // 207.
            EXPECT_EQ((207 - a.colour) + (207 - b.colour), 31) << i;
            EXPECT_GE(a.colour, 176);
            EXPECT_GE(b.colour, 176);
        }
    }
}

TEST(SmoothLine, HalfSlopeAlternatesBetweenRows) {
    // At x = 1 the line is halfway between rows, giving 191 and 192 (16 + 15 = 31). At x = 2 it
    // crosses row 1 exactly, yet the pair is still plotted, with the lower neighbour at 176.
    std::vector<Plot> p = smoothLine(0, 0, 10, 5);
    std::vector<Plot> start(p.begin(), p.begin() + 5);
    EXPECT_EQ(start,
              (std::vector<Plot>{{0, 0, 207}, {1, 0, 191}, {1, 1, 192}, {2, 1, 207}, {2, 2, 176}}));
    EXPECT_EQ(p.back(), (Plot{10, 5, 207}));
}

} // namespace
