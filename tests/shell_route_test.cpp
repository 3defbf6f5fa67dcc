// The jump route in the window program: J plots and clears it, Escape stops its search or clears
// it before it ends the program, the map keeps answering while a search runs, the status line
// says what there is to say, and the route page lists the hops, opens their trade pages and
// copies itself.
#include "app/features.h"
#include "app/history.h"
#include "app/shell.h"
#include "base/pagetext.h"
#include "base/viewstate.h"
#include "galaxy/route.h"
#include "galaxy/sector.h"
#include "gfx/framebuffer.h"
#include "gfx/primitives.h"
#include "platform/i_memory.h"
#include "support/galaxy_support.h"
#include "tools/shot/shot.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace {

const SystemId Ross154 = 0x06A49717; // the trade centre of start position 1, range 8.00

class RouteShellTest : public ::testing::Test {
  protected:
    void SetUp() override { ASSERT_TRUE(shotStart()); }
    void run(const std::string& script) {
        std::string error;
        ASSERT_TRUE(shotRunScript(script, &error)) << error;
    }
    // Start position 1, then a jump (Find with Ctrl held) to the named star.
    void centreOn(const std::string& name) {
        run("key 1\ntick 5\nkey f\ntext " + name + "\nhold ctrl\nkey enter\nrelease ctrl\ntick 5");
    }
    static std::string status() {
        static PageText text;
        routeStatusText(text);
        return text.text;
    }
    static long routePixels() {
        const MemoryRecord& r = memoryRecord();
        long n = 0;
        for (uint8_t p : r.frame) n += p == RouteColour;
        return n;
    }
    static const Hotspot* hotspotWithCode(int32_t code) {
        for (int32_t i = 0; i < HotspotCount; i++)
            if (Hotspots[i].code == code) return &Hotspots[i];
        return nullptr;
    }
    void click(const Hotspot* h) {
        ASSERT_NE(h, nullptr);
        run("click " + std::to_string((h->left + h->right) / 2) + " " +
            std::to_string((h->top + h->bottom) / 2));
    }
};

TEST_F(RouteShellTest, JPlotsTheRouteToTheCentredStarAndJAgainClearsIt) {
    centreOn("Dunvar");
    SystemId dunvar = firstHandMadeStarWithPrefix("Dunvar");
    ASSERT_EQ(View.centredStar, static_cast<int32_t>(dunvar));
    EXPECT_EQ(routePixels(), 0);
    run("key j\ntick 2");
    // The same route as the planner gives: 9 jumps, 49.17 light years.
    RouteResult expected;
    planRoute(Ross154, dunvar, 800, nullptr, &expected);
    ASSERT_EQ(expected.outcome, RouteFound);
    std::ostringstream text;
    text << "Route: " << expected.hops.size() - 1 << " jumps, " << expected.hops.back().total / 100
         << "." << expected.hops.back().total % 100 << " light years";
    EXPECT_EQ(status(), text.str());
    EXPECT_EQ(status(), "Route: 9 jumps, 49.17 light years");
    EXPECT_TRUE(routeShown());
    EXPECT_GT(routePixels(), 200) << "the line and the rings";
    EXPECT_NE(hotspotWithCode(RoutePageKey), nullptr) << "the status line opens the route page";

    run("key j\ntick 1");
    EXPECT_FALSE(routeShown());
    EXPECT_EQ(status(), "");
    EXPECT_EQ(routePixels(), 0);
    EXPECT_EQ(hotspotWithCode(RoutePageKey), nullptr);
}

TEST_F(RouteShellTest, TheFeatureButtonPlotsTheRouteToo) {
    centreOn("Dunvar");
    run("key j\ntick 2\nkey j\ntick 1"); // shows the buttons
    click(hotspotWithCode('J'));
    run("tick 2");
    EXPECT_TRUE(routeShown());
    click(hotspotWithCode('J'));
    EXPECT_FALSE(routeShown());
}

TEST_F(RouteShellTest, EscapeClearsTheRouteBeforeItEndsTheProgram) {
    centreOn("Dunvar");
    run("key j\ntick 2");
    ASSERT_TRUE(routeShown());
    run("key escape\ntick 1");
    EXPECT_FALSE(routeShown());
    EXPECT_FALSE(memoryRecord().windowDestroyed);
    EXPECT_EQ(routePixels(), 0);
    run("key escape");
    EXPECT_TRUE(memoryRecord().windowDestroyed);
}

