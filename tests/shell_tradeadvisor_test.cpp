// The trade advisor in the shell, through the headless program: B on the map and on a trade
// page, the radius entry, a click on a destination, the copy, the rings and their key, a long
// search stopped with Escape, and a new search after the variant changed; a page of every trade
// within 60 light years, its tables within the page in several fonts, and its progress on the map.
#include "app/entry.h"
#include "app/features.h"
#include "base/viewstate.h"
#include "galaxy/economy.h"
#include "galaxy/tradeadvisor.h"
#include "gfx/primitives.h"
#include "platform/i_memory.h"
#include "support/galaxy_support.h"
#include "support/savefile_writer.h"
#include "text/text.h"
#include "tools/shot/shot.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

const SystemId Sol = 0x02A49718;

class TradeAdvisorShell : public ::testing::Test {
  protected:
    void SetUp() override { ASSERT_TRUE(shotStart()); }
    void TearDown() override {
        resetAdvisor();
        resetFontSettings();
    }

    // Starts the program again in a folder with this configuration.
    void startWith(const TempFolder& folder, const char* configuration) {
        folder.write("VantorOrbwick.cfg",
                     Bytes(configuration, configuration + std::strlen(configuration)));
        char previous[4096];
        ASSERT_NE(getcwd(previous, sizeof previous), nullptr);
        ASSERT_EQ(chdir(folder.path.c_str()), 0);
        bool started = shotStart();
        ASSERT_EQ(chdir(previous), 0);
        ASSERT_TRUE(started);
        ASSERT_TRUE(memoryRecord().messageBoxes.empty()) << memoryRecord().messageBoxes[0];
    }

    void run(const std::string& script) {
        std::string error;
        ASSERT_TRUE(shotRunScript(script, &error)) << error;
    }
    // Ticks, as the window's clock would, until the search has ended.
    void finishSearch() {
        for (int i = 0; i < 6000 && advisorSearching(); i++) {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
            run("tick 1");
        }
        ASSERT_FALSE(advisorSearching());
        run("tick 1");
    }
    // Presses the start key (for B alone: already on the map), then B.
    void openOnMap(const std::string& startKey) {
        if (startKey != "b") run("key " + startKey + "\ntick 2");
        run("key b");
        finishSearch();
        ASSERT_EQ(View.screen, TradeAdvisor);
    }
    // R on the page and a new radius in light years; no tick, which would wait for the search.
    void chooseRadius(const std::string& lightYears) {
        run("key r");
        for (int i = 0; i < 8; i++) run("key backspace");
        run("text " + lightYears + "\nkey enter");
    }
    // The page as Ctrl+C copies it, line by line.
    std::vector<std::string> copiedLines() {
        size_t before = memoryRecord().clipboard.size();
        run("hold ctrl\nkey c\nrelease ctrl");
        EXPECT_EQ(memoryRecord().clipboard.size(), before + 1);
        std::vector<std::string> lines;
        if (memoryRecord().clipboard.size() == before) return lines;
        std::string text = memoryRecord().clipboard.back();
        for (size_t at = 0; at < text.size();) {
            size_t end = text.find("\r\n", at);
            if (end == std::string::npos) end = text.size();
            lines.push_back(text.substr(at, end - at));
            at = end + 2;
        }
        return lines;
    }
    static const Hotspot* hotspotWithCode(int32_t code) {
        for (int32_t i = 0; i < HotspotCount; i++)
            if (Hotspots[i].code == code) return &Hotspots[i];
        return nullptr;
    }
    // The links to destinations in the last frame (the toolbar's codes are small).
    static int32_t destinationLinks() {
        int32_t n = 0;
        for (int32_t i = 0; i < HotspotCount; i++) n += Hotspots[i].code >= 0x10000;
        return n;
    }
    // The colours in the columns from x0 to x1 over the page's band of text.
    static std::set<uint8_t> coloursIn(int32_t x0, int32_t x1) {
        std::set<uint8_t> colours;
        const std::vector<uint8_t>& frame = memoryRecord().frame;
        for (int32_t y = 9; y < 480 - 53; y++)
            for (int32_t x = x0; x <= x1; x++)
                colours.insert(frame[static_cast<size_t>(y) * 640 + x]);
        return colours;
    }
    static long pixelsOf(uint8_t colour) {
        long n = 0;
        for (uint8_t p : memoryRecord().frame) n += p == colour;
        return n;
    }
};

