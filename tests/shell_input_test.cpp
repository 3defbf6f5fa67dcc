// The window procedure's finer rules, driven as a desktop drives it: what a click does in each
// screen, the cursor and hover, ticks and the platform timer with their repaints, the help page's
// way back, the orbit view's zoom, stars with high indexes, and repeated start-ups.
#include "app/config.h"
#include "app/entry.h"
#include "app/pages.h"
#include "app/savegames.h"
#include "app/shell.h"
#include "app/starmap.h"
#include "base/settings.h"
#include "base/viewstate.h"
#include "commander/savegame.h"
#include "galaxy/planetpage.h"
#include "galaxy/survey.h"
#include "gfx/primitives.h"
#include "model/orbitview.h"
#include "platform/i_memory.h"
#include "support/savefile_writer.h"
#include "text/text.h"
#include "tools/shot/shot.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

namespace {

class InputTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(shotStart());
        // The orbit view's angles and depth as the process starts (other tests turn them).
        View3D = ViewTransform{-90, 180, 90, {0, 0, 0}, 2000.0};
    }
    void run(const std::string& script) {
        std::string error;
        ASSERT_TRUE(shotRunScript(script, &error)) << error;
    }
    static void deliver(MessageKind kind, int32_t code = 0, int32_t x = 0, int32_t y = 0) {
        memoryPost(WindowMessage{kind, code, x, y});
        int exitCode;
        dispatchPendingMessages(&exitCode);
    }
    // A left click where the mouse already is: no mouse move, so any frame that follows was asked
    // for by the click itself.
    static void clickInPlace(int32_t x, int32_t y) {
        deliver(MsgLeftDown, 0, x, y);
        deliver(MsgLeftUp, 0, x, y);
    }
    static const Hotspot* findHotspot(bool (*wanted)(int32_t code)) {
        for (int32_t i = 0; i < HotspotCount; i++)
            if (wanted(Hotspots[i].code)) return &Hotspots[i];
        return nullptr;
    }
    static const Hotspot* hotspotWithCode(int32_t code) {
        for (int32_t i = 0; i < HotspotCount; i++)
            if (Hotspots[i].code == code) return &Hotspots[i];
        return nullptr;
    }
    void moveOnto(const Hotspot& h) {
        run("move " + std::to_string(h.left + 2) + " " + std::to_string(h.top + 2));
    }
    static int presents() { return memoryRecord().presents; }
    // Opens the save list of the folder, which must hold `count` files, `oldest` the oldest.
    void listSaves(const TempFolder& folder, int32_t count, const char* oldest) {
        std::snprintf(SaveGameDirectory, sizeof SaveGameDirectory, "%s", folder.path.c_str());
        run("key 1\nkey l");
        ASSERT_EQ(View.screen, SaveGameList);
        ASSERT_EQ(SaveFiles.count, count);
        ASSERT_STREQ(SaveFiles.entries[count - 1].fileName, oldest);
    }
    // Pages down until the oldest entry shows, clicks it and expects its report.
    void openOldestSave(int32_t pageLimit, const char* commander) {
        const int32_t oldest = SaveFiles.count - 1;
        for (int32_t pages = 0; pages < pageLimit && !hotspotWithCode(SaveEntryHotspot + oldest);
             pages++)
            run("key pagedown");
        const Hotspot* entry = hotspotWithCode(SaveEntryHotspot + oldest);
        ASSERT_NE(entry, nullptr);
        run("click " + std::to_string(entry->left + 2) + " " + std::to_string(entry->top + 2));
        EXPECT_EQ(View.screen, CommanderReport);
        EXPECT_EQ(View.pageScrollY, 0); // the report opens at its top
        EXPECT_NE(std::string(View.page.text).find(commander), std::string::npos);
    }
};

// ---- Clicks -------------------------------------------------------------------------------------

TEST_F(InputTest, OrbitViewObjectsTakeTheFocusAndButtonsActAsKeys) {
    run("key 1\nkey p\nkey r");
    ASSERT_EQ(View.screen, OrbitView);
    EXPECT_EQ(orbitFocus, 0);
    // An object's label: the focus becomes its index, and the view is drawn again at once.
    const Hotspot* object =
        findHotspot([](int32_t code) { return (code & 0xF000) == 0xF000 && (code & 127) != 0; });
    ASSERT_NE(object, nullptr);
    int32_t index = object->code & 127;
    moveOnto(*object);
    int before = presents();
    clickInPlace(object->left + 2, object->top + 2);
    EXPECT_EQ(orbitFocus, index);
    EXPECT_GT(presents(), before);
    // The overview button ("M", 77) is not object 77: it acts as the key, which does nothing here.
    const Hotspot* button = hotspotWithCode('M');
    ASSERT_NE(button, nullptr);
    run("click " + std::to_string(button->left + 5) + " " + std::to_string(button->top + 5));
    EXPECT_EQ(orbitFocus, index);
    EXPECT_EQ(View.screen, OrbitView);
}

