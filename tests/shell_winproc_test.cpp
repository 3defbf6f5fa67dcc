// The window procedure driven as a desktop drives it, on the in-memory platform: keys, clicks,
// drags, the wheel and ticks, and the screen and view each must reach.
#include "app/entry.h"
#include "app/pages.h"
#include "app/shell.h"
#include "app/starmap.h"
#include "base/viewstate.h"
#include "galaxy/sector.h"
#include "galaxy/tradepage.h"
#include "gfx/framebuffer.h"
#include "gfx/primitives.h"
#include "platform/i_memory.h"
#include "text/text.h"
#include "tools/shot/shot.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

namespace {

class ShellTest : public ::testing::Test {
  protected:
    void SetUp() override { ASSERT_TRUE(shotStart()); }
    void run(const std::string& script) {
        std::string error;
        ASSERT_TRUE(shotRunScript(script, &error)) << error;
    }
    static int32_t homeStar(uint32_t index) {
        return static_cast<int32_t>(makeSystemId(HomeSectorX, HomeSectorY, index));
    }
};

struct ViewCase {
    const char* script;
    ScreenMode screen;
    int32_t sectorX, sectorY, offsetX, offsetY, range;
};

TEST_F(ShellTest, StartPositionsAndTheTitleScreensKeys) {
    const ViewCase cases[] = {
        {"key 1", StarMap, 5911, 5412, 22, 78, 800},
        {"key 2", StarMap, 5912, 5412, 0, -32, 0},
        {"key 3", StarMap, 5909, 5406, -96, -96, 800},
        {"key x", StarMap, 5912, 5412, 0, -32, -1}, // any other key: the view of start-up
        {"key space", StarMap, 5912, 5412, 0, -32, -1},
        {"key 4", CommanderReport, 5912, 5412, 0, -32, -1}, // no save game: the empty report
        {"key 5", StartMenu, 5912, 5412, 0, -32, -1},       // no folder: nothing to list
        {"key h", HelpScreen, 5912, 5412, 0, -32, -1},
        {"key f1", HelpScreen, 5912, 5412, 0, -32, -1},
        {"key h\nkey escape", StartMenu, 5912, 5412, 0, -32, -1},
        {"key h\nkey h", StartMenu, 5912, 5412, 0, -32, -1},
        {"key escape", StarMap, 5912, 5412, 0, -32, -1}, // acts on key down
    };
    for (const ViewCase& c : cases) {
        ASSERT_TRUE(shotStart());
        run(c.script);
        EXPECT_EQ(View.screen, c.screen) << c.script;
        EXPECT_EQ(View.sectorX, c.sectorX) << c.script;
        EXPECT_EQ(View.sectorY, c.sectorY) << c.script;
        EXPECT_EQ(View.offsetX, c.offsetX) << c.script;
        EXPECT_EQ(View.offsetY, c.offsetY) << c.script;
        EXPECT_EQ(View.hyperspaceRange, c.range) << c.script;
    }
}

TEST_F(ShellTest, StartPositionsSetTheTradeCentre) {
    run("key 1");
    EXPECT_EQ(View.tradeCentre, static_cast<int32_t>(makeSystemId(5911, 5412, 1)));
    EXPECT_EQ(View.tradeCentrePos[0], 5911 * 128 - 11);
    EXPECT_EQ(View.tradeCentrePos[1], 5412 * 128 - 39);
    EXPECT_EQ(View.tradeCentrePos[2], -26);
    // Ross 154 sits exactly in the middle of the view, so it is the centred star.
    EXPECT_EQ(View.centredStar, View.tradeCentre);
}

TEST_F(ShellTest, KeysAreIgnoredForTheFirstTenthOfASecond) {
    memoryReset();
    ASSERT_TRUE(startUp());
    memoryPost(WindowMessage{MsgKeyUp, '1', 0, 0});
    int exitCode;
    dispatchPendingMessages(&exitCode);
    EXPECT_EQ(View.screen, StartMenu);
}

TEST_F(ShellTest, ScreensOpenAndCloseWithTheirKeys) {
    struct Case {
        const char* script;
        ScreenMode screen;
    } cases[] = {
        {"key 1\nkey d", TradeInfo},
        {"key 1\nkey d\nkey d", StarMap},
        {"key 1\nkey d\nkey space", StarMap},
        {"key 1\nkey d\nkey escape", StarMap},
        {"key 1\nkey p", PlanetInfo},
        {"key 1\nkey p\nkey p", StarMap},
        {"key 1\nkey p\nkey d", TradeInfo},
        {"key 1\nkey i", DatabaseInfo},
        {"key 1\nkey i\nkey i", StarMap},
        {"key 1\nkey q", CommanderReport},
        {"key 1\nkey q\nkey q", StarMap},
        {"key 1\nkey q\nkey p", OrbitView},
        {"key 1\nkey q\nkey p\nkey p", CommanderReport},
        {"key 1\nkey m", GalaxyOverview},
        {"key 1\nkey m\nkey m", StarMap},
        {"key 1\nkey d\nkey h", HelpScreen},
        {"key 1\nkey d\nkey h\nkey escape", TradeInfo},
        {"key 1\nkey m\nkey h\nkey escape", StarMap},
        {"key 1\nkey d\nkey h\nkey space", TradeInfo},
        {"key 1\nkey l", StarMap}, // no save-game folder
        {"key 1\nkey p\nkey r", OrbitView},
        // Space leaves the pages; elsewhere it only sets the arrow.
        {"key 1\nkey q\nkey space", StarMap},
        {"key 1\nkey p\nkey space", StarMap},
        {"key 1\nkey i\nkey space", StarMap},
        {"key 1\nkey m\nkey space", GalaxyOverview},
        {"key 1\nkey q\nkey p\nkey space", OrbitView},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(shotStart());
        run(c.script);
        EXPECT_EQ(View.screen, c.screen) << c.script;
    }
}

TEST_F(ShellTest, PagesNeedACentredStar) {
    // Far out in empty space no star is within reach of the middle; D and P do nothing.
    run("key x");
    View.sectorX = View.sectorY = 100;
    run("tick 1\nkey d\nkey p");
    EXPECT_EQ(View.centredStar, NoSystem);
    EXPECT_EQ(View.screen, StarMap);
}

TEST_F(ShellTest, EscapeOnTheMapEndsTheProgram) {
    run("key 1\nkey escape");
    EXPECT_FALSE(shotRunning());
    EXPECT_TRUE(memoryRecord().windowDestroyed);
}

// Escape held on a page goes back to the map; its auto-repeats never end the program there, a
// new press does.
TEST_F(ShellTest, HeldEscapeOnAPageOnlyGoesBackToTheMap) {
    run("key 1\nkey d\ndown escape\nrepeat escape 30\nup escape");
    EXPECT_TRUE(shotRunning());
    EXPECT_EQ(View.screen, StarMap);
    run("repeat escape 1");
    EXPECT_TRUE(shotRunning());
    run("down escape");
    EXPECT_FALSE(shotRunning());
}

TEST_F(ShellTest, ZoomingTheMap) {
    struct Case {
        const char* script;
        int32_t distance;
    } cases[] = {
        {"key kp_plus", 290},         {"key kp_minus", 310},
        {"key plus\nkey minus", 300}, // the main keyboard's keys do not zoom
        {"wheel 120", 320},           {"wheel -120", 280},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(shotStart());
        run(std::string("key 1\n") + c.script);
        EXPECT_EQ(View.mapDistance, c.distance) << c.script;
    }
    ASSERT_TRUE(shotStart());
    run("key 1");
    View.mapDistance = 130;
    run("wheel -120");
    EXPECT_EQ(View.mapDistance, 130);
    View.mapDistance = 100;
    run("key kp_plus");
    EXPECT_EQ(View.mapDistance, 100);
}

TEST_F(ShellTest, HeldArrowsScrollEveryTick) {
    run("key 2\ndown right\ntick 1\nup right");
    EXPECT_EQ(View.offsetX, -6); // 300 / 50 a tick
    ASSERT_TRUE(shotStart());
    run("key 2\nhold shift\ndown right\ntick 3\nup right\nrelease shift");
    EXPECT_EQ(View.sectorX, 5912 + 3); // a sector a tick
    EXPECT_EQ(View.offsetX, 0);
    ASSERT_TRUE(shotStart());
    run("key 2\ndown left\ndown right\ntick 3\nup left\nup right");
    EXPECT_EQ(View.offsetX, 0); // opposite arrows cancel
    // Scrolling past the sector's edge carries into the next sector.
    ASSERT_TRUE(shotStart());
    run("key 2\ndown up\ntick 20\nup up");
    EXPECT_EQ(View.sectorY, 5413);
    EXPECT_EQ(View.offsetY, -32 - 120 + 256);
}

TEST_F(ShellTest, ToggleKeys) {
    run("key 1\nkey g\nkey s\nkey n\nkey t");
    EXPECT_EQ(View.showGrid, 0);
    EXPECT_EQ(View.showStalks, 0);
    EXPECT_EQ(View.showNames, 0);
    EXPECT_EQ(View.showTradeRoutes, 0);
    run("key g\nkey s\nkey n\nkey t");
    EXPECT_EQ(View.showGrid + View.showStalks + View.showNames + View.showTradeRoutes, 4);
    run("key q\nkey p\nkey s");
    EXPECT_EQ(View.showAllShips, 0);
}

TEST_F(ShellTest, TheGalaxyVariantRebuildsTheOpenPage) {
    run("key 1\nkey d");
    std::string before = View.page.text;
    run("key v");
    EXPECT_EQ(galaxyVariant, 0);
    EXPECT_EQ(View.screen, TradeInfo);
    EXPECT_FALSE(std::string(View.page.text).empty());
    run("key v");
    EXPECT_EQ(galaxyVariant, 1);
    EXPECT_EQ(std::string(View.page.text), before);
}

// V on the help page changes the page it goes back to: Abeio's prices differ between the
// variants, and the page shown after the help is the new variant's, as after V on the page.
TEST_F(ShellTest, TheGalaxyVariantChangedOnTheHelpPageRebuildsThePageUnderIt) {
    for (const char* step : {"key v", "key h\nkey v\nkey escape", "key h\nkey v\nkey h"}) {
        SCOPED_TRACE(step);
        ASSERT_TRUE(shotStart());
        run("key 1\ntick 20\nkey f\ntext Abeio\nkey enter\ntick 600\nkey d");
        ASSERT_EQ(View.screen, TradeInfo);
        std::string before = View.page.text;
        run(step);
        EXPECT_EQ(View.screen, TradeInfo);
        EXPECT_EQ(galaxyVariant, 0);
        EXPECT_NE(std::string(View.page.text), before);
        static PageText expected;
        TradeCentre centre = {View.tradeCentre, View.tradeCentrePos[0], View.tradeCentrePos[1],
                              View.tradeCentrePos[2]};
        tradeScreenText(static_cast<SystemId>(View.centredStar), centre, expected);
        EXPECT_EQ(std::string(View.page.text), expected.text);
    }
}

TEST_F(ShellTest, TradeCentreKeys) {
    // Start at Ross 154, move away, then C brings the view back to the trade centre.
    run("key 1\ndown right\ntick 40\nup right");
    ASSERT_NE(View.sectorX, 5911);
    run("key c");
    EXPECT_EQ(View.sectorX, 5911);
    EXPECT_EQ(View.sectorY, 5412);
    EXPECT_EQ(View.offsetX, 22);
    EXPECT_EQ(View.offsetY, 78);
}

TEST_F(ShellTest, CtrlCMakesTheCentredStarTheTradeCentre) {
    run("key 3"); // Dunvar, trade centre Dunvar
    run("key c"); // no change: already there
    View.sectorX = HomeSectorX;
    View.sectorY = HomeSectorY;
    View.offsetX = 0;
    View.offsetY = -32;
    run("tick 1"); // a frame with Sol in the middle
    ASSERT_EQ(View.centredStar, homeStar(0));
    run("hold ctrl\nkey c\nrelease ctrl");
    EXPECT_EQ(View.tradeCentre, homeStar(0));
    EXPECT_EQ(View.tradeCentrePos[0], HomeSectorX * 128);
    EXPECT_EQ(View.tradeCentrePos[1], HomeSectorY * 128 + 16);
    EXPECT_EQ(View.tradeCentrePos[2], -54);
}

TEST_F(ShellTest, TextPagesScroll) {
    run("key 1\nkey d");
    int32_t ps = PlainFont.size >> 6;
    struct Case {
        const char* script;
        int32_t scroll;
    } cases[] = {
        {"key down", -(((ps) + 2) >> 1)}, {"key up", 0}, // never above the top
        {"key pagedown", -(480 - ps)},    {"key home", 0}, {"wheel -120", -ps}, {"wheel 120", 0},
    };
    for (const Case& c : cases) {
        run(c.script);
        EXPECT_EQ(View.pageScrollY, c.scroll) << c.script;
    }
    run("down down\nrepeat down 3\nup down"); // a held key repeats
    EXPECT_EQ(View.pageScrollY, -4 * ((ps + 2) >> 1));
}

TEST_F(ShellTest, RightDragMovesTheMapBySectorWidths) {
    run("key 2");
    // At distance 300 a sector is 218 pixels wide. The drag comes in steps of 8 pixels, each
    // moving the offset by 8 x 256 / 218 = 9 (truncated): 27 steps and a last one of 2 pixels
    // make 245, one sector and -11.
    run("drag 320 240 538 240");
    EXPECT_EQ(View.sectorX, 5912 - 1);
    EXPECT_EQ(View.offsetX, -11);
    EXPECT_EQ(View.offsetY, -32);
    // With Shift a drag moves a sector a pixel.
    ASSERT_TRUE(shotStart());
    run("key 2\nhold shift\ndrag 300 200 304 197\nrelease shift");
    EXPECT_EQ(View.sectorX, 5912 - 4);
    EXPECT_EQ(View.sectorY, 5412 - 3);
}

// Moves that queue up while the program is busy each carry their own position; the pointer
// itself may already be at the end of the drag. The map follows the messages.
TEST_F(ShellTest, ADragFollowsTheMessagesNotThePointer) {
    run("key 2");
    memorySetCursorPosition(538, 240); // where the drag will end
    memoryPost(WindowMessage{MsgRightDown, 0, 320, 240});
    for (int32_t x = 328; x <= 536; x += 8) memoryPost(WindowMessage{MsgMouseMove, 0, x, 240});
    memoryPost(WindowMessage{MsgMouseMove, 0, 538, 240});
    memoryPost(WindowMessage{MsgRightUp, 0, 538, 240});
    int exitCode;
    dispatchPendingMessages(&exitCode);
    // The same as the drag made step by step with the pointer following.
    EXPECT_EQ(View.sectorX, 5912 - 1);
    EXPECT_EQ(View.offsetX, -11);
}

TEST_F(ShellTest, TheTitleScreenIgnoresRightDrags) {
    run("drag 100 100 300 300");
    EXPECT_EQ(View.screen, StartMenu);
    EXPECT_FALSE(memoryRecord().captured);
}

TEST_F(ShellTest, ClickingAStarsLabelOpensItsTradePage) {
    run("key 1");
    // Find Ross 154's label among the hotspots of the last frame.
    int32_t ross = static_cast<int32_t>(makeSystemId(5911, 5412, 1));
    const Hotspot* label = nullptr;
    for (int32_t i = 0; i < HotspotCount; i++)
        if (Hotspots[i].code == ross) label = &Hotspots[i];
    ASSERT_NE(label, nullptr);
    run("click " + std::to_string(label->left + 1) + " " + std::to_string(label->top + 1));
    EXPECT_EQ(View.screen, TradeInfo);
    EXPECT_EQ(std::string(View.page.text).rfind("Ross 154\r", 0), 0u);
}

TEST_F(ShellTest, TheSectorLabelStartsASectorEntry) {
    run("key x");
    View.sectorX = View.sectorY = 100;
    run("tick 1");
    ASSERT_EQ(View.centredStar, NoSystem);
    ASSERT_EQ(hitTest(3, 460), -2);
    run("click 3 460\ntext -3 12\nkey enter");
    EXPECT_FALSE(Entry.active);
    EXPECT_EQ(View.sectorX, 5909);
    EXPECT_EQ(View.sectorY, 5424);
    EXPECT_EQ(View.offsetX, 0);
    EXPECT_EQ(View.offsetY, 0);
}

TEST_F(ShellTest, ToolbarButtonsActAsTheirKeys) {
    run("key 1");
    // The buttons are the first hotspots: in slot order stalks, grid, routes, names, overview,
    // trade page, planets, where the screen offers them.
    const char expected[] = "SGTNMDP";
    for (int32_t k = 0; k < 7; k++) EXPECT_EQ(Hotspots[k].code, expected[k]) << k;
    const Hotspot grid = Hotspots[1];
    run("click " + std::to_string(grid.left + 5) + " " + std::to_string(grid.top + 5));
    EXPECT_EQ(View.showGrid, 0);
    // On a page only the trade, planet and overview buttons are offered.
    run("key d");
    EXPECT_EQ(Hotspots[0].code, 'M');
    EXPECT_EQ(Hotspots[1].code, 'D');
    EXPECT_EQ(Hotspots[2].code, 'P');
    // The help page offers none.
    run("key h");
    for (int32_t i = 0; i < HotspotCount; i++) EXPECT_GT(Hotspots[i].code, 127);
}

// Entries and clicks: an entry ends with the star map it belongs to (a star's label or a button
// that leaves the map ends it as Escape would, so the next keys act on the new screen); "V"
// rebuilds the open page for its own star; any key on the title screen gives the whole view of
// start-up. Lines of the scripts beyond the input language: "press label" clicks the label of a
// star other than the centred one, "press button K" the toolbar button of key K, "new sector"
// does what a click on the sector label does, "scramble" changes the view as a visit to the map
// would have (the title screen can be reached again only through its help page).
TEST_F(ShellTest, EntriesEndWithTheMapAndPagesKeepTheirStar) {
    enum Check { Nothing, PageOfLabel, InitialView };
    struct Case {
        const char* script;
        ScreenMode screen;
        bool entryActive;
        uint8_t variant;
        Check check;
    } cases[] = {
        {"key 1\nkey f\ntext ro\npress label", TradeInfo, false, 1, PageOfLabel},
        {"key 1\nkey f\ntext ro\npress label\nkey escape", StarMap, false, 1, Nothing},
        {"key 1\nkey r\npress label\nkey q", CommanderReport, false, 1, Nothing},
        {"key 1\ntick 20\nkey r\npress button M", GalaxyOverview, false, 1, Nothing},
        {"key 1\ntick 20\nnew sector\npress button D\nkey escape", StarMap, false, 1, Nothing},
        {"key 1\ntick 20\nkey f\npress button G", StarMap, true, 1, Nothing}, // still the map
        {"key 1\npress label\nkey v", TradeInfo, false, 0, PageOfLabel},
        {"key 1\npress label\nkey v\nkey v", TradeInfo, false, 1, PageOfLabel},
        {"key h\nkey v\nkey escape\nscramble\nkey x", StarMap, false, 1, InitialView},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        ASSERT_TRUE(shotStart());
        int32_t label = NoSystem;
        auto click = [&](bool (*wanted)(int32_t code)) {
            for (int32_t i = 0; i < HotspotCount; i++)
                if (wanted(Hotspots[i].code)) {
                    label = Hotspots[i].code;
                    return run("click " + std::to_string(Hotspots[i].left + 1) + " " +
                               std::to_string(Hotspots[i].top + 1));
                }
            FAIL() << "nothing to click";
        };
        static char button;
        std::istringstream lines(c.script);
        for (std::string line; std::getline(lines, line);) {
            if (line == "press label") {
                click([](int32_t code) {
                    return static_cast<uint32_t>(code) >= 128 && code != -2 &&
                           code != View.centredStar;
                });
            } else if (line.rfind("press button ", 0) == 0) {
                button = line.back();
                click([](int32_t code) { return code == button; });
            } else if (line == "new sector") {
                startEntry(EntryNewSector);
            } else if (line == "scramble") {
                View.sectorX = View.sectorY = 100;
                View.offsetX = View.offsetY = 50;
                View.mapDistance = 900;
                View.tradeCentre = homeStar(1);
                View.tradeCentrePos[0] = View.tradeCentrePos[1] = View.tradeCentrePos[2] = 7;
                View.hyperspaceRange = 1234;
                View.centredStar = NoSystem;
                View.overviewScale = 9;
                View.overviewCentreX = View.overviewCentreY = 1;
                View.showStalks = View.showGrid = View.showNames = View.showTradeRoutes = 0;
                View.showAllShips = 0;
            } else {
                run(line);
            }
        }
        EXPECT_EQ(View.screen, c.screen);
        EXPECT_EQ(Entry.active != 0, c.entryActive);
        EXPECT_EQ(galaxyVariant, c.variant);
        if (c.check == PageOfLabel) {
            static PageText expected;
            TradeCentre centre = {View.tradeCentre, View.tradeCentrePos[0], View.tradeCentrePos[1],
                                  View.tradeCentrePos[2]};
            tradeScreenText(static_cast<SystemId>(label), centre, expected);
            EXPECT_EQ(std::string(View.page.text), expected.text);
        } else if (c.check == InitialView) {
            EXPECT_EQ(View.sectorX, HomeSectorX);
            EXPECT_EQ(View.sectorY, HomeSectorY);
            EXPECT_EQ(View.offsetX, 0);
            EXPECT_EQ(View.offsetY, -32);
            EXPECT_EQ(View.mapDistance, 300);
            EXPECT_EQ(View.tradeCentre, homeStar(0));
            EXPECT_EQ(View.tradeCentrePos[0], HomeSectorX * 128);
            EXPECT_EQ(View.tradeCentrePos[1], HomeSectorY * 128 + 16);
            EXPECT_EQ(View.tradeCentrePos[2], -54);
            EXPECT_EQ(View.hyperspaceRange, -1);
            EXPECT_EQ(View.centredStar, homeStar(0)); // Sol, in the middle of the first frame
            EXPECT_EQ(View.overviewScale, 1);
            EXPECT_EQ(View.overviewCentreX, HomeSectorX);
            EXPECT_EQ(View.overviewCentreY, HomeSectorY);
            EXPECT_EQ(View.showStalks + View.showGrid + View.showNames + View.showTradeRoutes +
                          View.showAllShips,
                      5);
        }
    }
    galaxyVariant = 1;
}

TEST_F(ShellTest, StatusLineTexts) {
    static PageText text;
    run("key 1");
    startEntry(EntryRange);
    entryPromptText(text);
    std::string prompt = text.text;
    EXPECT_EQ(prompt.substr(0, prompt.find('8')), "Sector: -1,0\rEnter current hyperspace range: ");
    EXPECT_EQ(std::string(Entry.text), "8.00");
    entryCharacter(27);
    startEntry(EntryFind);
    entryPromptText(text);
    EXPECT_EQ(std::string(text.text).rfind("Sector: -1,0\rFind: ", 0), 0u);
}

} // namespace
