// vantor-query savegame and report: the printed lines after a load, and files that do not load.
#include "app/savegames.h"
#include "base/viewstate.h"
#include "commander/report.h"
#include "commander/savegame.h"
#include "galaxy/sector.h"
#include "model/orbitview.h"
#include "platform/i_memory.h"
#include "support/query_runner.h"
#include "support/savefile_writer.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <sys/wait.h>

namespace {

// Single quotes let the space in "cmdr one.sav" pass the shell as one argument.
std::string shellQuoted(const std::string& path) {
    return "'" + path + "'";
}

SaveFilePlan player() {
    SaveFilePlan plan = newSaveFile();
    // The system is the last one in the list of the sector east of home, or index 0 when that list
    // is empty.
    int32_t count = loadCurrentSectorList(HomeSectorX + 1, HomeSectorY);
    putU32(plan.commander, 266,
           makeSystemId(HomeSectorX + 1, HomeSectorY, count > 0 ? count - 1 : 0));
    putU32(plan.commander, 192, 4);
    // Record 4's model is set from the first ship type with a non-zero divisor and a model of at
    // most 465.
    for (const ShipType& t : ShipTypes)
        if (t.divisor && t.model <= 465) {
            putU32(plan.objects, recordOffset(4) + 130, t.model);
            break;
        }
    plan.objects[recordOffset(4) + 208] = 5;
    putText(plan.commander, 21842, "Query");
    return plan;
}

TEST(QuerySavegame, PrintsTheStateAfterTheLoad) {
    TempFolder folder;
    SaveFilePlan plan = player();
    // The bad checksum is expected to print "crc error" while the load still succeeds and the
    // other lines follow.
    plan.badChecksum = true;
    std::string path = folder.write("cmdr one.sav", buildSaveFile(plan));
    QueryRun run = runQuery("savegame " + shellQuoted(path));
    ASSERT_EQ(run.status, 0) << run.out;

    // The same load in this process gives the values to expect.
    memoryReset();
    // Loading the same file in this process gives the view values the query must print.
    resetViewState();
    ASSERT_TRUE(openSaveGameFile(path.c_str()));
    char expected[1024];
    std::snprintf(expected, sizeof expected,
                  "crc\terror\ntradeCentre\t0x%08X\nfocus\t0x%08X\nsector\t%d\t%d\n"
                  "offsets\t%d\t%d\ntradeCentrePos\t%d\t%d\t%d\nhyperspaceRange\t%d\n"
                  "orbitFocus\t4\ntitle\tVantor Orbwick [Apr 29 2005] - [cmdr one.sav]\n",
                  static_cast<uint32_t>(View.tradeCentre), loadedMapFocus(), View.sectorX,
                  View.sectorY, View.offsetX, View.offsetY, View.tradeCentrePos[0],
                  View.tradeCentrePos[1], View.tradeCentrePos[2], View.hyperspaceRange);
    EXPECT_EQ(run.out, expected);
    EXPECT_GT(View.hyperspaceRange, 0);
}

TEST(QuerySavegame, FilesThatDoNotLoad) {
    TempFolder folder;
    SaveFilePlan cut = player();
    // The packed length of 50 makes the file too short to load.
    cut.packedLength = 50;
    std::string paths[] = {folder.path + "/missing.sav", folder.write("empty.sav", Bytes()),
                           folder.write("cut.sav", buildSaveFile(cut))};
    for (const std::string& path : paths) {
        QueryRun run = runQuery("savegame " + shellQuoted(path));
        EXPECT_EQ(run.status, 1) << path;
        EXPECT_EQ(run.out, "not loaded\n") << path;
        run = runQuery("report " + shellQuoted(path));
        EXPECT_EQ(run.status, 1) << path;
        EXPECT_EQ(run.out, "No ship loaded\n") << path;
    }
    // A missing path or too many arguments is expected to give status 2, apart from the 1 for a
    // file that does not load.
    EXPECT_EQ(runQuery("savegame").status, 2);
    EXPECT_EQ(runQuery("report a b").status, 2);
}

TEST(QueryReport, ReadableAndExact) {
    TempFolder folder;
    SaveFilePlan plan = player();
    putU32(plan.commander, 276, 15);
    std::string path = folder.write("report.sav", buildSaveFile(plan));

    QueryRun exact = runQuery("report " + shellQuoted(path) + " --exact");
    ASSERT_EQ(exact.status, 0);
    // The exact form has no raw carriage return: it writes the two characters \r and the escape
    // \xA2 instead.
    EXPECT_EQ(exact.out.find('\r'), std::string::npos);
    EXPECT_NE(exact.out.find("\\rHis bank account holds \\xA2"
                             "1.5.\\r"),
              std::string::npos);
    EXPECT_EQ(exact.out.back(), '\n');

    // Readable: the report built here, with line breaks and the cent sign in UTF-8.
    memoryReset();
    ASSERT_TRUE(openSaveGameFile(path.c_str()));
    buildCommanderReport(View.page);
    std::string expected;
    // Each carriage return becomes a newline and each 0xA2 byte becomes the UTF-8 pair C2 A2;
    // every other byte is copied.
    for (const char* p = View.page.text; *p; p++)
        expected += *p == '\r'                               ? std::string("\n")
                    : static_cast<unsigned char>(*p) == 0xA2 ? std::string("\xC2\xA2")
                                                             : std::string(1, *p);
    QueryRun readable = runQuery("report " + shellQuoted(path));
    ASSERT_EQ(readable.status, 0);
    // The readable output ends with one newline more than the converted page.
    EXPECT_EQ(readable.out, expected + "\n");
    EXPECT_NE(readable.out.find("\nHis bank account holds \xC2\xA2"
                                "1.5.\n"),
              std::string::npos);
}

} // namespace
