// The colour modes and the filters on the real window: O colours the stars by allegiance with the
// legend at the top right, U then leaves only the inhabited systems with the filter's line above
// the status box; each frame is the one the headless program draws for the same keys, and Shift
// goes back to the plain map.
#include "program_test.h"
#include "screens.h"

#include <X11/keysym.h>
#include <gtest/gtest.h>

#include <string>

namespace {

constexpr uint32_t FederationCore = 0x4499EE; // entry 215 with the default colours

class OverlaysOnTheMap : public ProgramTest {};

TEST_F(OverlaysOnTheMap, OAndUChangeTheColoursAndTheStarsShown) {
    Screenshot coloured = headlessFrame("key 1\ntick 20\nkey o\ntick 20");
    Screenshot filtered = headlessFrame("key 1\ntick 20\nkey o\nkey u\ntick 20");
    ASSERT_EQ(coloured.width, 640) << "the headless program did not start";
    ASSERT_GT(countColour(coloured, FederationCore), 20) << "no Federation star headless";

    ASSERT_NO_FATAL_FAILURE(start());
    ASSERT_TRUE(waitForFrame(showsRuledPage)) << keepShot("title");
    pressKey(XK_1);
    ASSERT_TRUE(waitForFrame(showsStarMap)) << keepShot("map");
    pressKey(XK_o);
    EXPECT_TRUE(waitForFrame([&](const Screenshot& s) {
        return differingPixels(mapArea(s), mapArea(coloured)) == 0;
    })) << keepShot("allegiance");
    pressKey(XK_u);
    EXPECT_TRUE(waitForFrame([&](const Screenshot& s) {
        return differingPixels(mapArea(s), mapArea(filtered)) == 0;
    })) << keepShot("inhabited");
    // Shift goes back: no colour mode, no filter, so no Federation blue at all.
    pressChord({XK_Shift_L, XK_o});
    pressChord({XK_Shift_L, XK_u});
    EXPECT_TRUE(waitForFrame([](const Screenshot& s) {
        return showsStarMap(s) && countColour(s, FederationCore) == 0;
    })) << keepShot("plain");
}

} // namespace