TEST_F(InputTest, TheGeneratedSystemShowsWhenASaveGameIsLoaded) {
    // With a save game loaded, the orbit view of a generated system (R on the planet page) still
    // shows its bodies: they carry the stamp of generated objects, not the game's time.
    TempFolder folder;
    SaveFilePlan plan = newSaveFile();
    putU32(plan.commander, 0, 0x12345678);
    putU32(plan.commander, 4, 0x00000400);
    putText(plan.commander, 21842, "Tester");
    ASSERT_TRUE(openSaveGameFile(folder.write("game.sav", buildSaveFile(plan)).c_str()));
    ASSERT_NE(CommanderBlock, nullptr);
    run("key x");
    View.sectorX = 5911;
    View.sectorY = 5412;
    View.offsetX = 22;
    View.offsetY = 78;
    run("tick 1\nkey p\nkey r");
    ASSERT_EQ(View.screen, OrbitView);
    EXPECT_NE(findHotspot([](int32_t code) { return (code & 0xF000) == 0xF000; }), nullptr);
    // Q and P show the loaded game's own view again... of the table the planet page refilled.
    run("key q\nkey p");
    EXPECT_EQ(View.screen, OrbitView);
}

TEST_F(InputTest, TreeRowsToggleAndShowAtOnce) {
    run("key 2\nkey p");
    ASSERT_EQ(View.screen, PlanetInfo);
    ASSERT_NE(BodyTree[0].title, nullptr);
    // Row 0 (the star) has children. Its icon toggles its expanded bit, and the click asks for the
    // frame that shows the change.
    const Hotspot* icon = hotspotWithCode(0x8000);
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(icon->left, BodyTree[0].depth * 33 + 28);
    EXPECT_EQ(icon->top, 10);
    EXPECT_EQ(icon->right - icon->left, 32);
    EXPECT_EQ(icon->bottom - icon->top, 32);
    int32_t flags = BodyTree[0].flags;
    int32_t shownRows = HotspotCount;
    moveOnto(*icon);
    int before = presents();
    clickInPlace(icon->left + 2, icon->top + 2);
    EXPECT_EQ(BodyTree[0].flags, flags ^ 1);
    EXPECT_GT(presents(), before);
    EXPECT_NE(HotspotCount, shownRows);
    // The name toggles the details of the row.
    const Hotspot* name = hotspotWithCode(0x9000);
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(name->left, BodyTree[0].depth * 33 + 62);
    flags = BodyTree[0].flags;
    moveOnto(*name);
    before = presents();
    clickInPlace(name->left + 2, name->top + 2);
    EXPECT_EQ(BodyTree[0].flags, flags ^ 2);
    EXPECT_GT(presents(), before);
}

TEST_F(InputTest, CtrlCarriesATreeRowsStateDownItsBranch) {
    run("key 2\nkey p");
    // Expand the whole tree, then collapse it again, both from the root with Ctrl held.
    int32_t rows = 0;
    while (rows < MaxBodies && BodyTree[rows].title) rows++;
    ASSERT_GT(rows, 2);
    const Hotspot* root = hotspotWithCode(0x8000);
    ASSERT_NE(root, nullptr);
    std::string at = std::to_string(root->left + 2) + " " + std::to_string(root->top + 2);
    bool expanded = BodyTree[0].flags & 1;
    run("hold ctrl\nclick " + at + "\nrelease ctrl");
    EXPECT_EQ((BodyTree[0].flags & 1) != 0, !expanded);
    for (int32_t i = 1; i < rows; i++) EXPECT_EQ((BodyTree[i].flags & 1) != 0, !expanded) << i;
    run("hold ctrl\nclick " + at + "\nrelease ctrl");
    for (int32_t i = 0; i < rows; i++) EXPECT_EQ((BodyTree[i].flags & 1) != 0, expanded) << i;
    // Without Ctrl only the row itself changes.
    run("click " + at);
    EXPECT_EQ((BodyTree[0].flags & 1) != 0, !expanded);
    for (int32_t i = 1; i < rows; i++) EXPECT_EQ((BodyTree[i].flags & 1) != 0, expanded) << i;
}