// The copied line of a cargo trade: its words, in order, with the page's spacing.
bool showsCargo(const std::string& line, const CargoTrade& t) {
    char tail[64];
    std::snprintf(tail, sizeof tail, "+\xA2%d.%d", t.profit / 10, t.profit % 10);
    return line.find(Commodities[t.commodity].name) == 0 &&
           line.find(starNameOf(t.to)) != std::string::npos &&
           line.find(tail) != std::string::npos &&
           line.find(std::to_string(t.stock) + "t") != std::string::npos;
}

TEST_F(TradeAdvisorShell, BOnTheMapAdvisesFromTheTradeCentre) {
    // Start 2: Sol, with a range of 0, which reaches no star: the advisor takes 20 light years.
    openOnMap("2");
    std::vector<std::string> lines = copiedLines();
    ASSERT_GE(lines.size(), 6u);
    EXPECT_EQ(lines[0], "Trade advisor: Sol");
    EXPECT_EQ(lines[1], "Within 20.00 light years (R changes the radius)");
    EXPECT_EQ(lines[3], "Best cargo");
    TradeAdvice expected;
    adviseTrades(Sol, 2000, nullptr, &expected);
    ASSERT_FALSE(expected.cargo.empty());
    EXPECT_TRUE(showsCargo(lines[5], expected.cargo[0])) << lines[5];
    EXPECT_TRUE(advisorRingsShown());
    EXPECT_TRUE(View.showFeatureBar);

    run("key b"); // B on the page goes back to the map
    EXPECT_EQ(View.screen, StarMap);
}

TEST_F(TradeAdvisorShell, TheRadiusIsTheHyperspaceRange) {
    openOnMap("1"); // Ross 154, with a range of 8 light years
    std::vector<std::string> lines = copiedLines();
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines[0], "Trade advisor: Ross 154");
    EXPECT_EQ(lines[1], "Within 8.00 light years (R changes the radius)");
}

TEST_F(TradeAdvisorShell, TheCopiedColumnsLineUp) {
    openOnMap("2");
    std::vector<std::string> lines = copiedLines();
    // Right-aligned numbers: each cargo line's distance ends where the heading's "Distance" does.
    size_t head = 4;
    ASSERT_NE(lines[head].find("Distance"), std::string::npos);
    size_t end = lines[head].find("Distance") + std::string("Distance").size();
    size_t cargoLines = 0;
    for (size_t i = head + 1; i < lines.size() && !lines[i].empty(); i++, cargoLines++)
        EXPECT_EQ(lines[i].find(" ly") + 3, end) << lines[i];
    TradeAdvice expected;
    adviseTrades(Sol, 2000, nullptr, &expected);
    EXPECT_EQ(cargoLines, expected.cargo.size());
    // The round trips follow, one line each, after their heading and the column heads.
    size_t round = head + 1 + cargoLines + 1;
    ASSERT_LT(round + 1, lines.size());
    EXPECT_EQ(lines[round], "Best round trips");
    EXPECT_EQ(lines.size(), round + 2 + expected.roundTrips.size());
}

TEST_F(TradeAdvisorShell, ADestinationLinksToItsTradePageWhereBAdvisesFromIt) {
    openOnMap("2");
    TradeAdvice expected;
    adviseTrades(Sol, 2000, nullptr, &expected);
    SystemId to = expected.cargo[0].to;
    run("tick 1"); // a frame of the page
    const Hotspot* link = hotspotWithCode(static_cast<int32_t>(to));
    ASSERT_NE(link, nullptr);
    std::ostringstream click;
    click << "click " << (link->left + link->right) / 2 << " " << (link->top + link->bottom) / 2;
    run(click.str());
    ASSERT_EQ(View.screen, TradeInfo);
    EXPECT_EQ(std::string(View.page.text).find(starNameOf(to)), 0u);

    run("key b");
    finishSearch();
    ASSERT_EQ(View.screen, TradeAdvisor);
    std::vector<std::string> lines = copiedLines();
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines[0], "Trade advisor: " + starNameOf(to));
}

