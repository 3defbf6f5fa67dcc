// The process's memory at 4K: the star map's far view panned back and forth across the core of
// the galaxy keeps the program under 64 MB resident (the frame, the window's own picture, the
// sector cache and everything else). The suite pans for 10 seconds; VANTOR_PAN_SECONDS asks for
// longer (the aim is stated for a minute).
#include "program_test.h"
#include "screens.h"

#include <X11/keysym.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>

namespace {

// A field of /proc/PID/status in kilobytes (VmRSS, VmHWM), or -1.
long statusKilobytes(pid_t pid, const std::string& field) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind(field + ":", 0) == 0) return std::atol(line.c_str() + field.size() + 1);
    return -1;
}

class MemoryProgram : public ProgramTest {
  protected:
    void SetUp() override { ASSERT_NO_FATAL_FAILURE(start()); }
};

TEST_F(MemoryProgram, FarViewPanningAt4KStaysUnder64Megabytes) {
    const char* asked = std::getenv("VANTOR_PAN_SECONDS");
    int seconds = asked ? std::atoi(asked) : 10;
    pressKey(XK_3);
    ASSERT_TRUE(waitForFrame(showsStarMap)) << keepShot("map");
    ASSERT_TRUE(resizeTo(3840, 2160));
    // Out to distance 20000 (20 a notch), then back and forth across the map.
    moveMouse(program, 500, 400);
    turnWheel(985);
    auto end = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    for (int i = 0; std::chrono::steady_clock::now() < end; i++) {
        if (i % 2 == 0)
            rightDrag(program, 200, 300, 900, 500);
        else
            rightDrag(program, 900, 500, 200, 300);
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    std::this_thread::sleep_for(std::chrono::seconds(1));
    long rss = statusKilobytes(program.pid, "VmRSS"), peak = statusKilobytes(program.pid, "VmHWM");
    std::printf("after %d s of far-view panning at 3840 x 2160: %ld kB resident (%ld kB own, "
                "%ld kB of files, %ld kB shared with the X server), at most %ld kB\n",
                seconds, rss, statusKilobytes(program.pid, "RssAnon"),
                statusKilobytes(program.pid, "RssFile"), statusKilobytes(program.pid, "RssShmem"),
                peak);
    RecordProperty("residentKilobytes", std::to_string(rss));
    RecordProperty("peakResidentKilobytes", std::to_string(peak));
    ASSERT_GT(rss, 0);
    EXPECT_LT(rss, 64 * 1024);
}

} // namespace