TEST_F(InputTest, DatabaseEntriesToggleByTheirNumber) {
    char pattern[] = "/tmp/vantor-survey-XXXXXX";
    std::string folder = mkdtemp(pattern);
    std::string path = folder + "/gps2data.txt";
    std::ofstream(path)
        << "[Sol]\nThe home system.\n\t[Earth]\n\t\t[Moon]\n\t\tGrey.\n[Vega]\nBright.\n";
    freeSurveyData();
    loadSurveyDataFrom(path.c_str());
    std::remove(path.c_str());
    std::remove(folder.c_str());
    ASSERT_NE(SurveyList, nullptr);
    run("key 1\nkey i");
    ASSERT_EQ(View.screen, DatabaseInfo);
    // Collapsed: Sol and Vega. Sol's box and name, Vega's name; Earth and Moon are hidden.
    EXPECT_NE(hotspotWithCode(0x8000), nullptr);
    EXPECT_NE(hotspotWithCode(0x9000), nullptr);
    EXPECT_NE(hotspotWithCode(0x9003), nullptr);
    EXPECT_EQ(hotspotWithCode(0x8001), nullptr);
    const Hotspot* box = hotspotWithCode(0x8000);
    EXPECT_EQ(box->left, 28);
    EXPECT_EQ(box->top, 10);
    EXPECT_EQ(box->right - box->left, 16);
    // Ctrl does not carry the state down in the database.
    std::string at = std::to_string(box->left + 2) + " " + std::to_string(box->top + 2);
    run("hold ctrl\nclick " + at + "\nrelease ctrl");
    const SurveyNode* sol = SurveyList;
    const SurveyNode* earth = sol->next;
    EXPECT_EQ(sol->flags & 1, 1);
    EXPECT_EQ(earth->flags & 1, 0);
    // Earth now shows, one level in; its own box opens the Moon.
    const Hotspot* earthBox = hotspotWithCode(0x8001);
    ASSERT_NE(earthBox, nullptr);
    EXPECT_EQ(earthBox->left, 16 + 28);
    run("click " + std::to_string(earthBox->left + 2) + " " + std::to_string(earthBox->top + 2));
    EXPECT_EQ(earth->flags & 1, 1);
    EXPECT_NE(hotspotWithCode(0x9002), nullptr);
    // Vega's name shows its text.
    const Hotspot* vega = hotspotWithCode(0x9003);
    ASSERT_NE(vega, nullptr);
    EXPECT_EQ(vega->left, 46);
    run("click " + std::to_string(vega->left + 2) + " " + std::to_string(vega->top + 2));
    EXPECT_EQ(sol->next->next->next->flags & 2, 2);
    freeSurveyData();
}

TEST_F(InputTest, DatabaseEntriesPastTwelveBitsAreNotClickable) {
    // A hotspot code holds 12 bits of an entry's number: entry 4095 is the last one reachable.
    // Entry 4096 + 81 would click as 0xA051, the key "Q"; entry 4096 would toggle entry 0.
    char pattern[] = "/tmp/vantor-survey-XXXXXX";
    std::string folder = mkdtemp(pattern);
    std::string path = folder + "/gps2data.txt";
    {
        std::ofstream file(path);
        for (int i = 0; i < 4200; i++) file << "[Entry " << i << "]\nNotes.\n";
    }
    freeSurveyData();
    loadSurveyDataFrom(path.c_str());
    std::remove(path.c_str());
    std::remove(folder.c_str());
    run("key 1\nkey i");
    ASSERT_EQ(View.screen, DatabaseInfo);
    const int32_t step = (PlainFont.size >> 6) + 3; // one line of title a row
    struct Case {
        int32_t number;
        bool clickable;
    } cases[] = {{4095, true}, {4096, false}, {4096 + 'Q', false}};
    for (const Case& c : cases) {
        View.pageScrollY = 100 - c.number * step; // the entry's row at y = 110
        deliver(MsgPaint);
        const Hotspot* name = hotspotWithCode(0x9000 + (c.number & 0xFFF));
        EXPECT_EQ(hitTest(50, 112) != 0, c.clickable) << c.number;
        run("click 50 112");
        EXPECT_EQ(View.screen, DatabaseInfo) << c.number;
        const SurveyNode* entry = SurveyList;
        while (entry && entry->number != c.number) entry = entry->next;
        ASSERT_NE(entry, nullptr);
        EXPECT_EQ(entry->flags, c.clickable ? 2 : 0) << c.number;
        EXPECT_EQ(SurveyList->flags, 0) << c.number;
        if (c.clickable) {
            EXPECT_NE(name, nullptr);
        }
    }
    freeSurveyData();
}

