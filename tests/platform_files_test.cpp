// Files on this system: configuration paths, search patterns, directory listings with their file
// times, and the font search.
#include "platform/i_platform.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <sys/stat.h>

namespace {

namespace fs = std::filesystem;

// A fresh folder under /tmp for each test, removed afterwards.
class TempFolder : public ::testing::Test {
  protected:
    // mkdtemp replaces the six X's in place, so the name has to be a writable array rather than a
    // string literal; the ASSERT stops the test before root is set if creation fails.
    void SetUp() override {
        char name[] = "/tmp/vantor-platform-XXXXXX";
        ASSERT_NE(mkdtemp(name), nullptr);
        root = name;
    }
    // remove_all deletes the whole tree, including anything left by a test that failed partway.
    void TearDown() override { fs::remove_all(root); }

    // Tests build native paths with path() and derive the configuration form with backslashed(),
    // so both name the same file.
    std::string path(const std::string& relative) const { return root + "/" + relative; }
    void makeFile(const std::string& relative, const std::string& text = "x") const {
        // The folders are created first so nested names like "sub/data.txt" work; the ofstream
        // temporary closes at the end of the statement, so the text is flushed before any read.
        fs::create_directories(fs::path(path(relative)).parent_path());
        std::ofstream(path(relative)) << text;
    }
    // The same path written with the configuration's "\" separators.
    std::string backslashed(const std::string& relative) const {
        // The whole absolute path, root included, is converted, so "/tmp/d/sub/a" becomes
        // "\tmp\d\sub\a" and the function under test must turn every separator back.
        std::string s = path(relative);
        for (char& c : s)
            if (c == '/') c = '\\';
        return s;
    }

