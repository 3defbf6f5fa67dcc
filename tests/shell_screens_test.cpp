// Frame composition: the title screen's menu, the ruled page, the star map's status line and
// information box, the toolbar's buttons, the planet tree's spacing, the save-game columns and
// the orbit view's tool tip.
#include "app/config.h"
#include "app/content.h"
#include "app/entry.h"
#include "app/featurebar.h"
#include "app/pages.h"
#include "app/screens.h"
#include "app/shell.h"
#include "app/starmap.h"
#include "base/settings.h"
#include "base/viewstate.h"
#include "commander/savegame.h"
#include "galaxy/economy.h"
#include "galaxy/planetpage.h"
#include "galaxy/sector.h"
#include "galaxy/tradepage.h"
#include "gfx/framebuffer.h"
#include "gfx/primitives.h"
#include "platform/i_memory.h"
#include "support/frame_fixture.h"
#include "support/savefile_writer.h"
#include "text/text.h"
#include "tools/shot/shot.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

namespace {

class ScreensTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(shotStart());
        // The orbit view's angles and depth as the process starts (other tests turn them).
        View3D = ViewTransform{-90, 180, 90, {0, 0, 0}, 2000.0};
    }
    void TearDown() override { SaveGameDirectory[0] = 0; }
    void run(const std::string& script) {
        std::string error;
        ASSERT_TRUE(shotRunScript(script, &error)) << error;
    }
    static uint8_t at(int x, int y) {
        const MemoryRecord& r = memoryRecord();
        return r.frame[static_cast<size_t>(y) * r.frameWidth + x];
    }
    static const Hotspot* hotspotWithCode(int32_t code) {
        for (int32_t i = 0; i < HotspotCount; i++)
            if (Hotspots[i].code == code) return &Hotspots[i];
        return nullptr;
    }
};

// ---- The title screen ---------------------------------------------------------------------------

TEST_F(ScreensTest, TheStartMenu) {
    // TextFont size 18 in a 640 x 480 frame: the menu's top is (480 - 126) / 2 = 177, and the
    // buttons sit left of the widest option.
    const int32_t ts = 18, top = 177;
    int32_t t = measureText("1. Ross 154 System (Recommended Start Position)");
    int32_t bx = (640 - t) / 2 - ts - 4;
    if (bx < 22) bx = 22;
    for (int32_t k = 1; k <= 5; k++) {
        const Hotspot* button = hotspotWithCode('0' + k);
        if (k > 3) {
            // Without a save-game folder the last two options cannot be clicked; their frames are
            // drawn in 6.
            EXPECT_EQ(button, nullptr) << k;
            EXPECT_EQ(at(bx, top + k * ts + 3), 6) << k;
            continue;
        }
        ASSERT_NE(button, nullptr) << k;
        EXPECT_EQ(button->left, bx);
        EXPECT_EQ(button->top, top + k * ts + 3);
        EXPECT_EQ(button->right - button->left, ts - 2);
        EXPECT_EQ(button->bottom - button->top, ts - 2);
        EXPECT_EQ(at(bx, top + k * ts + 3), 15) << k;
    }
    // The title screen has no toolbar: the menu's buttons are all its hotspots.
    EXPECT_EQ(HotspotCount, 3);
    // With a folder the last two options are offered like the others.
    TempFolder folder;
    std::snprintf(SaveGameDirectory, sizeof SaveGameDirectory, "%s", folder.path.c_str());
    run("tick 1");
    for (int32_t k = 4; k <= 5; k++) {
        ASSERT_NE(hotspotWithCode('0' + k), nullptr) << k;
        EXPECT_EQ(at(bx, top + k * ts + 3), 15) << k;
    }
    // A click on a button acts as its key.
    const Hotspot* two = hotspotWithCode('2');
    run("click " + std::to_string(two->left + 3) + " " + std::to_string(two->top + 3));
    EXPECT_EQ(View.screen, StarMap);
    EXPECT_EQ(View.hyperspaceRange, 0);
}

// ---- The ruled page -----------------------------------------------------------------------------

