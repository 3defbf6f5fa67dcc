#include "program_test.h"

#include "screens.h"

#include <csignal>
#include <unistd.h>

namespace {

// What every window of the program is titled with: the main window and the error box.
const char* const ProgramWindows = "Vantor Orbwick";

// A test's waits give up long before this; it ends the whole run should the harness itself ever
// block, so that a run cannot hang.
constexpr unsigned TestLimitSeconds = 90;

// The program of the running test, for the time limit to stop.
volatile sig_atomic_t RunningGroup = 0;

void overTheLimit(int) {
    const char text[] = "end-to-end test over its time limit: the run stops\n";
    ssize_t written = write(STDERR_FILENO, text, sizeof text - 1);
    (void)written;
    if (RunningGroup > 0) kill(-RunningGroup, SIGKILL);
    _exit(1);
}

class TimeLimit : public ::testing::EmptyTestEventListener {
    void OnTestStart(const ::testing::TestInfo&) override {
        std::signal(SIGALRM, overTheLimit);
        alarm(TestLimitSeconds);
    }
    void OnTestEnd(const ::testing::TestInfo&) override { alarm(0); }
};

const bool TimeLimitSet = [] {
    ::testing::UnitTest::GetInstance()->listeners().Append(new TimeLimit);
    return true;
}();

bool displayClean() {
    return windowsTitled(ProgramWindows).empty();
}

} // namespace

void ProgramTest::start(const std::string& folder) {
    ASSERT_TRUE(haveDisplay()) << "no X server: run the end-to-end tests in xvfb-run";
    ASSERT_TRUE(waitUntil(displayClean, WaitLimitMs)) << "a window of an earlier program is left";
    ASSERT_TRUE(startProgram(&program, folder));
    RunningGroup = program.pid;
    ASSERT_TRUE(findWindow(&program, ProgramTitle, WaitLimitMs))
        << "no window titled " << ProgramTitle;
    ASSERT_TRUE(focusWindow(program)) << "the window did not get the keyboard";
    ASSERT_TRUE(waitForFrame(titleScreenTakesKeys)) << keepShot("title");
}

void ProgramTest::TearDown() {
    if (!errorBoxExpected) {
        EXPECT_FALSE(messageBoxShown(program, ErrorCaption)) << programErrors(program);
    }
    stopProgram(&program);
    RunningGroup = 0;
    EXPECT_TRUE(waitUntil(displayClean, WaitLimitMs)) << "the program left a window behind";
    // So that the next test starts clean all the same.
    endWindowOwners(windowsTitled(ProgramWindows));
}

bool ProgramTest::resizeTo(int width, int height) {
    resizeWindow(program, width, height);
    int w = 0, h = 0;
    return waitUntil([&] { return clientSize(program, &w, &h) && w == width && h == height; },
                     10000);
}

bool ProgramTest::waitForFrame(const std::function<bool(const Screenshot&)>& check, int timeoutMs) {
    return waitForScreenshot(program, &shot, check, timeoutMs);
}

std::string ProgramTest::keepShot(const std::string& name) const {
    const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string path = temporaryDirectory() + "/" + test->test_suite_name() + "." + test->name() +
                       "." + name + ".ppm";
    return writePpm(shot, path) ? "screenshot in " + path : "no screenshot written";
}
