// Find as you type in the real program: the list of suggestions while a name is typed, a pick
// with the arrows, the flight to it, and the way back with "[".
#include "program_test.h"
#include "screens.h"

#include <X11/keysym.h>
#include <gtest/gtest.h>

#include <string>

namespace {

// The list's frame (entry 184) runs down the left edge for all of its rows.
bool showsEightSuggestions(const Screenshot& s) {
    int run = 0, longest = 0;
    for (int y = 0; y < s.height; y++) {
        run = s.at(0, y) == OuterFrame ? run + 1 : 0;
        if (run > longest) longest = run;
    }
    return longest > 8 * 18;
}

class FindAsYouType : public ProgramTest {
  protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(start());
        pressKey(XK_1);
        ASSERT_TRUE(waitForFrame(showsStarMap)) << keepShot("map");
        first = shot;
    }
    Screenshot first;
};

TEST_F(FindAsYouType, TypeAPrefixPickTheSecondSuggestionAndComeBack) {
    Screenshot expected = headlessFrame("key 1\nkey f\ntext al\nkey down\nkey down\nkey enter\n"
                                        "tick 600");
    ASSERT_GT(expected.width, 0);

    pressKey(XK_f);
    pressKey(XK_a);
    pressKey(XK_l);
    ASSERT_TRUE(waitForFrame(showsEightSuggestions)) << keepShot("suggestions");
    pressKey(XK_Down);
    pressKey(XK_Down);
    pressKey(XK_Return);
    // The flight ends at the second suggestion, with the map as the headless program drew it.
    EXPECT_TRUE(waitForFrame(
        [&](const Screenshot& s) { return differingPixels(mapArea(s), mapArea(expected)) == 0; },
        30000))
        << keepShot("arrived");
    EXPECT_FALSE(showsEightSuggestions(shot));

    // "[" goes back to the start position; the status line tells so instead of the star's box.
    pressKey(XK_bracketleft);
    auto above = [](const Screenshot& s) { return cropped(s, 0, 0, s.width, s.height - 150); };
    EXPECT_TRUE(waitForFrame([&](const Screenshot& s) {
        return differingPixels(above(s), above(first)) == 0;
    })) << keepShot("back");
}

} // namespace
