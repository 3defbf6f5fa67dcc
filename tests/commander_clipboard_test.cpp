// Clipboard export: the trade page as it is, and the planet tree as the lines it shows.
#include "commander/clipboard.h"
#include "galaxy/planetpage.h"
#include "platform/i_memory.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

struct Row {
    int32_t depth, flags;
    const char* title;
    const char* detail;
};

// Fills the tree with the rows; the row after them has no title.
void setTree(const std::vector<Row>& rows) {
    // Titles and details are strdup copies, so the tree never points into the Row literals; rows
    // past MaxBodies are dropped.
    resetBodyTree();
    for (size_t i = 0; i < rows.size() && i < MaxBodies; i++) {
        BodyTree[i].depth = rows[i].depth;
        BodyTree[i].flags = rows[i].flags;
        BodyTree[i].title = rows[i].title ? strdup(rows[i].title) : nullptr;
        BodyTree[i].detail = rows[i].detail ? strdup(rows[i].detail) : nullptr;
    }
}

std::string treeText() {
    // The text is released with std::free; a null result becomes "(null)", so it cannot match any
    // expected text.
    char* text = planetTreeText();
    std::string out = text ? text : "(null)";
    std::free(text);
    return out;
}

// Open is Expanded and Details together. Only a row that has the Details value shows its detail
// text, and a collapsed row also hides the rows deeper than it below it.
constexpr int32_t Collapsed = 0, Expanded = 1, Details = 2, Open = 3;

TEST(PlanetTreeText, ShowsWhatTheTreeShows) {
    struct Case {
        const char* what;
        std::vector<Row> rows;
        const char* text;
    } cases[] = {
        {"empty tree", {}, ""},
        {"one collapsed row", {{0, Collapsed, "Sol", nullptr}}, "Sol\r\n"},
        {"a collapsed row hides its subtree",
         {{0, Expanded, "Sol", nullptr},
          {1, Collapsed, "Earth", nullptr},
          {2, Expanded, "Moon", nullptr},
          {3, Collapsed, "Station", nullptr},
          {1, Collapsed, "Mars", nullptr},
          {2, Collapsed, "Phobos", nullptr}},
         "Sol\r\nEarth\r\nMars\r\n"},
        {"expanded rows show their children",
         {{0, Expanded, "Sol", nullptr}, {1, Expanded, "Earth", nullptr}, {2, 0, "Moon", nullptr}},
         "Sol\r\nEarth\r\nMoon\r\n"},
        {"details only when opened",
         {{0, Open, "Sol", "Mass: 1\rHot"}, {1, Expanded, "Earth", "hidden"}},
         "Sol\r\nMass: 1\r\nHot\r\nEarth\r\n"},
        {"a detail without its bit", {{0, Details, "Sol", nullptr}}, "Sol\r\n"},
        {"level escapes removed",
         {{0, Open, "Earth\x03\x16 - Planet",
           "\x03\x10Mass\r\x03\x18"
           "Dense"}},
         "Earth - Planet\r\nMass\r\nDense\r\n"},
    };
    // A detail is split at each carriage return, and every output line ends in "\r\n", the title's
    // and each detail line's alike.
    for (const Case& c : cases) {
        setTree(c.rows);
        EXPECT_EQ(treeText(), c.text) << c.what;
    }
    resetBodyTree();
}

TEST(PlanetTreeText, StopsAtTheFirstRowWithoutATitle) {
    // Rows after the end may still hold texts of an earlier, larger system.
    setTree({{0, Collapsed, "Sol", nullptr},
             {1, Collapsed, nullptr, nullptr},
             {1, Collapsed, "stale", nullptr},
             {0, Collapsed, "stale too", nullptr}});
    // The stale rows after the untitled one, deeper or not, must not appear.
    EXPECT_EQ(treeText(), "Sol\r\n");
    resetBodyTree();
}

TEST(PlanetTreeText, AllSixtyRows) {
    std::vector<Row> rows(MaxBodies, Row{0, Collapsed, "Rock", "never"});
    // All MaxBodies rows are filled, so the tree ends at the last row and not at an untitled one;
    // the details stay hidden because each row is collapsed.
    setTree(rows);
    std::string expected;
    for (int i = 0; i < MaxBodies; i++) expected += "Rock\r\n";
    EXPECT_EQ(treeText(), expected);
    resetBodyTree();
}

TEST(Clipboard, TradePageGoesOverUnchanged) {
    memoryReset();
    const char* page = "\x03\x18Sol\r\rPrices\t\xA2"
                       "12.5\r";
    // The page's carriage returns and its 0xA2 byte are expected on the clipboard exactly as
    // given, with no "\r\n" conversion.
    copyTextToClipboard(page);
    ASSERT_EQ(memoryRecord().clipboard.size(), 1u);
    EXPECT_EQ(memoryRecord().clipboard[0], page);
}

TEST(Clipboard, PlanetTreeGoesOverFlattened) {
    memoryReset();
    setTree({{0, Open, "Sol\x03\x16 - Star", "Hot\rBright"}});
    copyPlanetTree();
    ASSERT_EQ(memoryRecord().clipboard.size(), 1u);
    EXPECT_EQ(memoryRecord().clipboard[0], "Sol - Star\r\nHot\r\nBright\r\n");
    resetBodyTree();
}

TEST(Clipboard, BusyClipboardKeepsWhatItHadAndSaysNothing) {
    memoryReset();
    copyTextToClipboard("first");
    // While the clipboard is busy, neither the plain text nor the planet tree reaches it, and no
    // message box is expected.
    memorySetClipboardBusy(true);
    copyTextToClipboard("second");
    setTree({{0, Collapsed, "Sol", nullptr}});
    copyPlanetTree();
    memorySetClipboardBusy(false);
    EXPECT_EQ(memoryRecord().clipboard, std::vector<std::string>{"first"});
    EXPECT_TRUE(memoryRecord().messageBoxes.empty());
    resetBodyTree();
}

} // namespace
