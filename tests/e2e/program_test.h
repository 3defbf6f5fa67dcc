// A test that starts the real program in a folder, finds its window and gives it the keyboard;
// the program is killed at the end whatever happened.
#pragma once

#include "x11_harness.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

class ProgramTest : public ::testing::Test {
  protected:
    // No error box may have been shown unless the test says it expects one (a real box would
    // block the program).
    void TearDown() override;

    // Starts the program and waits for its window; use with ASSERT_NO_FATAL_FAILURE.
    void start(const std::string& folder = defaultRunFolder());

    // Polls screenshots until one passes the check; the last one is left in shot. The timeouts
    // are generous: the machine may be busy with other work.
    bool waitForFrame(const std::function<bool(const Screenshot&)>& check, int timeoutMs = 10000);

    // Presses the key until the condition holds, for a key that does nothing where it leads:
    // the program ignores the keys of its first tenth of a second, so a key on the title screen
    // may need a second press. The condition must hold only once the key has acted.
    bool pressUntil(KeySymbol key, const std::function<bool()>& condition, int timeoutMs = 20000);
    // The same until a screenshot passes the check.
    bool pressUntilFrame(KeySymbol key, const std::function<bool(const Screenshot&)>& check,
                         int timeoutMs = 20000);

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