    std::string root;
};

// The memset and each case's room check how the path is cut: "abc\\def" with room 5 keeps room - 1
// = 4 characters, "abc/", then writes the terminator, and room 1 leaves only the terminator.
TEST(NativePath, TurnsBackslashesIntoSlashesAndFitsTheRoom) {
    struct Case {
        const char* path;
        size_t room;
        const char* expected;
    } cases[] = {
        {"saves\\commander\\game.sav", 64, "saves/commander/game.sav"},
        {"\\home\\me\\", 64, "/home/me/"},
        {"plain.txt", 64, "plain.txt"},
        {"", 64, ""},
        {"abc\\def", 5, "abc/"}, // cut to room - 1 characters and terminated
        {"abc", 1, ""},
    };
    for (const Case& c : cases) {
        char out[64];
        // Filling with '#' means no byte the function did not write is a zero by chance.
        std::memset(out, '#', sizeof out);
        platformNativePath(c.path, out, c.room);
        EXPECT_STREQ(out, c.expected) << c.path << " in " << c.room;
    }
    // With room 0 the function must write nothing at all, not even a terminator, so the single '#'
    // byte must survive.
    char untouched = '#';
    platformNativePath("abc", &untouched, 0);
    EXPECT_EQ(untouched, '#');
}

TEST_F(TempFolder, OpensFilesNamedWithBackslashes) {
    makeFile("sub/data.txt", "hello");
    FILE* f = platformOpenFile(backslashed("sub/data.txt").c_str(), "rb");
    ASSERT_NE(f, nullptr);
    // fread asks for 8 bytes, but the count of 5 shows the whole file and nothing more was read;
    // the zeroed buffer keeps the text terminated.
    char text[8] = {};
    EXPECT_EQ(std::fread(text, 1, sizeof text, f), 5u);
    EXPECT_STREQ(text, "hello");
    std::fclose(f);
    EXPECT_EQ(platformOpenFile("", "rb"), nullptr);
    EXPECT_EQ(platformOpenFile(backslashed("sub/missing.txt").c_str(), "rb"), nullptr);
}

TEST_F(TempFolder, ReadsWholeFilesWithinALimit) {
    std::string big(200000, 'v'); // more than the first read takes
    makeFile("big.txt", big);
    makeFile("empty.txt", "");
    // size starts at 1 so the checks prove it is overwritten, both with 200000 and with 0 for the
    // empty file.
    size_t size = 1;
    uint8_t* data = platformReadFile(backslashed("big.txt").c_str(), 1 << 20, &size);
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(size, big.size());
    // A std::string built from a char pointer stops at the first zero byte, so equality shows a
    // zero right after the 200000 'v's.
    EXPECT_EQ(std::string(reinterpret_cast<char*>(data)), big); // zero bytes follow the data
    std::free(data);
    // An empty file still yields a buffer, not null, holding just the terminating zero.
    data = platformReadFile(path("empty.txt").c_str(), 100, &size);
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(size, 0u);
    EXPECT_EQ(data[0], 0);
    std::free(data);
    // Too large, a folder, a missing file, a device that never ends: nothing.
    EXPECT_EQ(platformReadFile(path("big.txt").c_str(), 1000, &size), nullptr);
    // root is a folder, so the read must fail rather than return its bytes.
    EXPECT_EQ(platformReadFile(root.c_str(), 1000, &size), nullptr);
    EXPECT_EQ(platformReadFile(path("missing").c_str(), 1000, &size), nullptr);
    // /dev/zero has no end, so the read cannot finish within the limit of 1048576 bytes and must
    // give null.
    EXPECT_EQ(platformReadFile("/dev/zero", 1 << 20, &size), nullptr);
}

TEST_F(TempFolder, ReadsATextFileUpToItsFirstZeroByte) {
    // The length 19 keeps the embedded zero; "first line\r\n" is 12 characters, so a length of 12
    // shows reading stops at the zero and keeps the CR LF.
    makeFile("notes.txt", std::string("first line\r\n\0hidden", 19));
    size_t length = 0;
    char* text = platformReadTextFile(path("notes.txt").c_str(), 100, &length);
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(length, 12u);
    EXPECT_STREQ(text, "first line\r\n");
    std::free(text);
    EXPECT_EQ(platformReadTextFile(path("missing").c_str(), 100, &length), nullptr);
}

// saves holds two .sav files and the folder zfolder, so "saves/z*" can only match the folder;
// "odd*name?" is a real folder whose name holds the wildcard characters.
TEST_F(TempFolder, FindFirstTellsWhatThePatternFindsFirst) {
    makeFile("saves/a.sav");
    makeFile("saves/b.sav");
    fs::create_directories(path("saves/zfolder"));
    fs::create_directories(path("games [2005]/saves"));
    makeFile("odd*name?/x.txt");
    struct Case {
        std::string pattern;
        PathKind expected;
    } cases[] = {
        {backslashed("saves"), PathDirectory},
        {backslashed("saves\\"), PathDirectory},
        {backslashed("saves/a.sav"), PathFile},
        {backslashed("saves/none.sav"), PathMissing},
        {backslashed("nowhere/a.sav"), PathMissing},
        {backslashed("saves/*.sav"), PathFile},
        {backslashed("saves/?.sav"), PathFile},
        {backslashed("saves/z*"), PathDirectory},
        {backslashed("saves/*.dat"), PathMissing},
        // "[" is no wildcard: folder names with brackets are found as they are.
        {backslashed("games [2005]/saves"), PathDirectory},
        {backslashed("games [2005]/*"), PathDirectory},
        {backslashed("games [2]005]"), PathMissing},
        // Wildcards count only in the last part; in a folder name they stand for themselves.
        {backslashed("s*/a.sav"), PathMissing},
        {backslashed("*/*"), PathMissing},
        {backslashed("odd*name?/x.txt"), PathFile},
        {backslashed("odd*name?/*.txt"), PathFile},
        {backslashed("saves/*/"), PathMissing},
        {"", PathMissing},
    };
    // Each failing pattern is printed with its expectation.
    for (const Case& c : cases)
        EXPECT_EQ(platformFindFirst(c.pattern.c_str()), c.expected) << c.pattern;
}

// Listed copies the entry's fields so they outlive the visitor call.
struct Listed {
    bool isDirectory;
    uint64_t lastWriteTime;
    uint64_t creationTime;
};

// context must point to a std::map<std::string, Listed>; a repeated name overwrites the earlier
// one, and returning true keeps the listing going.
bool collect(const DirectoryEntry& entry, void* context) {
    (*static_cast<std::map<std::string, Listed>*>(context))[entry.name] =
        Listed{entry.isDirectory, entry.lastWriteTime, entry.creationTime};
    return true;
}

TEST_F(TempFolder, ListsEntriesWithFoldersFlaggedAndWindowsFileTimes) {
    makeFile("list/first.sav");
    makeFile("list/.hidden");
    fs::create_directories(path("list/inner"));
    // 29 April 2005, 12:00:00.123456789 UTC; the ticks keep whole 100 ns.
    const timespec times[2] = {{1114776000, 123456789}, {1114776000, 123456789}};
    // times[0] is the access time and times[1] the modification time; 123456789 ns divided by 100
    // gives 1234567 ticks, and the remaining 89 ns are dropped.
    ASSERT_EQ(utimensat(AT_FDCWD, path("list/first.sav").c_str(), times, 0), 0);

    std::map<std::string, Listed> seen;
    ASSERT_TRUE(platformListDirectory(backslashed("list").c_str(), collect, &seen));
    // .hidden is counted, so names starting with a dot are listed.
    ASSERT_EQ(seen.size(), 3u); // "." and ".." are left out
    EXPECT_FALSE(seen["first.sav"].isDirectory);
    EXPECT_TRUE(seen["inner"].isDirectory);
    EXPECT_FALSE(seen[".hidden"].isDirectory);
    // Seconds from 1601 to 1970 are 11644473600; the time counts in 100 ns ticks.
    EXPECT_EQ(seen["first.sav"].lastWriteTime,
              (1114776000ull + 11644473600ull) * 10000000ull + 1234567);
    // The creation time, where the file system keeps one, lies after September 2020, when this test
    // was written.
    if (seen["first.sav"].creationTime) {
        // A zero creation time means the file system keeps none, so this check runs only when it
        // is nonzero.
        EXPECT_GT(seen["first.sav"].creationTime, (1600000000ull + 11644473600ull) * 10000000ull);
    }
}

TEST_F(TempFolder, ListingStopsWhenTheVisitorSaysSoAndFailsForMissingFolders) {
    for (const char* name : {"a", "b", "c", "d"}) makeFile(std::string("many/") + name);
    int visits = 0;
    // The visitor returns true on the first call (1 < 2) and false on the second (2 < 2), so
    // listing stops after two entries and still reports success.
    auto visitTwo = [](const DirectoryEntry&, void* context) {
        return ++*static_cast<int*>(context) < 2;
    };
    EXPECT_TRUE(platformListDirectory(path("many").c_str(), visitTwo, &visits));
    EXPECT_EQ(visits, 2);

    std::map<std::string, Listed> seen;
    // A failed listing never calls the visitor, so seen stays empty through all three calls.
    EXPECT_FALSE(platformListDirectory(path("missing").c_str(), collect, &seen));
    EXPECT_FALSE(platformListDirectory("", collect, &seen));
    EXPECT_FALSE(platformListDirectory(path("many/a").c_str(), collect, &seen)); // a file
    EXPECT_TRUE(seen.empty());
}

TEST(FontSearch, FindsSystemFontsInSubfoldersAndNothingElse) {
    char found[512];
    ASSERT_TRUE(platformFindFontFile("DejaVuSans.ttf", found, sizeof found))
        << "the package fonts-dejavu-core provides it";
    std::string path = found;
    EXPECT_EQ(path.substr(path.rfind('/')), "/DejaVuSans.ttf");
    EXPECT_EQ(path.rfind("/usr/share/fonts/", 0), 0u);
    EXPECT_TRUE(fs::is_regular_file(path));

    EXPECT_FALSE(platformFindFontFile("NoSuchFontAnywhere-Qx7.ttf", found, sizeof found));
    EXPECT_FALSE(platformFindFontFile("", found, sizeof found));
    // A name containing folders is not matched against a relative path below the font folders.
    EXPECT_FALSE(platformFindFontFile("truetype/dejavu/DejaVuSans.ttf", found, sizeof found));
    // A path longer than the room is no result rather than a cut one.
    EXPECT_FALSE(platformFindFontFile("DejaVuSans.ttf", found, 10));
}

TEST_F(TempFolder, FontSearchLooksInTheUsersFontFolder) {
    makeFile(".local/share/fonts/mine/deep/MyOwnFont-Zq4.ttf");
    const char* home = std::getenv("HOME");
    // The value is copied because setenv may invalidate the pointer getenv returned.
    std::string savedHome = home ? home : "";
    setenv("HOME", root.c_str(), 1);
    char found[512] = {};
    bool ok = platformFindFontFile("MyOwnFont-Zq4.ttf", found, sizeof found);
    if (home)
        setenv("HOME", savedHome.c_str(), 1);
    else
        unsetenv("HOME");
    // ok is asserted only after HOME is restored, since a failing ASSERT returns at once and would
    // leave HOME pointing into a folder that TearDown deletes.
    ASSERT_TRUE(ok);
    EXPECT_EQ(std::string(found), path(".local/share/fonts/mine/deep/MyOwnFont-Zq4.ttf"));
}

} // namespace
