// The Find entry's suggestions in the shell: the list while typing, Up and Down, Enter and
// Ctrl+Enter, Tab, clicks, and the entries that have none.
#include "app/entry.h"
#include "app/history.h"
#include "app/shell.h"
#include "app/suggestions.h"
#include "base/viewstate.h"
#include "gfx/primitives.h"
#include "platform/i_memory.h"
#include "tools/shot/shot.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

namespace {

class SuggestionTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(shotStart());
        run("key 1"); // Ross 154: sector (5911, 5412)
    }
    void run(const std::string& script) {
        std::string error;
        ASSERT_TRUE(shotRunScript(script, &error)) << error;
    }
    // Ticks until the search behind the list has finished (it runs on its own thread).
    void settle() {
        SuggestionSearch& search = const_cast<SuggestionSearch&>(currentSuggestions());
        auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (suggestionSearchRunning(&search) && std::chrono::steady_clock::now() < until)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        ASSERT_FALSE(suggestionSearchRunning(&search));
        run("tick 1");
    }
    // The names in the list, as the last frame showed them (its hotspots).
    std::vector<std::string> shown() {
        std::vector<std::string> names;
        for (int32_t i = 0; i < HotspotCount; i++) {
            int32_t row = Hotspots[i].code - SuggestionHotspot;
            if (row >= 0 && row < MaxSuggestionsShown)
                names.push_back(currentSuggestions().found[row].star.name);
        }
        return names;
    }
    const Hotspot* rowHotspot(int32_t row) {
        for (int32_t i = 0; i < HotspotCount; i++)
            if (Hotspots[i].code == SuggestionHotspot + row) return &Hotspots[i];
        return nullptr;
    }
    const Suggestion& suggestion(int32_t row) { return currentSuggestions().found[row]; }
};

TEST_F(SuggestionTest, TheListFollowsEveryCharacter) {
    run("key f");
    EXPECT_TRUE(shown().empty()); // nothing typed, nothing suggested
    run("text g");
    EXPECT_EQ(shown().size(), 8u);
    run("text liese 6");
    EXPECT_EQ(shown(), (std::vector<std::string>{"Gliese 674", "Gliese 682", "Gliese 693"}));
    run("text 7");
    EXPECT_EQ(shown(), std::vector<std::string>{"Gliese 674"});
    run("key backspace");
    EXPECT_EQ(shown().size(), 3u);
    run("text qq");
    ASSERT_NO_FATAL_FAILURE(settle());
    EXPECT_TRUE(shown().empty());
}

TEST_F(SuggestionTest, GeneratedNamesFillTheListAsTheSearchGoes) {
    run("key f\ntext gr");
    EXPECT_GE(shown().size(), 2u); // the two hand-made ones at once
    EXPECT_EQ(shown()[0], "Groombridge 34");
    ASSERT_NO_FATAL_FAILURE(settle());
    ASSERT_EQ(shown().size(), 8u);
    EXPECT_EQ(shown()[2], "Grecein"); // the nearest generated one, from the map's sector
}

TEST_F(SuggestionTest, UpAndDownPickEnterFliesThere) {
    run("key f\ntext gl");
    EXPECT_EQ(pickedSuggestion(), -1);
    run("key down\nkey down");
    EXPECT_EQ(pickedSuggestion(), 1);
    run("key up");
    EXPECT_EQ(pickedSuggestion(), 0);
    run("key up");
    EXPECT_EQ(pickedSuggestion(), -1); // back to what was typed
    run("key up");
    EXPECT_EQ(pickedSuggestion(), 7); // round to the last
    run("key down");
    EXPECT_EQ(pickedSuggestion(), -1);
    // No arrow scrolled the map meanwhile.
    EXPECT_EQ(View.sectorX, 5911);
    EXPECT_EQ(View.offsetX, 22);

    run("key down\nkey down");
    Suggestion second = suggestion(1);
    EXPECT_STREQ(second.star.name, "Gliese 682");
    run("key enter");
    EXPECT_FALSE(Entry.active);
    EXPECT_STREQ(Entry.text, "Gliese 682");
    ASSERT_TRUE(Flight.active);
    EXPECT_EQ(Flight.targetX, second.star.sectorX);
    EXPECT_EQ(Flight.targetY, second.star.sectorY);
    EXPECT_EQ(Flight.targetOffsetX, second.star.offsetX);
    EXPECT_EQ(Flight.targetOffsetY, second.star.offsetY);
    EXPECT_EQ(View.sectorX, 5911); // flying, not there yet
    run("tick 400");
    EXPECT_FALSE(Flight.active);
    EXPECT_EQ(View.sectorX, second.star.sectorX);
    EXPECT_EQ(View.offsetY, second.star.offsetY);
    EXPECT_TRUE(shown().empty());
}

// A window too low for eight rows shows fewer: Up from none picks the last row shown, and Tab
// and Enter go by the rows shown, never by one the window has no room for.
TEST_F(SuggestionTest, AWindowTooLowForTheListPicksOnlyWhatItShows) {
    ASSERT_TRUE(shotStart(400, 200));
    run("key 1\nkey f\ntext al");
    settle();
    std::vector<std::string> names = shown();
    ASSERT_GT(names.size(), 0u);
    ASSERT_LT(names.size(), 8u) << "the window is low enough to cut the list";
    run("key up");
    EXPECT_EQ(pickedSuggestion(), static_cast<int32_t>(names.size()) - 1);
    run("key down\nkey up\nkey enter");
    EXPECT_STREQ(Entry.text, names.back().c_str());
}

