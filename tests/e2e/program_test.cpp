#include "program_test.h"

#include "screens.h"

void ProgramTest::start(const std::string& folder) {
    ASSERT_TRUE(haveDisplay()) << "no X server: run the end-to-end tests in xvfb-run";
    ASSERT_TRUE(startProgram(&program, folder));
    ASSERT_TRUE(findWindow(&program, ProgramTitle, 20000)) << "no window titled " << ProgramTitle;
    focusWindow(program);
}

void ProgramTest::TearDown() {
    if (!errorBoxExpected) {
        EXPECT_FALSE(messageBoxShown(program, ErrorCaption)) << programErrors(program);
    }
    stopProgram(&program);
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

bool ProgramTest::pressUntil(KeySymbol key, const std::function<bool()>& condition, int timeoutMs) {
    return waitUntil(
        [&] {
            pressKey(key);
            return waitUntil(condition, 250);
        },
        timeoutMs);
}

bool ProgramTest::pressUntilFrame(KeySymbol key,
                                  const std::function<bool(const Screenshot&)>& check,
                                  int timeoutMs) {
    return pressUntil(
        key, [&] { return takeScreenshot(program, &shot) && check(shot); }, timeoutMs);
}

std::string ProgramTest::keepShot(const std::string& name) const {
    const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string path = temporaryDirectory() + "/" + test->test_suite_name() + "." + test->name() +
                       "." + name + ".ppm";
    return writePpm(shot, path) ? "screenshot in " + path : "no screenshot written";
}