TEST_F(TradeAdvisorShell, RChangesTheRadiusUntilTheRangeChanges) {
    openOnMap("2");
    run("key r");
    ASSERT_TRUE(Entry.active);
    EXPECT_EQ(Entry.kind, EntryAdvisorRadius);
    EXPECT_STREQ(Entry.text, "20.00");
    run("key backspace\nkey backspace\nkey backspace\nkey backspace\nkey backspace\ntext 7.5\n"
        "key enter");
    finishSearch();
    std::vector<std::string> lines = copiedLines();
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines[1], "Within 7.50 light years (R changes the radius)");
    TradeAdvice expected;
    adviseTrades(Sol, 750, nullptr, &expected);
    for (const CargoTrade& t : expected.cargo) EXPECT_LE(t.distance, 750);

    // B again keeps the chosen radius ...
    run("key space\nkey b");
    finishSearch();
    EXPECT_EQ(copiedLines()[1], "Within 7.50 light years (R changes the radius)");
    // ... until a new hyperspace range is set on the map.
    run("key space\nkey r"); // the map's range entry, holding "0.00"
    run("key backspace\nkey backspace\nkey backspace\nkey backspace\ntext 9\nkey enter\nkey b");
    finishSearch();
    EXPECT_EQ(copiedLines()[1], "Within 9.00 light years (R changes the radius)");
    // 0 (no radius) goes back to the range.
    run("key r\nkey backspace\nkey backspace\nkey backspace\nkey backspace\ntext 0\nkey enter");
    finishSearch();
    EXPECT_EQ(copiedLines()[1], "Within 9.00 light years (R changes the radius)");
}

TEST_F(TradeAdvisorShell, ShiftBHidesAndShowsTheRings) {
    openOnMap("2");
    run("key space\ntick 1");
    ASSERT_EQ(View.screen, StarMap);
    EXPECT_TRUE(advisorRingsShown());
    EXPECT_GT(pixelsOf(209), 0);
    run("hold shift\nkey b\nrelease shift\ntick 1");
    EXPECT_FALSE(advisorRingsShown());
    EXPECT_EQ(pixelsOf(209), 0);
    run("hold shift\nkey b\nrelease shift\ntick 1");
    EXPECT_TRUE(advisorRingsShown());
    EXPECT_GT(pixelsOf(209), 0);
}

TEST_F(TradeAdvisorShell, EscapeStopsALongSearchAndSpaceGoesBack) {
    openOnMap("2");
    // 3000 light years: more than half a million sectors, far more than a moment's work.
    run("key r\nkey backspace\nkey backspace\nkey backspace\nkey backspace\nkey backspace\n"
        "text 3000\nkey enter");
    ASSERT_TRUE(advisorSearching());
    std::vector<std::string> lines = copiedLines();
    ASSERT_GE(lines.size(), 3u);
    EXPECT_EQ(lines[2].find("Searching... "), 0u) << lines[2];
    // No tick here: the headless driver lets searches finish before each tick, so that a
    // search takes no simulated time.
    run("key escape");
    EXPECT_FALSE(advisorSearching());
    EXPECT_EQ(View.screen, TradeAdvisor); // the first Escape only stops the search
    lines = copiedLines();
    ASSERT_GE(lines.size(), 4u);
    EXPECT_EQ(lines[3], "The search was stopped. R and Enter start it again.");
    EXPECT_FALSE(advisorRingsShown());
    run("key space");
    EXPECT_EQ(View.screen, StarMap);
}

TEST_F(TradeAdvisorShell, TheOtherVariantSearchesAgain) {
    // Around Sol both editions trade alike; 0x12A4171B, at the edge of the hand-made rows, not.
    const SystemId from = 0x12A4171B;
    run("key 2\ntick 2");
    View.tradeCentre = static_cast<int32_t>(from);
    openOnMap("b");
    std::vector<std::string> before = copiedLines();
    run("key v\ntick 1"); // the tick sees the new variant
    finishSearch();
    std::vector<std::string> after = copiedLines();
    TradeAdvice expected;
    {
        VariantScope variant(0);
        adviseTrades(from, 2000, nullptr, &expected);
    }
    ASSERT_GE(after.size(), 6u);
    ASSERT_FALSE(expected.cargo.empty());
    EXPECT_TRUE(showsCargo(after[5], expected.cargo[0])) << after[5];
    EXPECT_NE(before, after);
}

TEST_F(TradeAdvisorShell, WithoutATradeCentre) {
    run("key 2\ntick 2");
    View.tradeCentre = NoSystem;
    run("key b");
    ASSERT_EQ(View.screen, TradeAdvisor);
    EXPECT_FALSE(advisorSearching());
    std::vector<std::string> lines = copiedLines();
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines[1], "No trade centre is set.");
}