TEST_F(InputTest, ClickingASaveGameLoadsItAndShowsTheReport) {
    TempFolder folder;
    SaveFilePlan plan = newSaveFile();
    putText(plan.commander, 21842, "Clicked");
    folder.write("first.sav", buildSaveFile(plan));
    std::snprintf(SaveGameDirectory, sizeof SaveGameDirectory, "%s", folder.path.c_str());
    run("key 1\nkey l");
    ASSERT_EQ(View.screen, SaveGameList);
    const Hotspot* entry = hotspotWithCode(SaveEntryHotspot);
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->left, 24);
    EXPECT_EQ(entry->top, 10);
    moveOnto(*entry);
    int before = presents();
    clickInPlace(entry->left + 2, entry->top + 2);
    EXPECT_EQ(View.screen, CommanderReport);
    EXPECT_GT(presents(), before); // the report shows at once
    EXPECT_NE(std::string(View.page.text).find("Clicked"), std::string::npos);
    EXPECT_EQ(SaveFiles.count, 0); // the list is released after the load
    SaveGameDirectory[0] = 0;
}

// A save game whose name is wider than the page is listed shortened, and a click loads it.
TEST_F(InputTest, ASaveGameNamedWiderThanThePageIsListedShortened) {
    TempFolder folder;
    SaveFilePlan plan = newSaveFile();
    putText(plan.commander, 21842, "Far Traveller");
    const std::string longName = "Commander Jameson at Barnard's Star after the long trip through "
                                 "Federation space and back again.sav";
    folder.write(longName, buildSaveFile(plan));
    std::snprintf(SaveGameDirectory, sizeof SaveGameDirectory, "%s", folder.path.c_str());
    run("key 1\nkey l");
    ASSERT_EQ(View.screen, SaveGameList);
    ASSERT_GT(measureText(longName.c_str()), 640);
    const Hotspot* entry = hotspotWithCode(SaveEntryHotspot);
    ASSERT_NE(entry, nullptr);
    EXPECT_LE(entry->right, 640 - 21);
    run("click " + std::to_string(entry->left + 2) + " " + std::to_string(entry->top + 2));
    EXPECT_EQ(View.screen, CommanderReport);
    EXPECT_NE(std::string(View.page.text).find("Far Traveller"), std::string::npos);
    SaveGameDirectory[0] = 0;
}

// A hundred and twenty save games with distinct times, listed newest first: more than a 640 x
// 480 page holds. Page Down brings the next block of columns where the first was, the hotspots
// follow the scroll, and a click on the oldest entry loads it.
TEST_F(InputTest, TheSaveGameListScrollsToItsOldestEntry) {
    TempFolder folder;
    constexpr int32_t Count = 120;
    for (int32_t i = 0; i < Count; i++) {
        SaveFilePlan plan = newSaveFile();
        char name[32], commander[32];
        std::snprintf(name, sizeof name, "game%03d.sav", i);
        std::snprintf(commander, sizeof commander, "Commander %03d", i);
        putText(plan.commander, 21842, commander);
        ASSERT_TRUE(setFileTime(folder.write(name, buildSaveFile(plan)), 1114772400L + 60L * i));
    }
    ASSERT_NO_FATAL_FAILURE(listSaves(folder, Count, "game000.sav"));
    const int32_t oldest = Count - 1;
    int32_t hidden = 0; // the first entry below the first page
    while (hidden < Count && hotspotWithCode(SaveEntryHotspot + hidden)) hidden++;
    ASSERT_GT(hidden, 10);
    ASSERT_LT(hidden, oldest);

    run("key pagedown");
    EXPECT_EQ(hotspotWithCode(SaveEntryHotspot), nullptr);
    const Hotspot* next = hotspotWithCode(SaveEntryHotspot + hidden);
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(next->left, 24);
    EXPECT_EQ(next->top, 10);
    ASSERT_NO_FATAL_FAILURE(openOldestSave(9, "Commander 000"));
    EXPECT_NE(memoryRecord().title.find("[game000.sav]"), std::string::npos);
    SaveGameDirectory[0] = 0;
}

