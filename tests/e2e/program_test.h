// A test that starts the real program in a folder, finds its window and gives it the keyboard;
// the program and whatever it started are killed at the end whatever happened. Every test starts
// on a display without any window of the program, and none may take long: each wait is for a
// condition, and gives up after seconds.
#pragma once

#include "x11_harness.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

// How long a wait for the program gives it, on a machine that may be busy with other work.
constexpr int WaitLimitMs = 10000;

class ProgramTest : public ::testing::Test {
  protected:
    // No error box may have been shown unless the test says it expects one (a real box would
    // block the program); the display must be left without a window of the program.
    void TearDown() override;

    // Starts the program and waits until its title screen takes keys (the program ignores the
    // keys of its first tenth of a second); use with ASSERT_NO_FATAL_FAILURE.
    void start(const std::string& folder = defaultRunFolder());

    // Polls screenshots until one passes the check; the last one is left in shot.
    bool waitForFrame(const std::function<bool(const Screenshot&)>& check,
                      int timeoutMs = WaitLimitMs);

    // Resizes the window and waits until its client area has the size (also where the window
    // reaches past the virtual screen and can no longer be photographed).
    bool resizeTo(int width, int height);

    // Writes the last screenshot to the test's output folder (for looking at a failure) and
    // says where.
    std::string keepShot(const std::string& name) const;

    RunningProgram program;
    Screenshot shot;
    bool errorBoxExpected = false;
};
