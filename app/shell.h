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

// Clears the held arrows, the drag, the hover, the entry line and its suggestions, the flight,
// the places visited and the jump route.
void resetInputState();

// The code of the hotspot under the mouse (AND 0xFFF), or -1.
int32_t currentHoverCode();
// True when that hotspot is an object of the orbit view rather than, say, a toolbar button.
bool hoverIsOrbitObject();

extern uint8_t applicationActive;
extern uint8_t timerTicked;
