// The commander's side of the real program: a save-game folder named by the configuration, the
// list of its files, loading one by a click or the last saved position, the window title after a
// load, the commander report and the orbit view.
#include "commander/savegame.h"
#include "galaxy/content.h"
#include "galaxy/sector.h"
#include "program_folder.h"
#include "program_test.h"
#include "screens.h"
#include "support/savefile_writer.h"

#include <X11/keysym.h>
#include <gtest/gtest.h>

#include <csignal>
#include <string>

namespace {

// The save folder lies two levels down, so the configuration's "\" separators are put to use.
const char* const SaveFolder = "game/saves";

// Three save games, written in this order, with file times that put them in another: the list
// must show bravo.sav (the newest) first.
struct SaveGameFile {
    const char* name;
    const char* commander;
    time_t time; // seconds since 1970
};
const SaveGameFile SaveGames[] = {
    {"alpha.sav", "Alpha", 1114772400},     // 29 Apr 2005 11:00
    {"bravo.sav", "Bravo", 1114779600},     // 29 Apr 2005 13:00
    {"charlie.sav", "Charlie", 1114765200}, // 29 Apr 2005 09:00
};
const char* const NewestFile = "bravo.sav";
const char* const NoFilesMessage = "Could not find any files";

constexpr int Player = 5;   // the player's ship
constexpr int Planet = 114; // the body it flies near; the orbit view turns about slot 114 too

const ShipType* namedShip() {
    for (const ShipType& t : ShipTypes)
        if (t.name[0] && t.model >= 1 && t.model <= 465) return &t;
    return nullptr;
}

// A commander near the home star, whose ship flies near a planet: both show in the orbit view.
Bytes saveGame(const char* commander) {
    SaveFilePlan s = newSaveFile();
    const uint32_t timeLow = 0x1234, day = 3330;
    putU32(s.commander, 0, timeLow);
    putU32(s.commander, 4, day);
    putU32(s.commander, 192, Player);
    putU32(s.commander, 266, makeSystemId(HomeSectorX, HomeSectorY, 0));
    putText(s.commander, 21842, commander);

    s.objects[Planet] = 0x21;
    size_t planet = recordOffset(Planet);
    putU32(s.objects, planet + 130, 138); // a body model drawn 20 pixels wide at depth 2000
    putU32(s.objects, planet + 168, timeLow);
    putU32(s.objects, planet + 172, day);
    putText(s.objects, planet + 292, "Ardent");

    s.objects[Player] = 0x41;
    size_t ship = recordOffset(Player);
    putU32(s.objects, ship + 66, 400);
    putU32(s.objects, ship + 74, static_cast<uint32_t>(-300));
    s.objects[ship + 86] = Planet;
    s.objects[ship + 254] = Planet;
    if (const ShipType* type = namedShip()) putU32(s.objects, ship + 130, type->model);
    putU32(s.objects, ship + 168, timeLow);
    putU32(s.objects, ship + 172, day);
    putText(s.objects, ship + 292, "AB-123");
    return buildSaveFile(s);
}

std::string loadedTitle(const std::string& file) {
    return std::string(ProgramTitle) + " - [" + file + "]";
}

// Where the title screen has its menu (with no ship model drawn behind it, as in these folders).
Screenshot middleOfPage(const Screenshot& s) {
    return cropped(s, 60, 160, s.width - 120, 170);
}

bool showsTitleMenu(const Screenshot& s) {
    return showsRuledPage(s) && countTextGreys(middleOfPage(s)) > 0;
}

// The list: a ruled page with the first entry's name at the top left and nothing in the middle.
bool showsSaveGameList(const Screenshot& s) {
    return showsRuledPage(s) && countTextGreys(cropped(s, 24, 10, 60, 24)) > 0 &&
           countTextGreys(middleOfPage(s)) == 0;
}

class Commander : public ProgramTest {
  protected:
    // A folder with a configuration naming the save folder, and no fonts: the bitmap font draws,
    // 18 pixels high. The tests put the save games in.
    void SetUp() override {
        ASSERT_FALSE(folder.path.empty());
        ASSERT_TRUE(folder.write("VantorOrbwick.cfg",
                                 "; Written by the end-to-end tests\n"
                                 "Vantordirectory " +
                                     configurationPath(folder.path + "/" + SaveFolder) + "\n"));
    }

    void writeSaveGames() {
        for (const SaveGameFile& f : SaveGames) {
            std::string name = std::string(SaveFolder) + "/" + f.name;
            ASSERT_TRUE(folder.write(name, saveGame(f.commander)));
            ASSERT_TRUE(folder.setFileTime(name, f.time));
        }
    }

    void startOnTheTitleScreen() {
        ASSERT_NO_FATAL_FAILURE(start(folder.path));
        ASSERT_TRUE(waitForFrame(showsTitleMenu)) << keepShot("title");
    }

    bool waitForTitle(const std::string& title) {
        return waitUntil([&] { return windowTitle(program.window) == title; }, WaitLimitMs);
    }

