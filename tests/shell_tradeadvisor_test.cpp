// The trade advisor in the shell, through the headless program: B on the map and on a trade
// page, the radius entry, a click on a destination, the copy, the rings and their key, a long
// search stopped with Escape, and a new search after the variant changed.
#include "app/entry.h"
#include "app/features.h"
#include "base/viewstate.h"
#include "galaxy/economy.h"
#include "galaxy/tradeadvisor.h"
#include "gfx/primitives.h"
#include "platform/i_memory.h"
#include "support/galaxy_support.h"
#include "tools/shot/shot.h"

#include <gtest/gtest.h>

#include <chrono>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

const SystemId Sol = 0x02A49718;

class TradeAdvisorShell : public ::testing::Test {
  protected:
    void SetUp() override { ASSERT_TRUE(shotStart()); }
    void TearDown() override { resetAdvisor(); }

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

} // namespace