// A route 700 sectors each way across the galaxy's core: a search of seconds.
TEST_F(RouteShellTest, EscapeStopsALongSearchWhileTheMapKeepsAnswering) {
    StarRecord list[64];
    ASSERT_GT(generateSectorStars(list, 3600, 3700), 0);
    ASSERT_GT(generateSectorStars(list, 4300, 4400), 0);
    SystemId from = makeSystemId(3600, 3700, 0), to = makeSystemId(4300, 4400, 0);
    TradePlace start, destination;
    ASSERT_TRUE(starPlace(from, &start) && starPlace(to, &destination));
    run("key 1\ntick 5");
    View.tradeCentre = static_cast<int32_t>(from);
    View.tradeCentrePos[0] = start.x, View.tradeCentrePos[1] = start.y;
    View.tradeCentrePos[2] = start.z;
    View.sectorX = 4300, View.sectorY = 4400;
    View.offsetX = -2 * (destination.x - 4300 * 128),
    View.offsetY = -2 * (destination.y - 4400 * 128);
    run("key g\nkey g"); // draws the map there
    ASSERT_EQ(View.centredStar, static_cast<int32_t>(to));

    run("key j");
    ASSERT_TRUE(routeActive());
    EXPECT_EQ(status().rfind("Route to ", 0), 0u) << status();
    EXPECT_NE(status().find(": searching, "), std::string::npos) << status();
    // The window answers while the search runs.
    int presents = memoryRecord().presents;
    uint8_t grid = View.showGrid;
    run("key g");
    EXPECT_NE(View.showGrid, grid);
    EXPECT_GT(memoryRecord().presents, presents);
    EXPECT_NE(status().find(": searching, "), std::string::npos) << "the search has not ended";

    run("key escape");
    EXPECT_FALSE(routeActive());
    EXPECT_FALSE(memoryRecord().windowDestroyed);
    run("tick 2\nkey escape");
    EXPECT_TRUE(memoryRecord().windowDestroyed);
}

TEST_F(RouteShellTest, TheStatusLineSaysWhyThereIsNoRoute) {
    struct Case {
        const char* script;
        const char* status;
    } cases[] = {
        // Start position 2 sets the range to 0.
        {"key 2\ntick 5\nkey f\ntext Barnard\nhold ctrl\nkey enter\nrelease ctrl\ntick 5\nkey j",
         "Route: set your hyperspace range first (R)."},
        {"key 1\ntick 5\nkey f\ntext Ross 154\nhold ctrl\nkey enter\nrelease ctrl\ntick 5\nkey j",
         "Route: the centred star is your trade centre. Centre the star to go to."},
        // Nothing lies within 3 light years of Sol; Barnard's Star is 5.86 away.
        {"key 2\ntick 5\nkey r\nkey backspace\nkey backspace\nkey backspace\nkey backspace\ntext "
         "3\nkey enter\nkey f\ntext Barnard\nhold ctrl\nkey "
         "enter\nrelease ctrl\ntick 5\nkey j\ntick 2",
         "No route to Barnard's Star within the search area. The nearest star you can reach is "
         "Sol, 5.86 light years from it."},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(shotStart());
        run(c.script);
        EXPECT_EQ(status(), c.status) << c.script;
        EXPECT_TRUE(routeActive());
        EXPECT_FALSE(routeShown());
        run("key j");
        EXPECT_EQ(status(), "") << "J again clears the notice";
    }
}

TEST_F(RouteShellTest, ARouteTooFarToPlanIsRefused) {
    run("key 1\ntick 5");
    // 1,000 sectors away on both axes: an area of more than 1,000,000 sectors.
    StarRecord list[64];
    int32_t x = HomeSectorX + 1000, y = HomeSectorY + 1000;
    while (generateSectorStars(list, static_cast<uint32_t>(x), static_cast<uint32_t>(y)) == 0) x++;
    View.sectorX = x, View.sectorY = y;
    View.offsetX = -2 * list[0].x, View.offsetY = -2 * list[0].y;
    run("key g\nkey g\nkey j");
    EXPECT_EQ(status(),
              "Route: too far to plan. The search area would hold more than 1,000,000 sectors.");
}

TEST_F(RouteShellTest, ANewTradeCentreOrRangeDropsTheRoute) {
    for (const char* change :
         {"hold ctrl\nkey c\nrelease ctrl",
          "key r\nkey backspace\nkey backspace\nkey backspace\nkey backspace\ntext 9\nkey enter",
          "key v"}) {
        ASSERT_TRUE(shotStart());
        centreOn("Dunvar");
        run("key j\ntick 2");
        ASSERT_TRUE(routeShown());
        run(std::string(change) + "\ntick 1");
        EXPECT_FALSE(routeShown()) << change;
        EXPECT_EQ(routePixels(), 0) << change;
    }
}