    // Five on the title screen with an empty save folder: the box that says so. On the bare test
    // display it cannot be shown and its text goes to the error output; with the font lent it is
    // a window, of a process that SDL starts for it.
    void askForTheListOfNoSaveGames(bool boxWindow) {
        ASSERT_TRUE(folder.makeFolder(SaveFolder));
        if (boxWindow) {
            ASSERT_TRUE(fontLent = lendMessageBoxFont());
        }
        ASSERT_NO_FATAL_FAILURE(startOnTheTitleScreen());
        errorBoxExpected = true;
        pressKey(XK_5);
        if (boxWindow) {
            ASSERT_TRUE(waitUntil([&] { return messageBoxWindowShown(program, ErrorCaption); },
                                  WaitLimitMs))
                << programErrors(program);
            return;
        }
        std::string text;
        EXPECT_TRUE(waitUntil(
            [&] { return !(text = messageBoxText(program, ErrorCaption)).empty(); }, WaitLimitMs));
        EXPECT_EQ(text, NoFilesMessage);
    }

    void TearDown() override {
        ProgramTest::TearDown();
        if (fontLent) giveBackMessageBoxFont();
    }

    bool fontLent = false;
    ProgramFolder folder;
};

TEST_F(Commander, FiveListsTheSaveGamesAndAClickOnTheFirstLoadsTheNewest) {
    ASSERT_NO_FATAL_FAILURE(writeSaveGames());
    ASSERT_NO_FATAL_FAILURE(startOnTheTitleScreen());
    pressKey(XK_5);
    ASSERT_TRUE(waitForFrame(showsSaveGameList)) << keepShot("list");
    Screenshot list = shot;

    // The first entry's name is drawn at (24, 28); its hotspot reaches 18 pixels above and below.
    clickAt(program, 30, 24);
    ASSERT_TRUE(waitForTitle(loadedTitle(NewestFile))) << windowTitle(program.window);
    ASSERT_TRUE(waitForFrame(showsReportPage)) << keepShot("report");
    Screenshot report = shot;
    EXPECT_GT(differingPixels(report, list), 0);

    // Q leaves the report for the map and comes back to it.
    pressKey(XK_q);
    ASSERT_TRUE(waitForFrame(showsStarMap)) << keepShot("map");
    pressKey(XK_q);
    ASSERT_TRUE(waitForFrame(showsReportPage)) << keepShot("report again");

    // P shows the orbit view: the same page with the ship and the planet drawn on it.
    pressKey(XK_p);
    ASSERT_TRUE(waitForFrame(showsOrbitViewPage)) << keepShot("orbit view");
    EXPECT_GT(differingPixels(shot, report), 0);
    EXPECT_EQ(windowTitle(program.window), loadedTitle(NewestFile));
}

TEST_F(Commander, FourLoadsTheLastSavedPosition) {
    ASSERT_NO_FATAL_FAILURE(writeSaveGames());
    ASSERT_NO_FATAL_FAILURE(startOnTheTitleScreen());
    pressKey(XK_4);
    ASSERT_TRUE(waitForFrame(showsReportPage)) << keepShot("report");
    EXPECT_TRUE(waitForTitle(loadedTitle(NewestFile))) << windowTitle(program.window);
}

TEST_F(Commander, FiveWithAnEmptySaveFolderSaysSoAndStaysOnTheTitleScreen) {
    ASSERT_NO_FATAL_FAILURE(askForTheListOfNoSaveGames(false));
    EXPECT_EQ(windowTitle(program.window), ProgramTitle);
    EXPECT_TRUE(waitForFrame(showsTitleMenu)) << keepShot("title");
    pressKey(XK_1);
    EXPECT_TRUE(waitForFrame(showsStarMap)) << keepShot("map");
}

// The program waits while its box is open, and goes on once the user closes it.
TEST_F(Commander, FiveWithAnEmptySaveFolderShowsABoxUntilItIsClosed) {
    ASSERT_NO_FATAL_FAILURE(askForTheListOfNoSaveGames(true));
    closeMessageBoxes(program, ErrorCaption);
    ASSERT_TRUE(
        waitUntil([&] { return !messageBoxWindowShown(program, ErrorCaption); }, WaitLimitMs));
    pressKey(XK_1);
    EXPECT_TRUE(waitForFrame(showsStarMap)) << keepShot("map");
    EXPECT_EQ(programErrors(program), "");
}

// Stopping the program while its box is open stops the box's process too: no later test may
// find its window.
TEST_F(Commander, StoppingTheProgramWithItsErrorBoxOpenLeavesNoWindow) {
    ASSERT_NO_FATAL_FAILURE(askForTheListOfNoSaveGames(true));
    pid_t group = program.pid;
    stopProgram(&program);
    EXPECT_TRUE(waitUntil([] { return windowsTitled(ErrorCaption).empty(); }, WaitLimitMs));
    EXPECT_NE(kill(-group, 0), 0) << "a process of the program is left";
}

} // namespace
