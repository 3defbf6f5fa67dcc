// Drives the real program in an X server: starts it, finds its window, looks at it, and talks to
// it as a user (keys, clicks, drags, the wheel) and as a window manager (resize, close) would.
//
// The header stays free of Xlib's own headers: their macros (None, Bool, Status) break other code.
#pragma once

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <string>
#include <sys/types.h>
#include <vector>

typedef unsigned long WindowId;  // an X window
typedef unsigned long KeySymbol; // an X key symbol (XK_Escape, XK_a, ...)

struct RunningProgram {
    pid_t pid = -1;
    WindowId window = 0;
};

struct Screenshot {
    int width = 0, height = 0;
    std::vector<uint8_t> rgb; // width x height pixels, three bytes each

    // 0xRRGGBB of a pixel; 0xFFFFFFFF outside the picture.
    uint32_t at(int x, int y) const;
};

// True when the X server named by DISPLAY can be reached.
bool haveDisplay();

// The repository's run folder, which holds the shipped configuration.
std::string defaultRunFolder();

// Starts the program as a child process in the folder. False when it could not be started.
bool startProgram(RunningProgram* program, const std::string& folder = defaultRunFolder());
// Waits until a shown window of the program with this title exists and remembers it.
bool findWindow(RunningProgram* program, const std::string& title, int timeoutMs);
// The window's title (its UTF-8 name when it has one).
std::string windowTitle(WindowId window);
bool clientSize(const RunningProgram& program, int* width, int* height);
bool takeScreenshot(const RunningProgram& program, Screenshot* shot);
// Writes a screenshot as a binary PPM file, for looking at by hand.
bool writePpm(const Screenshot& shot, const std::string& path);

// Polls the condition every 20 ms until it holds (true) or the time is up (false).
bool waitUntil(const std::function<bool()>& condition, int timeoutMs);

// Input, as the X server's test extension makes it. Positions are client coordinates.
void focusWindow(const RunningProgram& program);
// Gives the keyboard focus to the desktop itself, as when another application becomes active.
void focusDesktop();
void pressKey(KeySymbol key);
// Presses the keys in order and releases them in reverse order (e.g. Control_L, c).
void pressChord(std::initializer_list<KeySymbol> keys);
void moveMouse(const RunningProgram& program, int x, int y);
void clickAt(const RunningProgram& program, int x, int y);
// Right button down at the start, moves in small steps, up at the end (which may lie outside).
void rightDrag(const RunningProgram& program, int x0, int y0, int x1, int y1);
// Turns the wheel at the pointer: positive notches forward (away from the user).
void turnWheel(int notches);

// The window manager's side.
void resizeWindow(const RunningProgram& program, int width, int height);
void closeWindow(const RunningProgram& program);

// Waits for the program to end and gives its exit code. On timeout it is killed: false.
bool waitForExit(RunningProgram* program, int timeoutMs, int* exitCode);
// Kills the program if it still runs (for test clean-up).
void stopProgram(RunningProgram* program);