TEST_F(ScreensTest, TheRuledPageScrollsAtHalfSpeed) {
    // Column 615 lies between the vertical rules. The survey page without a database holds a
    // two-line notice at its top; the help pages' long lines would cross the column.
    run("key 1\nkey i");
    ASSERT_EQ(View.screen, DatabaseInfo);
    struct Case {
        int32_t scroll, first; // the first rule pair's row
    } cases[] = {{0, 32}, {-10, 27}, {-46, 9}, {-47, 32}, {-48, 32}, {-60, 26}};
    for (const Case& c : cases) {
        View.pageScrollY = c.scroll;
        run("tick 1");
        // Checked twelve rules down, below the notice.
        int32_t y = c.first + 12 * 24;
        EXPECT_EQ(at(615, y), 179) << c.scroll;
        EXPECT_EQ(at(615, y + 1), 180) << c.scroll;
        EXPECT_EQ(at(615, y + 2), 178) << c.scroll;
        EXPECT_EQ(at(615, y + 3), 176) << c.scroll;
        EXPECT_EQ(at(615, y - 1), 176) << c.scroll;
    }
    // The frame; the vertical rules every 24 pixels from 36 (below the notice); and the
    // report's extra rule that this page has not.
    EXPECT_EQ(at(300, 8), 192);
    EXPECT_EQ(at(300, 7), 184);
    EXPECT_EQ(at(36, 400), 180);
    EXPECT_EQ(at(60, 400), 180);
    EXPECT_EQ(at(612, 400), 180);
    EXPECT_NE(at(48, 400), 180);
    EXPECT_EQ(at(300, 480 - 51), 176);
    run("key escape\nkey q");
    ASSERT_EQ(View.screen, CommanderReport);
    EXPECT_EQ(at(300, 480 - 51), 180);
    // The orbit view's vertical rules move with the sideways scroll.
    run("key p");
    ASSERT_EQ(View.screen, OrbitView);
    View.pageScrollX = -10;
    run("tick 1");
    // ((-10 >> 1) mod 24) + 20 = 15, then every 24 pixels.
    EXPECT_EQ(at(39, 420), 180);
    EXPECT_EQ(at(63, 420), 180);
    EXPECT_NE(at(36, 420), 180);
}

// ---- The star map's status line -----------------------------------------------------------------

std::string summaryOf(SystemId id) {
    const char* s = summaryText(economyRow(id).summaryText);
    return s ? s : "";
}

TEST_F(ScreensTest, TheCentredStarsInformation) {
    // Barnard's Star seen from Sol, with the range of start position 2 (0).
    run("key 2\nkey f\ntext barnard\nhold ctrl\nkey enter\nrelease ctrl\ntick 2");
    SystemId id = static_cast<SystemId>(View.centredStar);
    ASSERT_EQ(View.centredStar, static_cast<int32_t>(makeSystemId(5911, 5412, 0)));
    loadCurrentSectorList(5911, 5412);
    const StarRecord star = CurrentSectorList[0];
    ASSERT_EQ(star.multiplicity & 7, 0);
    std::string kind = StarTypeNames[star.type & 15];
    std::string summary = summaryOf(id);
    static PageText text;
    struct Case {
        uint8_t variant;
        int32_t range;
        std::string expected;
    } cases[] = {
        {1, 0,
         "Sector: -1,0\rBarnard's Star - Dist. from Sol: 5.86 light years (Out of range)\r" + kind +
             (summary.empty() ? "" : ": " + summary)},
        {1, 586,
         "Sector: -1,0\rBarnard's Star - Dist. from Sol: 5.86 light years\r" + kind +
             (summary.empty() ? "" : ": " + summary)},
        {1, -1,
         "Sector: -1,0\rBarnard's Star - Dist. from Sol: 5.86 light years\r" + kind +
             (summary.empty() ? "" : ": " + summary)},
        {0, 585,
         "Sector: -1,0\rBarnard's Star\r" + kind + (summary.empty() ? "" : "\r" + summary) +
             "\rDist. 5.86 light years (Out of range)"},
    };
    for (const Case& c : cases) {
        galaxyVariant = c.variant;
        View.hyperspaceRange = c.range;
        starInformationText(star, id, text);
        EXPECT_EQ(std::string(text.text), c.expected);
    }
    galaxyVariant = 1;
    // The trade centre itself: no distance.
    View.sectorX = HomeSectorX;
    loadCurrentSectorList(HomeSectorX, HomeSectorY);
    SystemId sol = makeSystemId(HomeSectorX, HomeSectorY, 0);
    starInformationText(CurrentSectorList[0], sol, text);
    EXPECT_EQ(std::string(text.text).find("Dist."), std::string::npos);
    EXPECT_EQ(std::string(text.text).rfind("Sector: 0,0\rSol\r", 0), 0u);
}

