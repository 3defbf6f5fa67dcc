// Back and forward through the places the map was taken to: the list itself, and the keys and
// the moves that fill it in the shell.
#include "app/entry.h"
#include "app/history.h"
#include "app/input.h"
#include "app/savegames.h"
#include "app/shell.h"
#include "base/viewstate.h"
#include "tools/shot/shot.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace {

struct View4 {
    int32_t sectorX, sectorY, offsetX, offsetY;
};

View4 currentView() {
    return {View.sectorX, View.sectorY, View.offsetX, View.offsetY};
}

void expectView(const View4& v, const std::string& where) {
    EXPECT_EQ(View.sectorX, v.sectorX) << where;
    EXPECT_EQ(View.sectorY, v.sectorY) << where;
    EXPECT_EQ(View.offsetX, v.offsetX) << where;
    EXPECT_EQ(View.offsetY, v.offsetY) << where;
}

std::string notice() {
    const char* n = historyNotice();
    return n ? n : "";
}

class HistoryTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(shotStart());
        ASSERT_EQ(placeCount(), 0); // a fresh start remembers nothing yet
    }
    void run(const std::string& script) {
        std::string error;
        ASSERT_TRUE(shotRunScript(script, &error)) << error;
    }
    // Takes the map to a place at once, as a jump does.
    static void visit(const View4& v, const char* name) {
        rememberPlace(v.sectorX, v.sectorY, v.offsetX, v.offsetY, name);
        View.sectorX = v.sectorX;
        View.sectorY = v.sectorY;
        View.offsetX = v.offsetX;
        View.offsetY = v.offsetY;
    }
};

TEST_F(HistoryTest, BackReturnsToTheExactViewForwardComesAgain) {
    const View4 a = {5000, 5100, -17, 93}, b = {5003, 5099, 120, -128};
    visit(a, "Aaa");
    visit(b, "Bbb");
    ASSERT_TRUE(goBack());
    expectView(a, "back");
    EXPECT_EQ(notice(), "Back: Aaa");
    EXPECT_FALSE(goBack()); // nothing before the first place
    expectView(a, "still");
    ASSERT_TRUE(goForward());
    expectView(b, "forward");
    EXPECT_EQ(notice(), "Forward: Bbb");
    EXPECT_FALSE(goForward());
    clearHistoryNotice();
    EXPECT_EQ(historyNotice(), nullptr);
}

TEST_F(HistoryTest, ANewVisitAfterGoingBackDropsTheForwardPlaces) {
    const View4 a = {10, 10, 0, 0}, b = {20, 20, 0, 0}, c = {30, 30, 0, 0}, d = {40, 40, 5, 5};
    visit(a, "A");
    visit(b, "B");
    visit(c, "C");
    goBack();
    goBack();
    visit(d, "D");
    EXPECT_EQ(placeCount(), 2);
    EXPECT_FALSE(goForward());
    ASSERT_TRUE(goBack());
    expectView(a, "back to A");
    // Coming to the place the map is at is no new visit: the way forward stays.
    visit(a, "A");
    EXPECT_EQ(placeCount(), 2);
    ASSERT_TRUE(goForward());
    expectView(d, "forward to D");
}

TEST_F(HistoryTest, FiftyPlacesAtMost) {
    for (int32_t i = 0; i < 60; i++) visit({1000 + i, 2000, 0, 0}, "P");
    EXPECT_EQ(placeCount(), MaxPlaces);
    EXPECT_EQ(currentPlace(), MaxPlaces - 1);
    EXPECT_EQ(placeAt(0).sectorX, 1010); // the oldest ten went
    EXPECT_EQ(placeAt(MaxPlaces - 1).sectorX, 1059);
    int32_t steps = 0;
    while (goBack()) steps++;
    EXPECT_EQ(steps, MaxPlaces - 1);
    EXPECT_EQ(View.sectorX, 1010);
}

TEST_F(HistoryTest, TheViewLeftByHandIsKeptAsThePlaceCameFrom) {
    run("key space"); // any key leaves the title screen for the start-up view, at Sol
    ASSERT_EQ(placeCount(), 1);
    EXPECT_STREQ(placeAt(0).name, "Sol");
    // Scrolled by hand onto Alpha Centauri (offsets -14, -52 in the home sector).
    const View4 scrolled = {HomeSectorX, HomeSectorY, 28, 104};
    View.offsetX = scrolled.offsetX;
    View.offsetY = scrolled.offsetY;
    run("tick 1"); // a frame finds the centred star there
    visit({7000, 7000, 0, 0}, "Far");
    EXPECT_EQ(placeCount(), 3);
    EXPECT_STREQ(placeAt(1).name, "Alpha Centauri");
    ASSERT_TRUE(goBack());
    expectView(scrolled, "the view left");
    EXPECT_EQ(notice(), "Back: Alpha Centauri");
    ASSERT_TRUE(goBack());
    EXPECT_EQ(notice(), "Back: Sol");
    expectView({HomeSectorX, HomeSectorY, 0, -32}, "Sol");

    // A place without a star is named by its sector, as the status line shows sectors.
    clearHistory();
    visit({9001, 9001, 0, 0}, "Out");
    View.sectorX = 9000;
    View.sectorY = HomeSectorY + 7;
    run("tick 1");
    visit({9002, 9002, 0, 0}, nullptr);
    ASSERT_EQ(placeCount(), 3);
    EXPECT_STREQ(placeAt(1).name, "Sector 3088,7");
    EXPECT_STREQ(placeAt(2).name, "Sector 3090,3590");
}