// Every profitable trade within 60 light years of Sol, some 1,250 lines, is on the page and in
// the copy; a frame draws only the lines in view.
TEST_F(TradeAdvisorShell, EveryTradeIsListedAndOnlyTheLinesInViewAreDrawn) {
    openOnMap("2");
    chooseRadius("60");
    finishSearch();
    TradeAdvice expected;
    adviseTrades(Sol, 6000, nullptr, &expected);
    ASSERT_GT(expected.cargo.size(), 1000u);
    std::vector<std::string> lines = copiedLines();
    // Title, radius, blank, heading, column heads, the cargo, blank, heading, heads, the trips.
    ASSERT_EQ(lines.size(), 8 + expected.cargo.size() + expected.roundTrips.size());
    EXPECT_TRUE(showsCargo(lines[4 + expected.cargo.size()], expected.cargo.back()))
        << lines[4 + expected.cargo.size()];
    EXPECT_EQ(lines[lines.size() - 1].find(starNameOf(expected.roundTrips.back().to)), 0u);

    // Scrolled to the last line (the bitmap font's lines are 20 pixels apart).
    View.pageScrollY = -20 * static_cast<int32_t>(lines.size() - 1);
    run("tick 1");
    EXPECT_NE(hotspotWithCode(static_cast<int32_t>(expected.roundTrips.back().to)), nullptr);
    EXPECT_EQ(destinationLinks(), 1);
    View.pageScrollY = -20 * 600;
    run("tick 1");
    EXPECT_GT(destinationLinks(), 15);
    EXPECT_LT(destinationLinks(), 25);
}

// At 640 x 480 the tables keep within the page's right margin (x 612), in the bitmap font and in
// larger outline fonts: from the top of the page to its end, the strip between the margin and
// the page's frame holds only the colours it has on an empty stretch of the page.
TEST_F(TradeAdvisorShell, TheTablesFitThePage) {
    const char* const configurations[] = {"", "PlainFont DejaVuSans.ttf, 15\n",
                                          "PlainFont DejaVuSans.ttf, 20\n"};
    for (const char* configuration : configurations) {
        TempFolder folder;
        startWith(folder, configuration);
        openOnMap("2");
        chooseRadius("12");
        finishSearch();
        size_t lines = copiedLines().size();
        int32_t step = PlainFont.fileName[0] ? (PlainFont.size >> 6) + 2 : 20;
        View.pageScrollY = -step * static_cast<int32_t>(lines + 40);
        run("tick 1");
        std::set<uint8_t> empty = coloursIn(613, 618);
        for (int32_t scroll = 0; scroll > -step * static_cast<int32_t>(lines); scroll -= 300) {
            View.pageScrollY = scroll;
            run("tick 1");
            std::set<uint8_t> strip = coloursIn(613, 618);
            EXPECT_TRUE(std::includes(empty.begin(), empty.end(), strip.begin(), strip.end()))
                << "text past the margin with \"" << configuration << "\" scrolled " << scroll;
            EXPECT_GT(coloursIn(560, 611).size(), empty.size()) << "the table is drawn";
        }
        resetAdvisor();
        resetFontSettings();
    }
}

// In a larger font the names are shortened with "..."; a click on a shortened destination still
// opens its trade page, and the copy keeps the names whole.
TEST_F(TradeAdvisorShell, AShortenedDestinationStillLinks) {
    TempFolder folder;
    startWith(folder, "PlainFont DejaVuSans.ttf, 15\n");
    openOnMap("2");
    chooseRadius("12");
    finishSearch();
    run("tick 1");
    TradeAdvice expected;
    adviseTrades(Sol, 1200, nullptr, &expected);
    const Hotspot* link = nullptr;
    SystemId to = 0;
    for (size_t i = 0; i < 10 && !link; i++) {
        to = expected.cargo[i].to;
        const Hotspot* h = hotspotWithCode(static_cast<int32_t>(to));
        ASSERT_NE(h, nullptr);
        if (h->right - h->left < measurePlainText(starNameOf(to).c_str())) link = h;
    }
    ASSERT_NE(link, nullptr) << "no destination was shortened";
    bool whole = false;
    for (const std::string& line : copiedLines())
        whole |= line.find(starNameOf(to)) != std::string::npos;
    EXPECT_TRUE(whole);
    std::ostringstream click;
    click << "click " << (link->left + link->right) / 2 << " " << (link->top + link->bottom) / 2;
    run(click.str());
    ASSERT_EQ(View.screen, TradeInfo);
    EXPECT_EQ(std::string(View.page.text).find(starNameOf(to)), 0u);
}

