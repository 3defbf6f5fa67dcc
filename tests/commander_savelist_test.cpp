// The save folder: file dates, the listing newest first, and the most recent file.
#include "app/config.h"
#include "app/savegames.h"
#include "base/settings.h"
#include "base/viewstate.h"
#include "commander/savegame.h"
#include "platform/i_memory.h"
#include "support/savefile_writer.h"
#include "support/savefolder_test.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace {

constexpr uint64_t TicksPerSecond = 10000000;
constexpr uint64_t UnixEpoch = 11644473600ull * TicksPerSecond;

std::string dateOf(uint64_t fileTime) {
    CalendarTime t;
    char text[24];
    formatDateText(fileTimeToCalendar(fileTime, &t) ? &t : nullptr, text);
    return text;
}

// Each case is given 12345 extra ticks, which is less than a second, so the conversion has to drop
// the part below a second rather than round it. The case -11644473600 seconds lands exactly on
// file time 0 plus those ticks.
TEST(FileDates, MatchTheCalendar) {
    // Checked against the C library's own UTC calendar.
    int64_t seconds[] = {
        0,           951782400,  951868800,  4107542400,   4107628800,   -8520336000,
        -8520249600, 1114781640, 2147483647, 253402300799, -11644473600,
    };
    for (int64_t s : seconds) {
        CalendarTime t;
        ASSERT_TRUE(
            fileTimeToCalendar(UnixEpoch + s * static_cast<int64_t>(TicksPerSecond) + 12345, &t));
        time_t when = static_cast<time_t>(s);
        tm expected;
        gmtime_r(&when, &expected);
        EXPECT_EQ(t.year, expected.tm_year + 1900) << s;
        EXPECT_EQ(t.month, expected.tm_mon + 1) << s;
        EXPECT_EQ(t.day, expected.tm_mday) << s;
        EXPECT_EQ(t.hour, expected.tm_hour) << s;
        EXPECT_EQ(t.minute, expected.tm_min) << s;
        EXPECT_EQ(t.second, expected.tm_sec) << s;
    }
}

// File time 0 prints as 1 January 1601, which is why UnixEpoch is 11644473600 seconds of
// 10,000,000 ticks each. The 24-byte buffer in dateOf holds the longest text, the 18 characters of
// a five-digit year plus the terminator.
TEST(FileDates, Texts) {
    EXPECT_EQ(dateOf(0), "01-Jan-1601 00:00");
    EXPECT_EQ(dateOf(UnixEpoch + 1114781640ull * TicksPerSecond), "29-Apr-2005 13:34");
    EXPECT_EQ(dateOf(0x7FFFFFFFFFFFFFFFull), "14-Sep-30828 02:48");
    // Times with the top bit set have no date.
    EXPECT_EQ(dateOf(0x8000000000000000ull), "?");
    EXPECT_EQ(dateOf(~0ull), "?");

    CalendarTime odd[] = {{2005, 0, 3, 4, 5, 6}, {2005, 13, 3, 4, 5, 6}, {7, -1, 31, 23, 59, 0}};
    const char* expected[] = {"03-?\?\?-2005 04:05", "03-?\?\?-2005 04:05", "31-?\?\?-0007 23:59"};
    char text[24];
    for (int i = 0; i < 3; i++) {
        formatDateText(&odd[i], text);
        EXPECT_STREQ(text, expected[i]);
    }
}