TEST_F(ScreensTest, MultipleStarsNameTheirPrimary) {
    // The first generated star near home with companions.
    static PageText text;
    const char* prefixes[] = {"Binary", "Ternary", "Quaternary", "Quintuple", "Sextuple"};
    bool found = false;
    for (uint32_t x = HomeSectorX + 3; x < HomeSectorX + 40 && !found; x++) {
        int32_t n = sectorStarCount(x, HomeSectorY, 0);
        if (n <= 0) continue;
        fillSectorStarList(x, HomeSectorY, n);
        for (int32_t i = 0; i < n && !found; i++) {
            int32_t m = CurrentSectorList[i].multiplicity & 7;
            if (m < 1 || m > 5) continue;
            found = true;
            View.sectorX = static_cast<int32_t>(x);
            starInformationText(CurrentSectorList[i], makeSystemId(x, HomeSectorY, i), text);
            std::string expected = std::string("\r") + prefixes[m - 1] + " system. Primary: " +
                                   StarTypeNames[CurrentSectorList[i].type & 15];
            EXPECT_NE(std::string(text.text).find(expected), std::string::npos) << text.text;
        }
    }
    EXPECT_TRUE(found);
}

TEST_F(ScreensTest, TheLineBetweenTheCentredStarAndTheTradeCentre) {
    // Sol is the trade centre; at Barnard's Star a dashed line in 126 joins the two stars.
    run("key 2\nkey f\ntext barnard\nhold ctrl\nkey enter\nrelease ctrl\ntick 2");
    ASSERT_NE(centredStarScreen.x, -1);
    ASSERT_NE(tradeCentreScreen.x, -1);
    std::vector<uint8_t> with = memoryRecord().frame;
    ASSERT_TRUE(useFrame(640, 480));
    drawPatternLine(centredStarScreen.x, centredStarScreen.y, tradeCentreScreen.x,
                    tradeCentreScreen.y, 0x9999, 126);
    std::vector<uint8_t> line = framePixels();
    int32_t dashes = 0;
    for (size_t i = 0; i < line.size(); i++) {
        if (line[i] != 126) continue;
        dashes++;
        EXPECT_EQ(with[i], 126) << "pixel " << i % 640 << "," << i / 640;
    }
    EXPECT_GT(dashes, 10);
    // No line while the centred star is the trade centre.
    run("hold ctrl\nkey c\nrelease ctrl\ntick 1");
    ASSERT_EQ(View.tradeCentre, View.centredStar);
    int32_t kept = 0;
    for (size_t i = 0; i < line.size(); i++)
        if (line[i] == 126 && memoryRecord().frame[i] == 126) kept++;
    EXPECT_LT(kept, dashes);
}

TEST_F(ScreensTest, TheInformationBoxDarkensTheMapUnderIt) {
    run("key 1\ntick 20");
    ASSERT_NE(View.centredStar, NoSystem);
    std::vector<uint8_t> frame = memoryRecord().frame;
    // The box's frames: 184 outside, 192 inside, above the tinted rows.
    const int32_t w = 640, h = 480, ps = 12;
    static PageText text;
    loadCurrentSectorList(5911, 5412);
    starInformationText(CurrentSectorList[1], static_cast<SystemId>(View.centredStar), text);
    int32_t bh = (countPlainTextLines(w - 344, text.text) + 1) * ps;
    EXPECT_EQ(frame[static_cast<size_t>(h - bh - 4) * w + 100], 184);
    EXPECT_EQ(frame[static_cast<size_t>(h - bh - 3) * w + 100], 192);
    EXPECT_EQ(frame[static_cast<size_t>(h - 10) * w + 0], 184);
    EXPECT_EQ(frame[static_cast<size_t>(h - 10) * w + 1], 192);
    // Inside, the map shows through on the ramp, 176 + (its brightness >> 3), under the letters
    // (the bitmap font's are drawn in 15 with a shadow in 0).
    drawStarMap();
    int32_t tinted = 0, letters = 0;
    for (int32_t y = h - bh - 2; y <= h - 3; y++)
        for (int32_t x = 2; x <= w - 339; x++) {
            uint8_t map = Frame.pixels[y * Frame.pitch + x];
            uint8_t shown = frame[static_cast<size_t>(y) * w + x];
            if (shown == 176 + (LuminanceTable[map] >> 3)) {
                tinted += shown != map;
            } else {
                EXPECT_TRUE(shown == 15 || shown == 0) << x << "," << y << ": " << int(shown);
                letters++;
            }
        }
    EXPECT_GT(tinted, 1000);
    EXPECT_GT(letters, 0);
}

