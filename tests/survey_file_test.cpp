// The survey database file: sections, depths, body text and the notice when there is none.
#include "galaxy/survey.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

namespace {

class SurveyFile : public ::testing::Test {
  protected:
    // Survey data is global and loads only once, so it is freed before each test. Otherwise a list
    // from an earlier test would stay.
    void SetUp() override {
        char pattern[] = "/tmp/survey-test-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        folder = pattern;
        freeSurveyData();
    }
    void TearDown() override {
        // Only gps2data.txt is removed before `rmdir`; any other file left in the folder would
        // make `rmdir` fail.
        freeSurveyData();
        std::remove((folder + "/gps2data.txt").c_str());
        rmdir(folder.c_str());
    }
    // Always the same file name, overwritten each time, so tests that load again must free the
    // data first.
    std::string write(const std::string& bytes) {
        std::string path = folder + "/gps2data.txt";
        FILE* f = std::fopen(path.c_str(), "wb");
        std::fwrite(bytes.data(), 1, bytes.size(), f);
        std::fclose(f);
        return path;
    }
    std::string folder;
};

std::string escaped(const char* s) {
    std::string out;
    for (; *s; s++)
        out += *s == '\r' ? std::string("\\r") : *s == '\n' ? "\\n" : std::string(1, *s);
    return out;
}

// One line per node: depth, number, title, text (or -), and the number of its first child.
std::string dump() {
    std::string out;
    // Walks the list by `next` in file order; a child is shown by its number, not its position.
    for (const SurveyNode* n = SurveyList; n; n = n->next) {
        out += std::to_string(n->depth) + " " + std::to_string(n->number) + " [" +
               escaped(n->title) + "] " + (n->text ? "\"" + escaped(n->text) + "\"" : "-");
        if (n->firstChild) out += " > " + std::to_string(n->firstChild->number);
        out += "\n";
    }
    return out;
}

struct Case {
    const char* name;
    std::string file;
    const char* nodes;
};

TEST_F(SurveyFile, ParsesSectionsDepthsAndText) {
    const Case cases[] = {
        {"a child one tab deeper", "[Sol]\r\n\t[Earth]\r\n", "0 0 [Sol] - > 1\n1 1 [Earth] -\n"},
        {"line feeds only", "[Sol]\nwarm\n\t[Earth]\nwet\n",
         "0 0 [Sol] \"warm\" > 1\n1 1 [Earth] \"wet\"\n"},
        {"carriage returns only", "[Sol]\rwarm\r\t[Earth]\r",
         "0 0 [Sol] \"warm\" > 1\n1 1 [Earth] -\n"},
        {"blank lines between body lines", "[Sol]\r\none\r\n\r\n\r\ntwo\n\n\rthree\r\n",
         "0 0 [Sol] \"one\\rtwo\\rthree\"\n"},
        {"tabs before body text are dropped", "[Sol]\n\t\tindented\n", "0 0 [Sol] \"indented\"\n"},
        {"lines holding only tabs are empty", "[Sol]\n\t\t\n\t\n[Vega]\n",
         "0 0 [Sol] -\n0 1 [Vega] -\n"},
        {"no closing bracket", "[Sol system\n", "0 0 [Sol system] -\n"},
        {"only the last bracket goes", "[Sol]]\n", "0 0 [Sol]] -\n"},
        {"an empty title", "[]\n", "0 0 [] -\n"},
        {"the first section is top level", "\t\t[Sol]\n\t\t[Earth]\n\t\t\t[Moon]\n",
         "0 0 [Sol] - > 1\n2 1 [Earth] - > 2\n3 2 [Moon] -\n"},
        {"text before the first section is ignored", "preamble\n\tmore\n[Sol]\nbody\n",
         "0 0 [Sol] \"body\"\n"},
        {"a last section line without line end keeps its brackets", "[Sol]\n\t[Earth]",
         "0 0 [Sol] - > 1\n1 1 [[Earth]] -\n"},
        {"a last body line without line end", "[Sol]\none\ntwo", "0 0 [Sol] \"one\\rtwo\"\n"},
        {"siblings and shallower nodes are no children", "[A]\n\t[B]\n\t[C]\n\t\t\t[D]\n[E]\n",
         "0 0 [A] - > 1\n1 1 [B] -\n1 2 [C] - > 3\n3 3 [D] -\n0 4 [E] -\n"},
        {"a NUL byte ends the text", std::string("[Sol]\nbody\n\0[Vega]\n", 19),
         "0 0 [Sol] \"body\"\n"},
        {"brackets inside body text", "[Sol]\nsee [Earth]\n", "0 0 [Sol] \"see [Earth]\"\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case is loaded into a freshly freed list; without `freeSurveyData` at the end, the
        // next load would keep this list.
        loadSurveyDataFrom(write(c.file).c_str());
        EXPECT_EQ(dump(), c.nodes);
        freeSurveyData();
    }
}

TEST_F(SurveyFile, FilesWithoutSectionsGiveNoList) {
    for (const char* file : {"", "\r\n\r\n", "just a note\nand another\n"}) {
        loadSurveyDataFrom(write(file).c_str());
        EXPECT_EQ(SurveyList, nullptr) << escaped(file);
    }
    // A file that does not exist also leaves the list empty.
    loadSurveyDataFrom((folder + "/missing.txt").c_str());
    EXPECT_EQ(SurveyList, nullptr);
}

TEST_F(SurveyFile, ManyBodyLinesJoinInOrder) {
    // Lines of growing length, so that the text grows past many sizes of its store; the second
    // section starts afresh.
    std::string file = "[Long]\n", expected;
    for (int i = 0; i < 3000; i++) {
        std::string line = std::to_string(i) + std::string(i % 50, 'x');
        file += "\t" + line + (i % 7 ? "\n" : "\r\n\r\n");
        expected += (i ? "\r" : "") + line;
    }
    // The second section's last line has no line end, and its text must not carry on from the
    // first section's.
    file += "[Short]\nA\nB";
    loadSurveyDataFrom(write(file).c_str());
    ASSERT_NE(SurveyList, nullptr);
    ASSERT_NE(SurveyList->text, nullptr);
    EXPECT_EQ(SurveyList->text, expected);
    ASSERT_NE(SurveyList->next, nullptr);
    EXPECT_STREQ(SurveyList->next->text, "A\rB");
}

TEST_F(SurveyFile, LoadsOnlyOnce) {
    loadSurveyDataFrom(write("[Sol]\n").c_str());
    SurveyNode* first = SurveyList;
    // A second load, even of a different file, keeps the first list: same pointer, same title.
    loadSurveyDataFrom(write("[Vega]\n").c_str());
    EXPECT_EQ(SurveyList, first);
    EXPECT_STREQ(SurveyList->title, "Sol");
}

// The screen reads "gps2data.txt" from the current directory.
TEST_F(SurveyFile, ScreenTextIsEmptyOrTheNotice) {
    char previous[4096];
    // The working directory is saved so it can be restored after the screen reads from the test
    // folder.
    ASSERT_NE(getcwd(previous, sizeof previous), nullptr);
    ASSERT_EQ(chdir(folder.c_str()), 0);
    static PageText page;
    appendText(page, "old text");
    // No file yet: the notice replaces the page's old text and no list is made.
    surveyScreenText(page);
    EXPECT_STREQ(page.text, "Uplink to the GPS Database is currently not available.\r\r"
                            "We apologize for any inconvenience.");
    EXPECT_EQ(SurveyList, nullptr);

    write("[Sol]\n\t[Earth]\n");
    // The earlier failed load does not stop this one: the list now loads and the screen text is
    // empty.
    surveyScreenText(page);
    EXPECT_STREQ(page.text, "");
    EXPECT_EQ(dump(), "0 0 [Sol] - > 1\n1 1 [Earth] -\n");
    ASSERT_EQ(chdir(previous), 0);
}

// The database shipped in the run folder: every section nests at most one level below the one
// before it, and the systems the start menu offers have top-level entries.
TEST_F(SurveyFile, ShippedDatabaseNestsCleanly) {
    // `VANTOR_SOURCE_DIR` is joined to the literal at compile time.
    loadSurveyDataFrom(VANTOR_SOURCE_DIR "/run/gps2data.txt");
    ASSERT_NE(SurveyList, nullptr);
    std::string topLevel;
    int32_t previousDepth = 0, count = 0;
    for (const SurveyNode* n = SurveyList; n; n = n->next, count++) {
        // Node numbers must run from 0 in list order, with no gaps.
        EXPECT_EQ(n->number, count);
        EXPECT_LE(n->depth, previousDepth + 1) << n->title;
        EXPECT_NE(n->title[0], 0);
        EXPECT_EQ(std::string(n->title).find(']'), std::string::npos) << n->title;
        previousDepth = n->depth;
        // A ";" after each top-level title stops a search for "Sol;" from matching the start of a
        // longer title such as "Solar".
        if (n->depth == 0) topLevel += std::string(n->title) + ";";
    }
    for (const char* system : {"Sol;", "Alpha Centauri;", "Ross 154;", "Dunvar;"})
        EXPECT_NE(topLevel.find(system), std::string::npos) << system;
}

} // namespace