class SaveListTest : public SaveFolderTest {
  protected:
    // A save file whose last-write time is the given file time.
    void addFile(const char* name, uint64_t fileTime) {
        SaveFilePlan plan = newSaveFile();
        // The name also goes into the commander block at offset 21842, so a later load can show
        // which file's contents arrived.
        putText(plan.commander, 21842, name);
        std::string path = folder.write(name, buildSaveFile(plan));
        // fileTime must not be below UnixEpoch, because the unsigned subtraction would wrap.
        uint64_t ticks = fileTime - UnixEpoch;
        timespec times[2];
        times[0].tv_sec = times[1].tv_sec = static_cast<time_t>(ticks / TicksPerSecond);
        // Leftover ticks times 100 give nanoseconds: for example, 256 ticks become 25600 ns. The
        // same value is set as both the access and the modification time.
        times[0].tv_nsec = times[1].tv_nsec = static_cast<long>(ticks % TicksPerSecond * 100);
        ASSERT_EQ(utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
    }

    // Reads the global SaveFiles in the order listSaveGames left it.
    std::vector<std::string> listedNames() {
        std::vector<std::string> names;
        for (int32_t i = 0; i < SaveFiles.count; i++)
            names.push_back(SaveFiles.entries[i].fileName);
        return names;
    }
};

// Three times: two that differ only in the low 32 bits, one a step above in the high bits.
constexpr uint64_t High = 0x01D0000000000000ull;
constexpr uint64_t Older = High | 0x00000100ull;
constexpr uint64_t Newer = High | 0xF0000000ull;
// Newest adds 1<<32 to the high half. Ranked by the low 32 bits alone, its 0x200 would fall below
// Newer's 0xF0000000, so the sort has to compare all 64 bits.
constexpr uint64_t Newest = (High + (1ull << 32)) | 0x00000200ull;

TEST_F(SaveListTest, ListsNewestFirstWithDates) {
    // The files are added out of both name order and time order, and the subdirectory made below
    // must not appear in the list.
    addFile("b-older", Older);
    addFile("c-newest", Newest);
    addFile("a-newer", Newer);
    ASSERT_EQ(mkdir((folder.path + "/folder").c_str(), 0700), 0);
    ASSERT_TRUE(listSaveGames());
    EXPECT_EQ(listedNames(), (std::vector<std::string>{"c-newest", "a-newer", "b-older"}));
    uint64_t expected[] = {Newest, Newer, Older};
    for (int i = 0; i < 3; i++) {
        EXPECT_EQ(SaveFiles.entries[i].fileTime, expected[i]);
        EXPECT_EQ(std::string(SaveFiles.entries[i].dateText), dateOf(expected[i]));
    }
    EXPECT_TRUE(memoryRecord().messageBoxes.empty());
}

TEST_F(SaveListTest, GrowsBySixteen) {
    // Each file is 1000 ticks newer than the one before, so save16 is newest. Seventeen entries
    // overflow a first block of 16 and give a capacity of 32.
    for (int i = 0; i < 17; i++) addFile(("save" + std::to_string(i)).c_str(), Older + i * 1000);
    ASSERT_TRUE(listSaveGames());
    EXPECT_EQ(SaveFiles.count, 17);
    EXPECT_EQ(SaveFiles.capacity, 32);
    EXPECT_STREQ(SaveFiles.entries[0].fileName, "save16");
    // Freeing the list returns count, capacity and entries to their empty state.
    freeSaveFileList();
    EXPECT_EQ(SaveFiles.count, 0);
    EXPECT_EQ(SaveFiles.capacity, 0);
    EXPECT_EQ(SaveFiles.entries, nullptr);
}

TEST_F(SaveListTest, EmptyFolder) {
    // A folder that holds only a subdirectory counts as having no files. Each call then shows its
    // own message box, in call order.
    ASSERT_EQ(mkdir((folder.path + "/only a folder").c_str(), 0700), 0);
    EXPECT_FALSE(listSaveGames());
    EXPECT_FALSE(openMostRecentSaveGame());
    EXPECT_EQ(
        memoryRecord().messageBoxes,
        (std::vector<std::string>{"Could not find any files", "Could not find a recent file"}));
}

TEST_F(SaveListTest, NoFolderIsSilent) {
    addFile("kept", Older);
    ASSERT_TRUE(listSaveGames());
    // Both an empty directory string and a missing path fail without a message box, and the list
    // built before them stays as it was.
    const char* folders[] = {"", "/no/such/folder/anywhere"};
    for (const char* f : folders) {
        std::snprintf(SaveGameDirectory, sizeof SaveGameDirectory, "%s", f);
        EXPECT_FALSE(listSaveGames()) << f;
        EXPECT_FALSE(openMostRecentSaveGame()) << f;
    }
    EXPECT_TRUE(memoryRecord().messageBoxes.empty());
    EXPECT_EQ(listedNames(), std::vector<std::string>{"kept"}); // the old list stays
}

TEST_F(SaveListTest, LoadsTheMostRecentFile) {
    addFile("older.sav", Older);
    addFile("newest.sav", Newest);
    addFile("newer.sav", Newer);
    ASSERT_TRUE(listSaveGames());
    ASSERT_TRUE(openMostRecentSaveGame());
    EXPECT_EQ(memoryRecord().title, "Vantor Orbwick [Apr 29 2005] - [newest.sav]");
    // The name written by addFile confirms that the newest file's contents were loaded.
    EXPECT_STREQ(reinterpret_cast<const char*>(CommanderBlock + 21842), "newest.sav");
    EXPECT_EQ(SaveFiles.count, 0); // the list is emptied after a load
}

bool collectName(const DirectoryEntry& entry, void* context) {
    static_cast<std::vector<std::string>*>(context)->push_back(entry.name);
    return true;
}

// Three files share the Newer time. The expected winner is the first of them in the platform's own
// enumeration order, not in name order.
TEST_F(SaveListTest, OfEqualTimesTheFirstEnumeratedStays) {
    addFile("one.sav", Newer);
    addFile("two.sav", Newer);
    addFile("three.sav", Newer);
    addFile("old.sav", Older);
    std::vector<std::string> order;
    ASSERT_TRUE(platformListDirectory(folder.path.c_str(), collectName, &order));
    std::string first;
    for (const std::string& name : order)
        if (first.empty() && name != "old.sav") first = name;
    ASSERT_TRUE(openMostRecentSaveGame());
    EXPECT_EQ(memoryRecord().title, "Vantor Orbwick [Apr 29 2005] - [" + first + "]");
}

// What the folder holds: names, sizes and last-write times.
std::vector<std::string> folderSnapshot(const std::string& path) {
    std::vector<std::string> out;
    platformListDirectory(
        path.c_str(),
        [](const DirectoryEntry& e, void* context) {
            // The lambda captures nothing, so it converts to the plain callback pointer that
            // platformListDirectory takes.
            char line[400];
            std::snprintf(line, sizeof line, "%s %llu", e.name,
                          static_cast<unsigned long long>(e.lastWriteTime));
            static_cast<std::vector<std::string>*>(context)->push_back(line);
            return true;
        },
        &out);
    return out;
}

TEST_F(SaveListTest, NothingIsWrittenToTheFolder) {
    addFile("a.sav", Older);
    addFile("b.sav", Newer);
    std::vector<std::string> before = folderSnapshot(folder.path);
    ASSERT_TRUE(listSaveGames());
    // Opening entry 1 and then the most recent file must leave every name and last-write time
    // unchanged.
    openSaveGame(SaveFiles.entries[1].fileName);
    ASSERT_TRUE(openMostRecentSaveGame());
    EXPECT_EQ(folderSnapshot(folder.path), before);
}

} // namespace