TEST_F(ScreensTest, NarrowWindowsHaveNoInformationBox) {
    // The box needs a width above 336 + 8 x 12 = 432.
    struct Case {
        int32_t width;
        bool box;
    } cases[] = {{432, false}, {433, true}, {640, true}};
    for (const Case& c : cases) {
        run("key 1\nresize " + std::to_string(c.width) + " 480\ntick 1");
        ASSERT_NE(View.centredStar, NoSystem);
        const MemoryRecord& r = memoryRecord();
        bool framed = r.frame[static_cast<size_t>(479 - 10) * r.frameWidth] == 184;
        EXPECT_EQ(framed, c.box) << c.width;
    }
}

TEST_F(ScreensTest, TheSectorLabelWhenNoStarIsCentred) {
    run("key x");
    View.sectorX = HomeSectorX - 3;
    View.sectorY = HomeSectorY + 3000; // beyond the galaxy's edge
    run("tick 1");
    ASSERT_EQ(View.centredStar, NoSystem);
    const Hotspot* label = hotspotWithCode(-2);
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->left, 2);
    EXPECT_EQ(label->top, 480 - 18 - 9);
    EXPECT_EQ(label->right - label->left, measureText("Sector: -3,3000"));
    EXPECT_EQ(label->bottom - label->top, 18);
}

TEST_F(ScreensTest, TheEntryPromptsAndTheFlightsMessages) {
    static PageText line;
    run("key 2");
    struct Case {
        EntryKind kind;
        const char* prompt;
    } cases[] = {
        {EntryFind, "Sector: 0,0\rFind: So"},
        {EntryNewSector, "Sector: 0,0\rNew Sector: So"},
        {EntryRange, "Sector: 0,0\rEnter current hyperspace range: 0.00so"},
    };
    for (const Case& c : cases) {
        View.hyperspaceRange = 0;
        startEntry(c.kind);
        entryCharacter('s');
        entryCharacter('o');
        entryPromptText(line);
        std::string shown = line.text;
        // The cursor blinks: "_" while bit 7 of the clock is set.
        std::string expected = std::string(c.prompt) + ((platformMilliseconds() & 0x80) ? "_" : "");
        EXPECT_EQ(shown, expected);
        entryCharacter(27);
    }
    // While the entry is open the status line is a black band with the prompt.
    run("key f\ntick 1");
    for (int x = 0; x < 300; x += 13) EXPECT_EQ(at(x, 478), 0) << x; // left of the toolbar
    EXPECT_EQ(at(300, 460), 0);
    run("key escape");
}

// ---- The toolbar --------------------------------------------------------------------------------

class ToolbarTest : public ::testing::Test {
  protected:
    void SetUp() override {
        resetFontSettings();
        resetViewState();
        ASSERT_TRUE(useFrame(640, 480, 176));
        useDefaultPalette();
        clearHotspots();
    }
};

