// Quiet when idle: the real program with its star map shown at 1920 x 1080, a star in the middle
// and nothing happening, takes next to no processor time. Measured from /proc over three seconds;
// the bound is generous (the aim is under 1 % of a core), so that a busy machine cannot fail it.
#include "program_test.h"
#include "screens.h"

#include <X11/keysym.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <unistd.h>

namespace {

// The processor time the process has taken so far, in seconds: from the scheduler's count in
// nanoseconds where the kernel keeps one, else from the user and system times in clock ticks.
double processorSeconds(pid_t pid) {
    std::ifstream schedstat("/proc/" + std::to_string(pid) + "/schedstat");
    double nanoseconds;
    if (schedstat >> nanoseconds) return nanoseconds * 1e-9;
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    std::getline(stat, line);
    // The fields after the name (which may hold spaces) start behind its closing parenthesis;
    // utime and stime are the 14th and 15th fields of the line.
    size_t end = line.rfind(')');
    if (end == std::string::npos) return -1;
    std::istringstream rest(line.substr(end + 2));
    std::string field;
    long ticks = 0;
    for (int i = 3; i <= 15 && rest >> field; i++)
        if (i >= 14) ticks += std::stol(field);
    return static_cast<double>(ticks) / static_cast<double>(sysconf(_SC_CLK_TCK));
}

class IdleProgram : public ProgramTest {
  protected:
    void SetUp() override { ASSERT_NO_FATAL_FAILURE(start()); }
};

TEST_F(IdleProgram, TheStarMapAtRestTakesNextToNoTime) {
    // Mars in the Sol system: Sol is in the middle, so the toolbar's buttons slide in and stay.
    pressKey(XK_2);
    ASSERT_TRUE(waitForFrame(showsStarMap)) << keepShot("map");
    // Then the window grows past the virtual screen, where it can no longer be photographed;
    // its size says that the map has it.
    ASSERT_TRUE(resizeTo(1920, 1080));
    std::this_thread::sleep_for(std::chrono::seconds(2)); // the slide ends, the first 1.5 s pass
    double before = processorSeconds(program.pid);
    auto start = std::chrono::steady_clock::now();
    std::this_thread::sleep_for(std::chrono::seconds(3));
    double after = processorSeconds(program.pid);
    double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    ASSERT_GE(before, 0);
    double share = (after - before) / seconds;
    std::printf("idle on the star map at 1920 x 1080: %.2f %% of a core\n", 100 * share);
    RecordProperty("idlePercentOfACore", std::to_string(100 * share));
    EXPECT_LT(share, 0.05);
}

} // namespace