TEST_F(RouteShellTest, TheRouteIsDrawnInTheFarView) {
    centreOn("Dunvar");
    run("key j\ntick 2");
    std::string out;
    for (int i = 0; i < 100; i++) out += "wheel 120\n"; // distance 2300: one pixel a star
    run(out + "tick 1");
    ASSERT_GT(View.mapDistance, 1800);
    EXPECT_GT(routePixels(), 100);
}

std::vector<std::string> split(const std::string& text, const std::string& separator) {
    std::vector<std::string> parts;
    size_t at = 0;
    for (size_t next; (next = text.find(separator, at)) != std::string::npos;
         at = next + separator.size())
        parts.push_back(text.substr(at, next - at));
    parts.push_back(text.substr(at));
    return parts;
}

TEST_F(RouteShellTest, TheRoutePageListsTheHopsOpensTheirTradePagesAndCopies) {
    centreOn("Dunvar");
    run("key w");
    EXPECT_EQ(View.screen, StarMap) << "no page without a route";
    run("key j\ntick 2");
    click(hotspotWithCode(RoutePageKey));
    ASSERT_EQ(View.screen, RouteInfo);

    // Ctrl+C: the heading, a blank line, the column heads, one line per star.
    run("hold ctrl\nkey c\nrelease ctrl");
    ASSERT_EQ(memoryRecord().clipboard.size(), 1u);
    std::vector<std::string> lines = split(memoryRecord().clipboard[0], "\r\n");
    ASSERT_EQ(lines.size(), 15u); // 2 + 1 + 1 + 10 stars + the empty rest
    EXPECT_EQ(lines[0], "Route from Ross 154 to Dunvar");
    EXPECT_EQ(lines[1], "9 jumps, 49.17 light years, with a hyperspace range of 8.00 light years");
    EXPECT_EQ(lines[2], "");
    EXPECT_EQ(lines[3], "Hop\tStar\tSector\tJump\tSo far\tType\tAllegiance\tStarport");
    EXPECT_EQ(lines[4],
              "0\tRoss 154\t(-1,0)\t0.00\t0.00\tType 'M' flare star\tFederation\tstarport");
    EXPECT_EQ(lines[13].substr(0, 9), "9\tDunvar\t");
    EXPECT_EQ(lines[14], "");
    RouteResult expected;
    planRoute(Ross154, firstHandMadeStarWithPrefix("Dunvar"), 800, nullptr, &expected);
    for (size_t i = 0; i < expected.hops.size(); i++) {
        std::vector<std::string> cells = split(lines[4 + i], "\t");
        ASSERT_EQ(cells.size(), 8u) << lines[4 + i];
        EXPECT_EQ(cells[0], std::to_string(i));
        EXPECT_EQ(cells[1], starNameOf(expected.hops[i].id));
    }

    // A click on a name opens that star's trade page and takes the map there, remembered among
    // the places visited; Space returns to the map, W to the page.
    SystemId third = expected.hops[2].id;
    click(hotspotWithCode(static_cast<int32_t>(third)));
    EXPECT_EQ(View.screen, TradeInfo);
    EXPECT_EQ(std::string(View.page.text).rfind(starNameOf(third), 0), 0u);
    EXPECT_EQ(View.sectorX, static_cast<int32_t>(systemSectorX(third)));
    EXPECT_EQ(View.sectorY, static_cast<int32_t>(systemSectorY(third)));
    ASSERT_GE(currentPlace(), 0);
    EXPECT_EQ(std::string(placeAt(currentPlace()).name), starNameOf(third));
    run("key space\nkey w");
    EXPECT_EQ(View.screen, RouteInfo);
    run("key pagedown");
    EXPECT_LT(View.pageScrollY, 0) << "the page scrolls";
    run("key w");
    EXPECT_EQ(View.screen, StarMap);
    run("key w\nkey space");
    EXPECT_EQ(View.screen, StarMap);
    EXPECT_TRUE(routeShown());
}

// The other edition has other stars: V on the route page leaves a page that names no hop and
// copies nothing, and the map shows no route.
TEST_F(RouteShellTest, TheRoutePageOfAnotherEditionListsNothing) {
    centreOn("Dunvar");
    run("key j\ntick 2\nkey w");
    ASSERT_EQ(View.screen, RouteInfo);
    ASSERT_NE(hotspotWithCode(View.centredStar), nullptr) << "the destination's name";
    run("key v");
    EXPECT_EQ(View.screen, RouteInfo);
    EXPECT_EQ(hotspotWithCode(View.centredStar), nullptr);
    size_t copies = memoryRecord().clipboard.size();
    run("hold ctrl\nkey c\nrelease ctrl");
    EXPECT_EQ(memoryRecord().clipboard.size(), copies);
    run("key space\ntick 1");
    EXPECT_FALSE(routeShown());
}

} // namespace