TEST_F(ToolbarTest, SlotsHotspotsAndLitIcons) {
    // Icons in slot order: stalks, grid, trade routes, names, overview, trade page, planets.
    const int32_t slotIcon[7] = {2, 3, 4, 5, 6, 0, 1};
    struct Case {
        const char* what;
        ScreenMode screen;
        bool centred;
        uint8_t* toggle;       // turned off for the case, or null
        const char* lit;       // icons drawn lit, by their keys
        const char* clickable; // buttons, in slot order
    } cases[] = {
        {"map", StarMap, true, nullptr, "SGTNDP", "SGTNMDP"},
        {"map, nothing centred", StarMap, false, nullptr, "SGTN", "SGTNMDP"},
        {"map, no grid", StarMap, true, &View.showGrid, "STNDP", "SGTNMDP"},
        {"map, no stalks", StarMap, true, &View.showStalks, "GTNDP", "SGTNMDP"},
        {"map, no routes", StarMap, true, &View.showTradeRoutes, "SGNDP", "SGTNMDP"},
        {"map, no names", StarMap, true, &View.showNames, "SGTDP", "SGTNMDP"},
        {"overview", GalaxyOverview, false, nullptr, "NM", "NM"},
        {"overview, no names", GalaxyOverview, false, &View.showNames, "M", "NM"},
        {"trade page", TradeInfo, true, nullptr, "DP", "MDP"},
        {"planets", PlanetInfo, true, nullptr, "DP", "MDP"},
        {"database", DatabaseInfo, false, nullptr, "", "MDP"},
        {"report", CommanderReport, true, nullptr, "NDP", "M"},
        {"orbit view", OrbitView, false, nullptr, "N", "M"},
        {"save games", SaveGameList, false, nullptr, "N", "M"},
        {"help", HelpScreen, true, nullptr, "", ""},
    };
    for (const Case& c : cases) {
        resetViewState();
        View.screen = c.screen;
        View.centredStar = c.centred ? static_cast<int32_t>(makeSystemId(5911, 5412, 1)) : -1;
        View.toolbarSlide = c.centred ? 95 : 0;
        if (c.toggle) *c.toggle = 0;
        ASSERT_TRUE(useFrame(640, 480, 176));
        clearHotspots();
        drawToolbar();
        std::vector<uint8_t> drawn = framePixels();
        // The same icons blitted one by one, lit with shift 3 and dimmed with shift 4.
        ASSERT_TRUE(useFrame(640, 480, 176));
        int32_t left = 640 - 240 - View.toolbarSlide;
        for (int32_t k = 0; k < 7; k++) {
            int32_t icon = slotIcon[k];
            bool lit = std::string(c.lit).find(ToolbarKeys[icon]) != std::string::npos;
            blitIntensity(left + 48 * k, 432, 48, 48, ToolbarIcons + icon * 48 * 48, lit ? 3 : 4);
        }
        EXPECT_EQ(drawn, framePixels()) << c.what;
        std::string codes;
        for (int32_t i = 0; i < HotspotCount; i++) {
            codes += static_cast<char>(Hotspots[i].code);
            int32_t k = 0;
            while (ToolbarKeys[slotIcon[k]] != Hotspots[i].code) k++;
            EXPECT_EQ(Hotspots[i].left, left + 48 * k + 2) << c.what;
            EXPECT_EQ(Hotspots[i].top, 480 - 46) << c.what;
            EXPECT_EQ(Hotspots[i].right - Hotspots[i].left, 44) << c.what;
            EXPECT_EQ(Hotspots[i].bottom - Hotspots[i].top, 44) << c.what;
        }
        EXPECT_EQ(codes, c.clickable) << c.what;
    }
}

TEST_F(ToolbarTest, FeatureButtonsStayHiddenUntilAFeatureIsAskedFor) {
    auto featureCodes = [] {
        std::string codes;
        for (int32_t i = 0; i < HotspotCount; i++)
            if (std::string(FeatureKeys).find(static_cast<char>(Hotspots[i].code)) !=
                std::string::npos)
                codes += static_cast<char>(Hotspots[i].code);
        return codes;
    };
    View.screen = StarMap;
    drawToolbar();
    std::vector<uint8_t> plain = framePixels();
    EXPECT_EQ(featureCodes(), "");

    // Shown: a column at the right edge, above the toolbar, top to bottom J B O U, on the map only.
    View.showFeatureBar = 1;
    ASSERT_TRUE(useFrame(640, 480, 176));
    clearHotspots();
    drawToolbar();
    EXPECT_EQ(featureCodes(), "JBOU");
    for (int32_t i = 0; i < HotspotCount; i++) {
        size_t k = std::string(FeatureKeys).find(static_cast<char>(Hotspots[i].code));
        if (k == std::string::npos) continue;
        EXPECT_EQ(Hotspots[i].left, 640 - 46);
        EXPECT_EQ(Hotspots[i].top, 480 - 94 - 48 * static_cast<int32_t>(3 - k));
    }
    EXPECT_NE(framePixels(), plain);
    View.screen = TradeInfo;
    clearHotspots();
    drawToolbar();
    EXPECT_EQ(featureCodes(), "");
}