// A folder of more saves than 4096: the entries past that number are clicked as the first are.
// (Their codes once ran into other ranges, and a click on one ran a key command instead.) Only
// the oldest file is a save game; the others are empty, newer files.
TEST_F(InputTest, TheSaveGameListOpensEntriesPastTheFirst4096) {
    TempFolder folder;
    constexpr int32_t Count = 4100;
    for (int32_t i = 1; i < Count; i++) folder.write("empty" + std::to_string(i), Bytes());
    SaveFilePlan plan = newSaveFile();
    putText(plan.commander, 21842, "Commander Last");
    ASSERT_TRUE(setFileTime(folder.write("oldest.sav", buildSaveFile(plan)), 1114772400L));
    ASSERT_NO_FATAL_FAILURE(listSaves(folder, Count, "oldest.sav"));
    ASSERT_NO_FATAL_FAILURE(openOldestSave(1000, "Commander Last"));
    SaveGameDirectory[0] = 0;
}

// The commander report and the save-game list scroll as the text pages do; their arrows no
// longer move the star map hidden behind them.
TEST_F(InputTest, TheReportAndTheSaveGameListScrollAsPagesDo) {
    TempFolder folder;
    folder.write("one.sav", buildSaveFile(newSaveFile()));
    int32_t ps = PlainFont.size >> 6, step = (ps + 2) >> 1;
    struct Case {
        const char* script;
        int32_t scroll;
    } cases[] = {
        {"down down\ntick 5\nup down", -step},
        {"key down\nkey up\nkey up", 0},
        {"key pagedown", -(480 - ps)},
        {"key pagedown\nkey pagedown\nkey pageup", -(480 - ps)},
        {"key pagedown\nkey home", 0},
        {"wheel -120\nwheel -120", -2 * ps},
        {"wheel 120", 0},
        {"drag 300 300 300 200", -100},
    };
    for (const char* screen : {"key q", "key l"}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(screen) + ": " + c.script);
            ASSERT_TRUE(shotStart()); // reads the configuration: no save folder
            std::snprintf(SaveGameDirectory, sizeof SaveGameDirectory, "%s", folder.path.c_str());
            run(std::string("key 1\n") + screen);
            ASSERT_NE(View.screen, StarMap);
            int32_t offsetY = View.offsetY, sectorY = View.sectorY;
            run(c.script);
            EXPECT_EQ(View.pageScrollY, c.scroll);
            EXPECT_EQ(View.offsetY, offsetY);
            EXPECT_EQ(View.sectorY, sectorY);
        }
    }
    SaveGameDirectory[0] = 0;
}

// ---- Cursor and hover ---------------------------------------------------------------------------

TEST_F(InputTest, TheCursorFollowsHotspotsAndDrags) {
    run("key 1");
    const Hotspot* button = hotspotWithCode('G');
    ASSERT_NE(button, nullptr);
    moveOnto(*button);
    EXPECT_EQ(memoryRecord().cursor, CursorHand);
    EXPECT_EQ(currentHoverCode(), 'G');
    run("move 5 5");
    EXPECT_EQ(memoryRecord().cursor, CursorArrow);
    EXPECT_EQ(currentHoverCode(), -1);
    deliver(MsgRightDown, 0, 5, 5);
    EXPECT_EQ(memoryRecord().cursor, CursorMove);
    EXPECT_TRUE(memoryRecord().captured);
    run("move 20 20");
    EXPECT_EQ(memoryRecord().cursor, CursorMove); // a drag keeps its cursor
    deliver(MsgRightUp, 0, 20, 20);
    EXPECT_EQ(memoryRecord().cursor, CursorArrow);
    EXPECT_FALSE(memoryRecord().captured);
    // A click on nothing shows the arrow; on a label the trade page opens with the arrow.
    run("click 5 5");
    EXPECT_EQ(memoryRecord().cursor, CursorArrow);
}

TEST_F(InputTest, ArrowsHeldOnTheOrbitViewLeaveTheHiddenMapAlone) {
    run("key 1\nkey p\nkey r");
    ASSERT_EQ(View.screen, OrbitView);
    int32_t offsetY = View.offsetY, sectorY = View.sectorY;
    run("down down\ntick 20\nup down\ndown up\ntick 7\nup up");
    EXPECT_EQ(View.offsetY, offsetY);
    EXPECT_EQ(View.sectorY, sectorY);
}

