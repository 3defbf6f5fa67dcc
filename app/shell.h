// Start-up, the main loop and the window procedure: where the program begins, and the one place
// where its state changes.
#pragma once

#include "platform/i_platform.h"

#include <cstdint>

constexpr const char* WindowTitle = "Vantor Orbwick [Apr 29 2005]";
constexpr int TimerId = 6502;

// Start-up up to and including the first frame. False when the window could not be made. The
// window program on a desktop (`desktop`) also finds its configuration in the user's
// configuration folder and the installed share folder; tests and headless shots use the current
// folder alone.
bool startUp(bool desktop = false);
// Runs until the quit message; returns its exit code.
int runMainLoop();
// One software tick of the main loop: counts tickCount (unless the timer already did) and sends
// the tick to the window procedure.
void mainLoopTick();
// Dispatches every queued message without waiting. False once the quit message was taken.
bool dispatchPendingMessages(int* exitCode);

int32_t windowProcedure(const WindowMessage& message);
void composeFrame();

// Frames only when something changed (repaint.cpp): a paint composes a frame when anything the
// frame depends on changed since the last one, else it leaves the window as it is (presenting
// the last frame again when the window lost it, pictureLost).
void paintWindow(bool pictureLost);
// Called by composeFrame before it draws: the state this frame is composed from.
void noteFrameState();
// True when the state is the one the last frame was composed from.
bool frameIsCurrent();
// How many frames were composed since the process started (for tests and benchmarks).
extern uint64_t framesComposed;
// The next paint composes. The window procedure calls it for every message that may change
// anything; code that changes what a frame shows outside a message's handling (say, a search
// on its own thread reporting progress that a tick picks up) must call it too.
void invalidateFrame();

// Clears the held arrows, the drag, the hover, the entry line and its suggestions, the flight,
// the places visited and the jump route.
void resetInputState();

// The code of the hotspot under the mouse (AND 0xFFF), or -1.
int32_t currentHoverCode();
// True when that hotspot is an object of the orbit view rather than, say, a toolbar button.
bool hoverIsOrbitObject();

extern uint8_t applicationActive;
extern uint8_t timerTicked;