TEST_F(SuggestionTest, WithNonePickedEnterFindsAsBefore) {
    run("key f\ntext al\nkey down\nkey up\nkey enter");
    ASSERT_TRUE(Flight.active);
    EXPECT_STREQ(Entry.text, "Alpha Centauri"); // the first hand-made name by prefix
    // A generated name must still be typed whole.
    run("tick 400\nkey f\ntext grecei\nkey enter");
    EXPECT_FALSE(Flight.active);
    EXPECT_STREQ(Entry.text, "Grecei");
}

TEST_F(SuggestionTest, CtrlEnterJumpsToThePick) {
    run("key f\ntext gr");
    ASSERT_NO_FATAL_FAILURE(settle());
    run("key down\nkey down\nkey down");
    Suggestion third = suggestion(2);
    run("hold ctrl\nkey enter\nrelease ctrl");
    EXPECT_EQ(View.sectorX, third.star.sectorX);
    EXPECT_EQ(View.sectorY, third.star.sectorY);
    EXPECT_EQ(View.offsetX, third.star.offsetX);
    EXPECT_EQ(View.offsetY, third.star.offsetY);
    run("tick 2");
    EXPECT_FALSE(Flight.active);
    EXPECT_EQ(View.centredStar, static_cast<int32_t>(third.star.id));
}

TEST_F(SuggestionTest, TabCompletesWhatTheShownNamesShare) {
    struct Case {
        const char* typed;
        const char* completed;
    } cases[] = {
        {"glie", "Gliese "}, // the eight Gliese stars
        {"sir", "Sirius"},   // one name: all of it
        {"al", "Al"},        // nothing more in common
        {"qqq", "Qqq"},      // nothing to complete
    };
    for (const Case& c : cases) {
        run(std::string("key f\ntext ") + c.typed);
        ASSERT_NO_FATAL_FAILURE(settle());
        run("key tab");
        EXPECT_STREQ(Entry.text, c.completed) << c.typed;
        EXPECT_EQ(Entry.length, static_cast<int32_t>(std::string(c.completed).size()));
        EXPECT_TRUE(Entry.active);
        run("key escape");
    }
    // The completed text goes on being typed, and its list follows.
    run("key f\ntext glie\nkey tab\ntext 7");
    EXPECT_STREQ(Entry.text, "Gliese 7");
    EXPECT_EQ(shown(), std::vector<std::string>{"Gliese 754"});
}

TEST_F(SuggestionTest, AClickOnASuggestionFliesThere) {
    // The rows win over the star names on the map under the list.
    run("key f\ntext gl");
    int32_t underX = -1, underY = -1, underRow = -1;
    for (int32_t i = 0; i < 8 && underRow < 0; i++) {
        const Hotspot* row = rowHotspot(i);
        ASSERT_NE(row, nullptr) << i;
        for (int32_t x = row->left; x < row->right && underRow < 0; x++)
            if (static_cast<uint32_t>(hitTest(x, row->top + 3)) >= 128 &&
                hitTest(x, row->top + 3) != SuggestionHotspot + i)
                underX = x, underY = row->top + 3, underRow = i;
    }
    ASSERT_GE(underRow, 0) << "no star name under the list to test with";
    Suggestion under = suggestion(underRow);
    run("click " + std::to_string(underX) + " " + std::to_string(underY));
    EXPECT_EQ(View.screen, StarMap);
    ASSERT_TRUE(Flight.active);
    EXPECT_STREQ(Entry.text, under.star.name);
    EXPECT_EQ(Flight.targetOffsetX, under.star.offsetX);

    run("tick 400\nkey f\ntext gliese ");
    const Hotspot* row = rowHotspot(3);
    ASSERT_NE(row, nullptr);
    Suggestion fourth = suggestion(3);
    EXPECT_STREQ(fourth.star.name, "Gliese 229");
    run("click " + std::to_string((row->left + row->right) / 2) + " " +
        std::to_string(row->top + 2));
    EXPECT_FALSE(Entry.active);
    EXPECT_EQ(View.screen, StarMap); // not the trade page of some star
    ASSERT_TRUE(Flight.active);
    EXPECT_EQ(Flight.targetX, fourth.star.sectorX);
    EXPECT_EQ(Flight.targetOffsetY, fourth.star.offsetY);
    EXPECT_STREQ(Entry.text, "Gliese 229");
}

TEST_F(SuggestionTest, RangeAndNewSectorEntriesHaveNone) {
    run("key r\nkey backspace\nkey backspace\nkey backspace\nkey backspace\ntext 12");
    EXPECT_TRUE(shown().empty());
    run("key down\nkey tab\nkey enter");
    EXPECT_EQ(View.hyperspaceRange, 1200);
    run("tick 20"); // no arrow was left held
    EXPECT_EQ(View.sectorX, 5911);
    EXPECT_EQ(View.offsetY, 78);
    startEntry(EntryNewSector);
    run("text 1 2");
    EXPECT_TRUE(shown().empty());
}

TEST_F(SuggestionTest, TheListGoesWithTheEntry) {
    run("key f\ntext gl");
    ASSERT_EQ(shown().size(), 8u);
    run("key escape");
    EXPECT_TRUE(shown().empty());
    EXPECT_EQ(suggestionsReady(&currentSuggestions()), 0);
    // A new entry starts empty, even for the same text as before.
    run("key f");
    EXPECT_TRUE(shown().empty());
    run("text gl");
    EXPECT_EQ(shown().size(), 8u);
}

} // namespace