TEST_F(InputTest, RightDragsClearTheHeldArrows) {
    run("key 2\ndown right");
    deliver(MsgRightDown, 0, 100, 100);
    deliver(MsgRightUp, 0, 100, 100);
    int32_t offset = View.offsetX;
    run("tick 3");
    EXPECT_EQ(View.offsetX, offset);
}

// An arrow let go while an entry line is open stops the scroll it started.
TEST_F(InputTest, AnArrowReleasedDuringAnEntryStopsItsScroll) {
    run("key 1\ntick 20\ndown left\ntick 2\nkey f\nup left\nkey escape");
    int32_t offset = View.offsetX, sector = View.sectorX;
    run("tick 30");
    EXPECT_EQ(View.offsetX, offset);
    EXPECT_EQ(View.sectorX, sector);
}

TEST_F(InputTest, DraggingATextPageScrollsItDownOnly) {
    run("key 1\nkey d");
    run("drag 300 300 300 200");
    EXPECT_EQ(View.pageScrollY, -100);
    run("drag 300 200 300 400");
    EXPECT_EQ(View.pageScrollY, 0); // never above the top
    // The orbit view turns instead, without limits.
    run("key space\nkey p\nkey r");
    ASSERT_EQ(View.screen, OrbitView);
    int32_t roll = View3D.rollAngle, yaw = View3D.yawAngle;
    run("drag 300 200 340 230");
    EXPECT_EQ(View3D.rollAngle, roll + 30);
    EXPECT_EQ(View3D.yawAngle, yaw - 40);
    EXPECT_EQ(View.pageScrollX, -40);
    EXPECT_EQ(View.pageScrollY, -30);
}

// ---- Ticks and the timer ------------------------------------------------------------------------

TEST_F(InputTest, TheTimerCountsInsteadOfTheNextTick) {
    run("key 1");
    uint32_t count = tickCount;
    deliver(MsgTimer, TimerId);
    EXPECT_EQ(tickCount, count + 1);
    EXPECT_EQ(timerTicked, 1);
    mainLoopTick(); // the moment the timer already counted
    EXPECT_EQ(tickCount, count + 1);
    EXPECT_EQ(timerTicked, 0);
    mainLoopTick();
    EXPECT_EQ(tickCount, count + 2);
    // Other timers do nothing.
    deliver(MsgTimer, TimerId + 1);
    EXPECT_EQ(tickCount, count + 2);
}

TEST_F(InputTest, TheTimerSettlesTheOverview) {
    run("key 1\nkey m");
    ASSERT_EQ(View.settleCount, 12);
    int before = presents();
    deliver(MsgTimer, TimerId);
    EXPECT_EQ(View.settleCount, 11);
    EXPECT_GT(presents(), before); // the overview is drawn finer
    run("key m");
    View.settleCount = 3;
    before = presents();
    deliver(MsgTimer, TimerId);
    EXPECT_EQ(View.settleCount, 2);
    EXPECT_EQ(presents(), before); // elsewhere it only counts down
}

TEST_F(InputTest, TicksRepaintOnlyWhileSomethingMoves) {
    // Far out in empty space, with the toolbar slid back and the first 1.5 s over, ticks draw
    // nothing new.
    run("key x");
    View.sectorX = View.sectorY = 100;
    run("tick 160");
    ASSERT_EQ(View.centredStar, NoSystem);
    ASSERT_EQ(View.toolbarSlide, 0);
    int before = presents();
    run("tick 5");
    EXPECT_EQ(presents(), before);
    // Held arrows scroll and repaint every tick.
    run("down left");
    before = presents();
    run("tick 2");
    EXPECT_EQ(presents(), before + 2);
    run("up left");
    // With a star in the middle the toolbar slides in and stays, its sliding flag still set;
    // once it is in, ticks draw nothing new.
    run("key c\ntick 20");
    ASSERT_NE(View.centredStar, NoSystem);
    EXPECT_EQ(View.toolbarSlide, 95);
    EXPECT_EQ(View.toolbarSliding, 1);
    before = presents();
    run("tick 3");
    EXPECT_EQ(presents(), before);
}