TEST_F(ToolbarTest, ButtonsWinOverWhatTheScreenRegistered) {
    View.screen = StarMap;
    View.centredStar = -1;
    addHotspot(0, 0, 640, 480, 0x9000);
    drawToolbar();
    EXPECT_EQ(hitTest(400 + 48 + 10, 480 - 20), 'G');
    EXPECT_EQ(hitTest(10, 10), 0x9000); // the screen's own hotspot is kept, behind the buttons
}

// ---- The planet tree ----------------------------------------------------------------------------

TEST_F(ScreensTest, PlanetTreeRowsAreIndentedAndNeverOverlap) {
    run("key 2\nkey p");
    ASSERT_EQ(View.screen, PlanetInfo);
    // Open every row, then read the rows' places from their name hotspots.
    for (int32_t i = 0; i < MaxBodies && BodyTree[i].title; i++) BodyTree[i].flags |= 1;
    run("tick 1");
    struct Row {
        int32_t index, top;
    };
    std::vector<Row> rows;
    for (int32_t i = 0; i < HotspotCount; i++)
        if ((Hotspots[i].code & 0xF000) == 0x9000) {
            int32_t r = Hotspots[i].code & 255;
            EXPECT_EQ(Hotspots[i].left, BodyTree[r].depth * 33 + 62);
            EXPECT_EQ(Hotspots[i].right - Hotspots[i].left, measurePlainText(BodyTree[r].title));
            EXPECT_EQ(Hotspots[i].bottom - Hotspots[i].top, PlainFont.size >> 6);
            rows.push_back(Row{r, Hotspots[i].top});
        }
    ASSERT_GT(rows.size(), 3u);
    const Hotspot* star = hotspotWithCode(0x8000);
    ASSERT_NE(star, nullptr);
    EXPECT_EQ(star->top, 10); // the first row, at the top of the page
    int32_t checked = 0;
    for (size_t k = 1; k < rows.size(); k++) {
        const Row &a = rows[k - 1], &b = rows[k];
        if (b.index != a.index + 1) continue; // a row without details lies between
        if (BodyTree[b.index].depth <= BodyTree[a.index].depth) {
            EXPECT_GE(b.top - a.top, 33) << a.index;
            checked++;
        } else {
            EXPECT_LT(b.top - a.top, 33) << a.index; // a child follows its one-line title
        }
    }
    EXPECT_GT(checked, 0);
    // Icons of rows with children: 32 x 32 at depth x 33 + 28.
    for (int32_t i = 0; i < HotspotCount; i++)
        if ((Hotspots[i].code & 0xF000) == 0x8000) {
            int32_t r = Hotspots[i].code & 255;
            EXPECT_GE(BodyTree[r].firstChild, 0);
            EXPECT_EQ(Hotspots[i].left, BodyTree[r].depth * 33 + 28);
        }
}

// ---- The save-game list -------------------------------------------------------------------------