// Lists that arrive while the page shows none (here: the page without a trade centre) get
// column widths of their own when they show.
TEST_F(TradeAdvisorShell, ListsThatArriveUnseenGetTheirOwnColumns) {
    openOnMap("2");
    chooseRadius("250"); // a search that the page does not wait for
    ASSERT_TRUE(advisorSearching());
    run("key space");
    View.tradeCentre = NoSystem;
    run("key b\ntick 1"); // the tick waits for the search; the page draws without lists
    ASSERT_FALSE(advisorSearching());
    ASSERT_EQ(copiedLines()[1], "No trade centre is set.");
    run("key space");
    View.tradeCentre = static_cast<int32_t>(Sol);
    run("key b\ntick 1");
    ASSERT_FALSE(advisorSearching()); // the lists that arrived serve
    TradeAdvice expected;
    adviseTrades(Sol, 25000, nullptr, &expected);
    const Hotspot* link = hotspotWithCode(static_cast<int32_t>(expected.cargo[0].to));
    ASSERT_NE(link, nullptr);
    // The destinations stand right of the column of commodities.
    EXPECT_GT(link->left, 28 + measurePlainText("Commodity"));
}

// A trade centre read from a save game may name no star: in a hand-made sector (whose names
// would be empty) and in a generated one (whose names would be made up).
TEST_F(TradeAdvisorShell, ATradeCentreThatNamesNoStar) {
    run("key 2\ntick 2");
    const SystemId elsewhere = 0x12A4171B;
    for (SystemId id : {makeSystemId(systemSectorX(Sol), systemSectorY(Sol), 63),
                        makeSystemId(systemSectorX(elsewhere), systemSectorY(elsewhere), 63)}) {
        View.tradeCentre = static_cast<int32_t>(id);
        run("key b");
        finishSearch();
        ASSERT_EQ(View.screen, TradeAdvisor);
        std::vector<std::string> lines = copiedLines();
        ASSERT_EQ(lines.size(), 2u);
        EXPECT_EQ(lines[0], "Trade advisor");
        EXPECT_EQ(lines[1], "The trade centre names no star: there is nothing to advise.");
        run("key space");
    }
}

// A new radius entered while a search runs: the search under way stops, and the new one is the
// one the page shows.
TEST_F(TradeAdvisorShell, ANewRadiusWhileASearchRuns) {
    openOnMap("2");
    chooseRadius("3000");
    ASSERT_TRUE(advisorSearching());
    chooseRadius("7.5");
    finishSearch();
    EXPECT_EQ(copiedLines()[1], "Within 7.50 light years (R changes the radius)");
}

// Back on the map while a long search runs, its progress stands in a box above the star's box,
// not over the map; Escape there stops the search and leaves the program running.
TEST_F(TradeAdvisorShell, TheProgressOnTheMapAndEscapeThere) {
    openOnMap("2");
    run("key space");
    std::vector<uint8_t> idle = memoryRecord().frame;
    run("key b"); // the page, with the lists it had
    ASSERT_FALSE(advisorSearching());
    chooseRadius("3000");
    ASSERT_TRUE(advisorSearching());
    run("key space"); // no tick: the headless driver would wait for the search
    ASSERT_EQ(View.screen, StarMap);
    const std::vector<uint8_t>& searching = memoryRecord().frame;
    ASSERT_EQ(searching.size(), idle.size());
    // Left of the toolbar (whose slide may differ), the rows that changed.
    size_t firstRow = 480, lastRow = 0;
    for (size_t i = 0; i < searching.size(); i++)
        if (i % 640 < 300 && searching[i] != idle[i])
            firstRow = std::min(firstRow, i / 640), lastRow = i / 640;
    ASSERT_LT(firstRow, 480u) << "no progress drawn";
    EXPECT_GT(firstRow, 300u) << "drawn over the map";
    EXPECT_LT(lastRow, 480u - 40) << "in the star's box";
    run("key escape");
    EXPECT_FALSE(advisorSearching());
    EXPECT_FALSE(memoryRecord().windowDestroyed);
}

} // namespace