TEST_F(InputTest, TheToolbarSlidesInAndOutByEight) {
    run("key x");
    View.sectorX = View.sectorY = 100;
    run("tick 160");
    ASSERT_EQ(View.toolbarSlide, 0);
    // Centre a star: each frame slides eight pixels further, up to 95.
    View.sectorX = 5911;
    View.sectorY = 5412;
    View.offsetX = 22;
    View.offsetY = 78;
    std::vector<int32_t> slides;
    for (int i = 0; i < 14; i++) {
        deliver(MsgPaint);
        slides.push_back(View.toolbarSlide);
    }
    EXPECT_EQ(slides,
              (std::vector<int32_t>{8, 16, 24, 32, 40, 48, 56, 64, 72, 80, 88, 95, 95, 95}));
    // And back when the middle is empty; the last step stops at 0.
    View.sectorX = View.sectorY = 100;
    slides.clear();
    for (int i = 0; i < 14; i++) {
        deliver(MsgPaint);
        slides.push_back(View.toolbarSlide);
    }
    EXPECT_EQ(slides, (std::vector<int32_t>{87, 79, 71, 63, 55, 47, 39, 31, 23, 15, 7, 0, 0, 0}));
    EXPECT_EQ(View.toolbarSliding, 0);
}

// ---- Keys ---------------------------------------------------------------------------------------

TEST_F(InputTest, TheHelpPageReturnsToWhereItWasOpened) {
    struct Case {
        const char* open;  // the screen before the help
        const char* leave; // the key that leaves the help
        ScreenMode back;
        bool scrollRestored;
    } cases[] = {
        {"key 1\nkey d", "key space", TradeInfo, true},
        {"key 1\nkey d", "key h", TradeInfo, true},
        {"key 1\nkey d", "key escape", TradeInfo, false},
        {"key 1\nkey i", "key space", DatabaseInfo, true},
        {"key 1\nkey i", "key escape", StarMap, false},
        {"key 1\nkey q", "key escape", StarMap, false},
        {"key 1\nkey p", "key escape", PlanetInfo, false},
        {"key 1\nkey m", "key f1", GalaxyOverview, true},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(shotStart());
        run(c.open);
        View.pageScrollY = -48;
        run("key f1");
        ASSERT_EQ(View.screen, HelpScreen) << c.open;
        EXPECT_EQ(View.pageScrollY, 0);
        run("key down");
        int32_t helpScroll = View.pageScrollY;
        run(c.leave);
        EXPECT_EQ(View.screen, c.back) << c.open << " / " << c.leave;
        EXPECT_EQ(View.pageScrollY, c.scrollRestored ? -48 : helpScroll)
            << c.open << " / " << c.leave;
    }
}

TEST_F(InputTest, TheOrbitViewZooms) {
    run("key 1\nkey q\nkey p");
    ASSERT_EQ(View.screen, OrbitView);
    struct Case {
        const char* script;
        double from, to;
    } cases[] = {
        {"key kp_plus", 2000.0, 2200.0},
        {"key kp_minus", 2200.0, 2000.0},
        {"hold shift\nkey kp_plus\nrelease shift", 2000.0, 3000.0},
        {"hold shift\nkey kp_minus\nrelease shift", 1050.0, 64.0}, // never nearer than 64
        {"key kp_minus", 65.0, 64.0},
        {"wheel 120", 100.0, 110.0},
        {"wheel -120", 110.0, 100.0},
        {"hold shift\nwheel 120\nrelease shift", 100.0, 1100.0},
        {"hold shift\nwheel -120\nrelease shift", 1100.0, 100.0},
    };
    for (const Case& c : cases) {
        View3D.viewDepth = c.from;
        run(c.script);
        EXPECT_NEAR(View3D.viewDepth, c.to, 1e-9) << c.script;
    }
}

TEST_F(InputTest, TheOverviewZoomsWithinItsScale) {
    run("key 1\nkey m");
    struct Case {
        int32_t from;
        const char* script;
        int32_t to;
    } cases[] = {
        {254, "key kp_minus", 254}, // the key stops at 254
        {254, "wheel 120", 255},    // the wheel at 255
        {255, "wheel 120", 255},    {255, "wheel -120", 254},
        {1, "wheel -120", 1},       {1, "key kp_plus", 1},
    };
    for (const Case& c : cases) {
        View.overviewScale = c.from;
        run(c.script);
        EXPECT_EQ(View.overviewScale, c.to) << c.from << ": " << c.script;
    }
}

TEST_F(InputTest, TheLastSavedPositionClearsTheHeldArrows) {
    run("down left\nkey 4");
    EXPECT_EQ(View.screen, CommanderReport);
    run("key q");
    ASSERT_EQ(View.screen, StarMap);
    int32_t offset = View.offsetX, sector = View.sectorX;
    run("tick 3");
    EXPECT_EQ(View.offsetX, offset);
    EXPECT_EQ(View.sectorX, sector);
}

