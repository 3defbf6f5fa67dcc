// The trade advisor in the real program: B on the star map opens its page, Space returns to the
// map with the best destinations ringed, and Shift+B hides and shows the rings.
#include "program_test.h"
#include "screens.h"

#include <X11/keysym.h>
#include <gtest/gtest.h>

namespace {

// Palette entry 209 with its default colour: the rings around the best destinations.
constexpr uint32_t RingColour = 0xFCB428;

long ringPixels(const Screenshot& s) {
    return countColour(mapArea(s), RingColour);
}

// Text on the page brightens the page's ramp far above its rules and frames.
long brightPagePixels(const Screenshot& s) {
    Screenshot page = cropped(s, 21, 9, s.width - 42, s.height - 62);
    long n = 0;
    for (size_t i = 0; i + 2 < page.rgb.size(); i += 3) n += page.rgb[i] > 150;
    return n;
}

class Advisor : public ProgramTest {
  protected:
    // On the star map at start position 2: Sol is the trade centre, with no range to go by.
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(start());
        pressKey(XK_2);
        ASSERT_TRUE(waitForFrame(showsStarMap)) << keepShot("map");
    }
};

TEST_F(Advisor, BOpensThePageAndTheMapRingsTheBestDestinations) {
    EXPECT_EQ(ringPixels(shot), 0) << keepShot("map before");
    pressKey(XK_b);
    ASSERT_TRUE(waitForFrame([](const Screenshot& s) {
        return showsRuledPage(s) && brightPagePixels(s) > 2000;
    })) << keepShot("advisor");

    pressKey(XK_space);
    ASSERT_TRUE(waitForFrame([](const Screenshot& s) {
        return showsStarMap(s) && ringPixels(s) > 20;
    })) << keepShot("rings");

    pressChord({XK_Shift_L, XK_b});
    EXPECT_TRUE(waitForFrame([](const Screenshot& s) {
        return showsStarMap(s) && ringPixels(s) == 0;
    })) << keepShot("rings hidden");
    pressChord({XK_Shift_L, XK_b});
    EXPECT_TRUE(waitForFrame([](const Screenshot& s) {
        return showsStarMap(s) && ringPixels(s) > 20;
    })) << keepShot("rings again");
}

} // namespace
