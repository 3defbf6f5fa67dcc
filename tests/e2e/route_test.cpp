// The jump route on the real window: J plots the route from Ross 154 to Dunvar, the map shows it
// in the route's colour, and the status line reads exactly as the headless program draws it for
// the same keys; Escape clears the route first and ends the program only after.
#include "program_test.h"
#include "screens.h"

#include <X11/keysym.h>
#include <gtest/gtest.h>

#include <string>

namespace {

constexpr uint32_t RouteColour = 0x30C0FF; // entry 208 with the default colours

// The keys below as an input script for the headless program.
const char* const HeadlessKeys = "key 1\ntick 5\nkey f\ntext dunvar\nhold ctrl\nkey enter\n"
                                 "release ctrl\ntick 5\nkey j\ntick 5\n";

// The bottom left of the map: the status line's boxes with the route's line above them.
Screenshot statusArea(const Screenshot& shot) {
    return cropped(shot, 0, shot.height - 120, shot.width - 336, 120);
}

class RouteOnTheMap : public ProgramTest {};

TEST_F(RouteOnTheMap, JPlotsTheRouteAndTheStatusLineGivesItsJumpsAndLength) {
    Screenshot expected = headlessFrame(HeadlessKeys);
    ASSERT_EQ(expected.width, 640) << "the headless program did not start";
    ASSERT_GT(countColour(mapArea(expected), RouteColour), 200) << "no route in the headless frame";

    ASSERT_NO_FATAL_FAILURE(start());
    pressKey(XK_1);
    ASSERT_TRUE(waitForFrame(showsStarMap)) << keepShot("map");
    pressKey(XK_f);
    for (KeySymbol key : {XK_d, XK_u, XK_n, XK_v, XK_a, XK_r}) pressKey(key);
    pressChord({XK_Control_L, XK_Return});
    pressKey(XK_j);
    // The route is plotted on the search's own thread; then the frame shows it.
    EXPECT_TRUE(waitForFrame(
        [&](const Screenshot& s) {
            return differingPixels(statusArea(s), statusArea(expected)) == 0;
        },
        20000))
        << keepShot("route");
    EXPECT_GT(countColour(mapArea(shot), RouteColour), 200) << keepShot("route");

    // Escape clears the route, and the program goes on; the next Escape ends it.
    pressKey(XK_Escape);
    EXPECT_TRUE(waitForFrame([](const Screenshot& s) {
        return showsStarMap(s) && countColour(s, RouteColour) == 0;
    })) << keepShot("cleared");
    pressKey(XK_Escape);
    int code = -1;
    ASSERT_TRUE(waitForExit(&program, 20000, &code)) << "still running after the second Escape";
    EXPECT_EQ(code, 0);
}

} // namespace