TEST_F(InputTest, TitleScreenKeysThatLeaveForTheMap) {
    // Any key but Escape, H, F1 and 1..5 leaves for the map; so do keys without a command of their
    // own, like Shift or F2.
    for (int32_t key : {static_cast<int32_t>(KeyShift), static_cast<int32_t>(KeyF1) + 1,
                        static_cast<int32_t>(KeyPlus), static_cast<int32_t>('Z')}) {
        ASSERT_TRUE(shotStart());
        deliver(MsgKeyUp, key);
        EXPECT_EQ(View.screen, StarMap) << key;
    }
    ASSERT_TRUE(shotStart());
    deliver(MsgKeyUp, KeyEscape);
    EXPECT_EQ(View.screen, StartMenu);
}

// ---- Stars with high indexes --------------------------------------------------------------------

TEST_F(InputTest, AStarWithAHighIndexIsCentredAndMadeTheTradeCentre) {
    // Stars 32 and later have SystemIds that read as negative numbers; only -1 means "none".
    uint32_t x = 0, y = 0;
    int32_t count = 0;
    for (uint32_t sy = 0; sy < 8192 && count < 41; sy += 64)
        for (uint32_t sx = 0; sx < 8192 && count < 41; sx += 64)
            if (sectorStarCount(sx, sy, 0) >= 41) {
                x = sx, y = sy;
                count = sectorStarCount(sx, sy, 0);
            }
    ASSERT_GE(count, 41) << "no crowded sector";
    loadCurrentSectorList(x, y);
    const StarRecord star = CurrentSectorList[40];
    const int32_t id = static_cast<int32_t>(makeSystemId(x, y, 40));
    ASSERT_LT(id, -1);
    run("key 2");
    View.sectorX = static_cast<int32_t>(x);
    View.sectorY = static_cast<int32_t>(y);
    View.offsetX = -2 * star.x;
    View.offsetY = -2 * star.y;
    run("tick 1");
    ASSERT_EQ(View.centredStar, id);
    run("key d");
    EXPECT_EQ(View.screen, TradeInfo);
    run("key p");
    EXPECT_EQ(View.screen, PlanetInfo);
    run("key p\nhold ctrl\nkey c\nrelease ctrl");
    EXPECT_EQ(View.tradeCentre, id);
    EXPECT_EQ(View.tradeCentrePos[0], static_cast<int32_t>(x) * 128 + star.x);
    EXPECT_EQ(View.tradeCentrePos[1], static_cast<int32_t>(y) * 128 + star.y);
    EXPECT_EQ(View.tradeCentrePos[2], star.z);
    // Away and back with C.
    View.sectorX = View.sectorY = 100;
    run("key c");
    EXPECT_EQ(View.sectorX, static_cast<int32_t>(x));
    EXPECT_EQ(View.sectorY, static_cast<int32_t>(y));
    EXPECT_EQ(View.offsetX, -2 * star.x);
    EXPECT_EQ(View.offsetY, -2 * star.y);
    // The map draws it as the trade centre.
    EXPECT_NE(tradeCentreScreen.x, -1);
}

// ---- Start-up -----------------------------------------------------------------------------------

TEST_F(InputTest, StartUpBeginsAfreshEachTime) {
    run("key 2\nkey f\ntext so\ndown left");
    ASSERT_TRUE(Entry.active);
    TextFont.size = 30;
    PlainFont.size = 1000;
    std::snprintf(SaveGameDirectory, sizeof SaveGameDirectory, "/nowhere");
    galaxyVariant = 0;
    ASSERT_TRUE(shotStart());
    EXPECT_FALSE(Entry.active);
    EXPECT_STREQ(Entry.text, "");
    EXPECT_FALSE(Flight.active);
    EXPECT_EQ(TextFont.size, 18);
    EXPECT_EQ(PlainFont.size, 768);
    EXPECT_STREQ(SaveGameDirectory, "");
    EXPECT_EQ(galaxyVariant, 1);
    EXPECT_EQ(View.screen, StartMenu);
    EXPECT_EQ(currentHoverCode(), -1);
    run("key 2\ntick 3");
    EXPECT_EQ(View.offsetX, 0); // the left arrow held before is not held now
}

} // namespace
