// The explorer side of the real program: the title screen, the star map and its keys, drags
// across the map, the trade page and leaving with Escape.
#include "program_test.h"
#include "screens.h"

#include <X11/keysym.h>
#include <gtest/gtest.h>

#include <algorithm>

namespace {

// A sector at the map's first distance (300) is this many pixels wide.
constexpr int SectorWidth = 218;

// The light grid's lines are a sector apart; -1 when fewer than two are in the picture. Near the
// eye a line may be two pixels wide.
int gridSpacing(const Screenshot& area) {
    std::vector<int> columns = gridColumns(area);
    for (size_t i = 1; i < columns.size(); i++)
        if (columns[i] > columns[i - 1] + 1) return columns[i] - columns[0];
    return -1;
}

// At least how wide a sector is: the grid's spacing, or, with one line or none in the picture,
// as wide as the next lines must lie beyond its edges.
int leastSectorWidth(const Screenshot& area) {
    int spacing = gridSpacing(area);
    if (spacing > 0) return spacing;
    std::vector<int> columns = gridColumns(area);
    if (columns.empty()) return area.width;
    return std::max(columns.front(), area.width - 1 - columns.back());
}

class Explorer : public ProgramTest {
  protected:
    // On the star map, at start position 1, with `map` the map's area as first drawn.
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(start());
        title = shot;
        pressKey(XK_1);
        ASSERT_TRUE(waitForFrame(showsStarMap)) << keepShot("map");
        map = mapArea(shot);
    }

    // Waits until the map's area is the one first drawn.
    bool waitForFirstMap() {
        return waitForFrame(
            [&](const Screenshot& s) { return differingPixels(mapArea(s), map) == 0; });
    }

    // Drags with the right button across the map and checks that the map followed the mouse:
    // the grid moved by the drag's length, and the map's colours are still there.
    void expectDragMovesTheMap(int dx, int dy, bool busy) {
        std::vector<int> columns = gridColumns(map), rows = gridRows(map);
        ASSERT_FALSE(columns.empty() || rows.empty()) << keepShot("before");
        if (busy) pauseProgram(program);
        rightDrag(program, 300, 200, 300 + dx, 200 + dy);
        if (busy) resumeProgram(program);
        auto moved = [&](const Screenshot& s) {
            Screenshot area = mapArea(s);
            std::vector<int> c = gridColumns(area), r = gridRows(area);
            return !c.empty() && !r.empty() &&
                   std::abs(latticeShift(columns[0], c[0], SectorWidth) - dx) <= 5 &&
                   std::abs(latticeShift(rows[0], r[0], SectorWidth) - dy) <= 5;
        };
        EXPECT_TRUE(waitForFrame(moved))
            << keepShot("dragged") << ", columns from " << columns[0] << ", rows from " << rows[0];
        Screenshot area = mapArea(shot);
        EXPECT_GT(differingPixels(area, map), area.width * area.height / 20);
        EXPECT_GT(shareOf(area, SpaceColour), 0.5);
    }

    Screenshot title, map;
};

TEST_F(Explorer, OneLeavesTheTitleScreenForTheStarMap) {
    EXPECT_GT(differingPixels(shot, title), shot.width * shot.height / 4);
    EXPECT_GT(shareOf(shot, SpaceColour), 0.5);
    EXPECT_EQ(gridSpacing(map), SectorWidth) << keepShot("map");
    EXPECT_GT(countColour(map, DarkGridColour), 0);
    EXPECT_GT(countTextGreys(map), 0) << "no star names";
}

TEST_F(Explorer, GridKeyHidesTheGridAndShowsItAgain) {
    pressKey(XK_g);
    EXPECT_TRUE(waitForFrame([](const Screenshot& s) {
        Screenshot area = mapArea(s);
        return gridColumns(area).empty() && gridRows(area).empty() &&
               countColour(area, DarkGridColour) == 0 && shareOf(area, SpaceColour) > 0.5;
    })) << keepShot("without grid");
    pressKey(XK_g);
    EXPECT_TRUE(waitForFirstMap()) << keepShot("grid again");
}

