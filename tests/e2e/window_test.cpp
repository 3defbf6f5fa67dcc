// The real program in a virtual X server: its window, its first frame, resizing and closing.
#include "x11_harness.h"

#include <gtest/gtest.h>

namespace {

const char* const Title = "Vantor Orbwick [Apr 29 2005]";

// The page colours with the shipped configuration: entry 176 is the space colour (8, 8, 56),
// entries 184 and 192 lie 8 and 16 of 31 steps up its ramp towards white.
constexpr uint32_t PageBackground = 0x080838; // 176
constexpr uint32_t OuterFrame = 0x47476B;     // 184: 8 + 247 * 8 / 31, 56 + 199 * 8 / 31
constexpr uint32_t InnerFrame = 0x87879E;     // 192: 8 + 247 * 16 / 31, 56 + 199 * 16 / 31

// The ruled page of a w-wide frame: the page background in the margin, the outer frame from
// (19, 7) to x = w - 20 and the inner one from (20, 8) to x = w - 21. Row 100 crosses no rule.
bool showsPageOfWidth(const Screenshot& shot, int w) {
    return shot.width == w && shot.at(5, 5) == PageBackground && shot.at(19, 7) == OuterFrame &&
           shot.at(20, 8) == InnerFrame && shot.at(19, 100) == OuterFrame &&
           shot.at(20, 100) == InnerFrame && shot.at(w - 20, 100) == OuterFrame &&
           shot.at(w - 21, 100) == InnerFrame && shot.at(w - 10, 100) == PageBackground;
}

class ProgramWindow : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(haveDisplay()) << "no X server: run the end-to-end tests in xvfb-run";
        ASSERT_TRUE(startProgram(&program));
        ASSERT_TRUE(findWindow(&program, Title, 10000)) << "no window titled " << Title;
    }
    void TearDown() override { stopProgram(&program); }

    // Polls until a screenshot satisfies the check; the last one is left in shot.
    bool waitForFrame(const std::function<bool(const Screenshot&)>& check) {
        return waitUntil([&] { return takeScreenshot(program, &shot) && check(shot); }, 5000);
    }

    RunningProgram program;
    Screenshot shot;
};

TEST_F(ProgramWindow, StartsWithTheTitlePageIn640By480) {
    EXPECT_EQ(windowTitle(program.window), Title);
    int w = 0, h = 0;
    ASSERT_TRUE(clientSize(program, &w, &h));
    EXPECT_EQ(w, 640);
    EXPECT_EQ(h, 480);
    EXPECT_TRUE(waitForFrame([](const Screenshot& s) { return showsPageOfWidth(s, 640); }))
        << "(5,5) " << std::hex << shot.at(5, 5) << " (19,7) " << shot.at(19, 7) << " (20,8) "
        << shot.at(20, 8) << " (620,100) " << shot.at(620, 100);
}

TEST_F(ProgramWindow, ResizingRedrawsThePageAtTheNewSize) {
    ASSERT_TRUE(waitForFrame([](const Screenshot& s) { return showsPageOfWidth(s, 640); }));
    resizeWindow(program, 800, 600);
    EXPECT_TRUE(waitForFrame([](const Screenshot& s) {
        // Where the 640-wide frame had its right edge there is now plain page.
        return s.height == 600 && showsPageOfWidth(s, 800) && s.at(620, 100) == PageBackground;
    })) << shot.width
        << " x " << shot.height << ", (780,100) " << std::hex << shot.at(780, 100);
}

TEST_F(ProgramWindow, ClosingTheWindowEndsTheProgramWithCodeZero) {
    ASSERT_TRUE(waitForFrame([](const Screenshot& s) { return showsPageOfWidth(s, 640); }));
    // Closed while another application is active, so that the program waits for messages
    // rather than ticking: the close then races the desktop's wake-up traffic, which must not
    // turn into an error at exit.
    focusWindow(program);
    resizeWindow(program, 700, 500);
    ASSERT_TRUE(waitForFrame([](const Screenshot& s) { return showsPageOfWidth(s, 700); }));
    focusDesktop();
    closeWindow(program);
    int code = -1;
    ASSERT_TRUE(waitForExit(&program, 10000, &code)) << "still running after the close";
    EXPECT_EQ(code, 0);
}

} // namespace