TEST_F(ScreensTest, SaveGamesInColumns) {
    TempFolder folder;
    SaveFilePlan plan = newSaveFile();
    for (int i = 0; i < 14; i++) {
        char name[32];
        std::snprintf(name, sizeof name, "game%02d.sav", i);
        folder.write(name, buildSaveFile(plan));
    }
    std::snprintf(SaveGameDirectory, sizeof SaveGameDirectory, "%s", folder.path.c_str());
    run("key 1\nkey l");
    ASSERT_EQ(View.screen, SaveGameList);
    ASSERT_EQ(SaveFiles.count, 14);
    // Rows 2 x 18 + 3 apart from y = 28; after ten rows y + 33 passes 430 and a column begins.
    int32_t firstColumn = 0;
    for (int32_t i = 0; i < 10; i++) {
        const SaveFileEntry& e = SaveFiles.entries[i];
        int32_t tw = std::max(measureText(e.fileName), measurePlainText(e.dateText));
        firstColumn = std::max(firstColumn, tw);
    }
    for (int32_t i = 0; i < 14; i++) {
        const Hotspot* h = hotspotWithCode(0xA000 + i);
        ASSERT_NE(h, nullptr) << i;
        const SaveFileEntry& e = SaveFiles.entries[i];
        int32_t tw = std::max(measureText(e.fileName), measurePlainText(e.dateText));
        EXPECT_EQ(h->left, i < 10 ? 24 : 24 + firstColumn + 32) << i;
        EXPECT_EQ(h->top, 28 + 39 * (i % 10) - 18) << i;
        EXPECT_EQ(h->right - h->left, tw) << i;
        EXPECT_EQ(h->bottom - h->top, 36) << i;
    }
    // In a window too narrow for the second column its entries go on a page further down.
    run("resize " + std::to_string(24 + firstColumn + 32 + firstColumn + 21) + " 480\ntick 1");
    EXPECT_EQ(hotspotWithCode(0xA000 + 10), nullptr);
    EXPECT_NE(hotspotWithCode(0xA000 + 9), nullptr);
}

// ---- The orbit view's tool tip ------------------------------------------------------------------

TEST_F(ScreensTest, TheToolTipNamesOnlyTheObjectUnderTheMouse) {
    run("key 1\nkey p\nkey r\ntick 20"); // the toolbar has slid in
    ASSERT_EQ(View.screen, OrbitView);
    const ShipType* named = nullptr;
    for (const ShipType& type : ShipTypes)
        if (type.name[0] && shipTypeOf(type.model) == &type) named = &type;
    ASSERT_NE(named, nullptr);
    // An even tick count keeps the dashes of the ships' lines still from frame to frame.
    tickCount = 1000;
    int32_t emptyX = -1, emptyY = 0;
    for (int32_t y = 30; y < 420 && emptyX < 0; y += 30)
        for (int32_t x = 30; x < 600 && emptyX < 0; x += 30)
            if (hitTest(x, y) == 0 && hitTest(x + 1, y + 1) == 0) emptyX = x, emptyY = y;
    ASSERT_GE(emptyX, 0);
    auto frameWithMouseAt = [&](int32_t x, int32_t y) {
        run("move " + std::to_string(x) + " " + std::to_string(y));
        return memoryRecord().frame;
    };
    // Object 77 has a ship's model; the overview button's code is 77 too ('M'): no tip there.
    uint8_t* record = objectRecordForWriting(77);
    ASSERT_NE(record, nullptr);
    uint32_t model = readU32(record + 130);
    writeU32(record + 130, named->model);
    std::vector<uint8_t> away = frameWithMouseAt(emptyX, emptyY);
    const Hotspot* found = hotspotWithCode('M');
    ASSERT_NE(found, nullptr);
    const Hotspot button = *found;
    std::vector<uint8_t> over = frameWithMouseAt(button.left + 10, button.top + 10);
    ASSERT_EQ(currentHoverCode(), 'M');
    EXPECT_EQ(over, away) << "a tool tip over the toolbar";
    writeU32(record + 130, model);
    // Over an object with a ship's model the tip shows.
    int32_t index = -1;
    for (int32_t i = 0; i < HotspotCount; i++) {
        const Hotspot& h = Hotspots[i];
        if ((h.code & 0xF000) == 0xF000 && h.left >= 21 && h.left < 400 && h.top >= 30 &&
            h.top < 400)
            index = h.code & 0xFFF;
    }
    ASSERT_GE(index, 0) << "no object label in the page";
    uint8_t* shown = objectRecordForWriting(index);
    uint32_t saved = readU32(shown + 130);
    writeU32(shown + 130, named->model);
    away = frameWithMouseAt(emptyX, emptyY);
    found = hotspotWithCode(0xF000 + index);
    ASSERT_NE(found, nullptr);
    const Hotspot object = *found;
    over = frameWithMouseAt(object.left + 1, object.top + 1);
    ASSERT_EQ(currentHoverCode(), index);
    EXPECT_NE(over, away);
    writeU32(shown + 130, saved);
}

} // namespace