TEST_F(Explorer, NamesKeyHidesTheStarNamesAndShowsThemAgain) {
    long names = countTextGreys(map);
    pressKey(XK_n);
    EXPECT_TRUE(waitForFrame([&](const Screenshot& s) {
        Screenshot area = mapArea(s);
        return countTextGreys(area) * 10 < names && gridSpacing(area) == SectorWidth;
    })) << keepShot("without names");
    pressKey(XK_n);
    EXPECT_TRUE(waitForFirstMap()) << keepShot("names again");
}

TEST_F(Explorer, KeypadAndWheelZoomInAndOut) {
    // Keypad plus brings the eye 10 nearer: five presses, distance 250, a sector 261 wide.
    for (int i = 0; i < 5; i++) pressKey(XK_KP_Add);
    EXPECT_TRUE(waitForFrame([](const Screenshot& s) {
        return gridSpacing(mapArea(s)) == SectorWidth * 300 / 250;
    })) << keepShot("zoomed in");
    for (int i = 0; i < 5; i++) pressKey(XK_KP_Subtract);
    EXPECT_TRUE(waitForFirstMap()) << keepShot("zoomed out again");

    // The wheel turned forward takes the eye 20 away.
    moveMouse(program, 320, 240);
    turnWheel(1);
    EXPECT_TRUE(waitForFrame([](const Screenshot& s) {
        int spacing = gridSpacing(mapArea(s));
        return spacing > 0 && spacing < SectorWidth;
    })) << keepShot("wheel forward");
    turnWheel(-1);
    EXPECT_TRUE(waitForFirstMap()) << keepShot("wheel back");
}

TEST_F(Explorer, RightDragMovesTheMapWithTheMouse) {
    expectDragMovesTheMap(80, 50, false);
}

// Mouse moves that pile up while the program is busy (drawing a frame, or kept waiting by the
// machine) are each taken from where the previous one was, not from where the mouse is by then.
TEST_F(Explorer, RightDragMadeWhileTheProgramIsBusyMovesTheMapWithTheMouse) {
    expectDragMovesTheMap(-60, 70, true);
}

TEST_F(Explorer, TradePageOpensWithDAndSpaceReturnsToTheMap) {
    pressKey(XK_d);
    ASSERT_TRUE(waitForFrame([](const Screenshot& s) {
        return showsRuledPage(s) && !showsReportPage(s);
    })) << keepShot("trade page");
    pressKey(XK_space);
    EXPECT_TRUE(waitForFirstMap()) << keepShot("map again");
}

TEST_F(Explorer, EscapeOnTheMapEndsTheProgramWithCodeZero) {
    pressKey(XK_Escape);
    int code = -1;
    ASSERT_TRUE(waitForExit(&program, WaitLimitMs, &code)) << "still running after Escape";
    EXPECT_EQ(code, 0);
}

// A held key repeats: the keypad's plus zooms on while it is held (from distance 300, by 10 a
// repeat, down to 100), where a press zooms by one step.
TEST_F(Explorer, HeldKeypadPlusZoomsOnWhileHeld) {
    holdKey(XK_KP_Add, 1500);
    EXPECT_TRUE(waitForFrame([](const Screenshot& s) {
        return leastSectorWidth(mapArea(s)) >= SectorWidth * 300 / 210; // distance 210 or nearer
    })) << keepShot("held plus");
}

// Escape held on a page goes back to the map once; its repeats do not end the program there.
// Only a new press does.
TEST_F(Explorer, HeldEscapeOnAPageGoesBackToTheMapAndStaysThere) {
    pressKey(XK_d);
    ASSERT_TRUE(waitForFrame(showsRuledPage)) << keepShot("trade page");
    holdKey(XK_Escape, 2000);
    ASSERT_TRUE(waitForFirstMap()) << keepShot("map again");
    EXPECT_TRUE(programRunning(program)) << "the held Escape ended the program";
    pressKey(XK_Escape);
    int code = -1;
    ASSERT_TRUE(waitForExit(&program, WaitLimitMs, &code)) << "still running after Escape";
    EXPECT_EQ(code, 0);
}

} // namespace
