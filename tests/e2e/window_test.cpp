// The real program in a virtual X server: its window, its first frame, resizing and closing.
#include "program_test.h"
#include "screens.h"

#include <gtest/gtest.h>

namespace {

class ProgramWindow : public ProgramTest {
  protected:
    void SetUp() override { ASSERT_NO_FATAL_FAILURE(start()); }
};

TEST_F(ProgramWindow, StartsWithTheTitlePageIn640By480) {
    EXPECT_EQ(windowTitle(program.window), ProgramTitle);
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
        return s.height == 600 && showsPageOfWidth(s, 800) && s.at(620, 100) == SpaceColour;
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