// ---- In the shell
// ---------------------------------------------------------------------------------

class HistoryKeysTest : public HistoryTest {
  protected:
    void SetUp() override {
        HistoryTest::SetUp();
        run("key 1"); // Ross 154
        ASSERT_EQ(placeCount(), 1);
        EXPECT_STREQ(placeAt(0).name, "Ross 154");
    }
    const View4 ross = {5911, 5412, 22, 78};
    const View4 sol = {5912, 5412, 0, -32};
};

TEST_F(HistoryKeysTest, BracketsStepThroughFlightsAndJumps) {
    run("key f\ntext sol\nkey enter\ntick 300"); // a flight
    expectView(sol, "arrived");
    run("key f\ntext sirius\nhold ctrl\nkey enter\nrelease ctrl"); // a jump
    const View4 sirius = currentView();
    EXPECT_EQ(placeCount(), 3);
    run("key [");
    expectView(sol, "back");
    EXPECT_EQ(notice(), "Back: Sol");
    run("key [");
    expectView(ross, "back again");
    EXPECT_EQ(notice(), "Back: Ross 154");
    run("key ]\nkey ]");
    expectView(sirius, "forward twice");
    EXPECT_EQ(notice(), "Forward: Sirius");
    // The notice stays until the next action.
    run("tick 10");
    EXPECT_EQ(notice(), "Forward: Sirius");
    run("key g");
    EXPECT_EQ(notice(), "");
}

TEST_F(HistoryKeysTest, BackStopsAFlightWhereverItIs) {
    run("key f\ntext sol\nkey enter\ntick 5");
    ASSERT_TRUE(Flight.active);
    run("key [");
    EXPECT_FALSE(Flight.active);
    expectView(ross, "back from the flight");
    run("tick 20");
    expectView(ross, "and staying");
}

TEST_F(HistoryKeysTest, AltArrowsStepWithoutScrolling) {
    run("key f\ntext sol\nhold ctrl\nkey enter\nrelease ctrl\ntick 2");
    run("hold alt\ndown left\ntick 10\nup left\nrelease alt\ntick 10");
    expectView(ross, "alt left");
    EXPECT_EQ(notice(), "Back: Ross 154");
    EXPECT_FALSE(Input.held.left);
    run("hold alt\nkey right\nrelease alt\ntick 10");
    expectView(sol, "alt right");
    // Without Alt the arrows scroll as ever.
    run("down left\ntick 5\nup left");
    EXPECT_NE(View.offsetX, sol.offsetX);
}

TEST_F(HistoryKeysTest, EveryWayTheMapIsTakenSomewhere) {
    // A typed sector.
    run("key f\nkey escape"); // an entry that was not accepted takes the map nowhere
    EXPECT_EQ(placeCount(), 1);
    startEntry(EntryNewSector);
    run("text -3 12\nkey enter");
    EXPECT_EQ(placeCount(), 2);
    EXPECT_STREQ(placeAt(1).name, "Sector -3,12");
    // The trade centre, with C.
    run("key c");
    EXPECT_EQ(placeCount(), 3);
    EXPECT_STREQ(placeAt(2).name, "Ross 154");
    expectView(ross, "centred");
    // A loaded save game.
    CommanderPlacement placed = {};
    placed.currentSystem = makeSystemId(HomeSectorX, HomeSectorY, 0);
    placed.mapCentreKnown = true;
    placed.sectorX = HomeSectorX;
    placed.sectorY = HomeSectorY;
    placed.offsetX = 0;
    placed.offsetY = -32;
    std::snprintf(placed.fileName, sizeof placed.fileName, "test.sav");
    placeCommander(placed);
    EXPECT_EQ(placeCount(), 4);
    EXPECT_STREQ(placeAt(3).name, "Sol");
    // A star the map is taken to by name, as a click on a route hop does.
    rememberStar(makeSystemId(HomeSectorX, HomeSectorY, 1));
    EXPECT_EQ(placeCount(), 5);
    EXPECT_STREQ(placeAt(4).name, "Alpha Centauri");
    EXPECT_EQ(placeAt(4).offsetX, 28);
    EXPECT_EQ(placeAt(4).offsetY, 104);
    // Range entries and keys that only change what is shown take the map nowhere.
    run("key r\ntext 8\nkey enter\nkey g\nkey g\nkey m\nkey m");
    EXPECT_EQ(placeCount(), 5);
}

TEST_F(HistoryKeysTest, TheNoticeIsInTheStatusLine) {
    run("key f\ntext sol\nhold ctrl\nkey enter\nrelease ctrl\ntick 2\nkey c\ntick 2");
    int w, h;
    std::string plain = frameRgb(&w, &h);
    run("key ]"); // nothing forward: nothing changes
    EXPECT_EQ(notice(), "");
    EXPECT_EQ(frameRgb(&w, &h), plain);
    run("key [\nkey ]"); // back to Sol and forward to the trade centre, Ross 154, again
    EXPECT_EQ(notice(), "Forward: Ross 154");
    std::string noticed = frameRgb(&w, &h);
    EXPECT_NE(noticed, plain);
    // Only the status line differs.
    size_t firstDifference = 0;
    while (noticed[firstDifference] == plain[firstDifference]) firstDifference++;
    EXPECT_GT(static_cast<int>(firstDifference / 3 / w), h - 120);
    run("wheel 120\nwheel -120");
    EXPECT_EQ(notice(), "");
    EXPECT_EQ(frameRgb(&w, &h), plain);
}

} // namespace
