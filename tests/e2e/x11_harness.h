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

// The program runs in a process group of its own (its id is the program's pid), so that what it
// starts (a desktop's message box, say) is stopped with it.
struct RunningProgram {
    pid_t pid = -1;
    WindowId window = 0;
    int errorOutput = -1;    // the program's standard error output: an unlinked file, or -1
    std::string errorsAtEnd; // what it held when the program ended
};

struct Screenshot {
    int width = 0, height = 0;
    std::vector<uint8_t> rgb; // width x height pixels, three bytes each

    // 0xRRGGBB of a pixel; 0xFFFFFFFF outside the picture.
    uint32_t at(int x, int y) const;
};

// The part of the picture from (x, y), w x h pixels, cut to the picture.
Screenshot cropped(const Screenshot& shot, int x, int y, int w, int h);
// How many pixels of the two pictures differ; every pixel when their sizes differ.
long differingPixels(const Screenshot& a, const Screenshot& b);
// How many pixels have the colour 0xRRGGBB.
long countColour(const Screenshot& shot, uint32_t colour);

// True when the X server named by DISPLAY can be reached.
bool haveDisplay();

// Where temporary files go: TMPDIR, else /tmp.
std::string temporaryDirectory();

// The repository's run folder, which holds the shipped configuration.
std::string defaultRunFolder();

// Starts the program as a child process in the folder, in a process group of its own, with a
// user configuration folder that does not exist. False when it could not be started.
// Its standard error output is kept for programErrors; it is passed on to the test's own when
// the program ends (waitForExit, stopProgram).
bool startProgram(RunningProgram* program, const std::string& folder = defaultRunFolder());
// The same for another program file, with changes to the environment: "NAME=value" sets a
// variable, "NAME" alone removes it.
bool startProgramWith(RunningProgram* program, const std::string& executable,
                      const std::string& folder, const std::vector<std::string>& environment);
// True while the program's process has not ended.
bool programRunning(const RunningProgram& program);
// What the program has written to its standard error output so far (also once it has ended).
std::string programErrors(const RunningProgram& program);
// True when the program has shown a message box with this caption: as a window of its process
// group, or, where no box can be shown, as the line "caption: text" on its error output.
bool messageBoxShown(const RunningProgram& program, const std::string& caption);
// The text of a box that could not be shown, from the error output; empty while there is none
// (a box shown as a window keeps its text to itself).
std::string messageBoxText(const RunningProgram& program, const std::string& caption);
// True when the box is a window of the program's process group (SDL makes it in a process of
// its own, which the program waits for).
bool messageBoxWindowShown(const RunningProgram& program, const std::string& caption);
// Closes the program's message box windows with this caption, as the user would with the
// window's close button.
void closeMessageBoxes(const RunningProgram& program, const std::string& caption);

// SDL draws its message box with an X core font that a bare virtual X server lacks; there the box
// cannot be shown and the program writes its text to the error output instead. Lending the
// server such a font (a small one made here) makes the boxes shown from then on real windows, as
// on a desktop, until it is given back. False when the server would not take it.
bool lendMessageBoxFont();
void giveBackMessageBoxFont();
// Waits until a shown window of the program with this title exists and remembers it.
bool findWindow(RunningProgram* program, const std::string& title, int timeoutMs);
// The window's title (its UTF-8 name when it has one).
std::string windowTitle(WindowId window);
// Every window on the display whose title starts with the text, whoever made it, shown or not.
std::vector<WindowId> windowsTitled(const std::string& start);
// Ends the X clients that made the windows (the display closes their connections).
void endWindowOwners(const std::vector<WindowId>& windows);
bool clientSize(const RunningProgram& program, int* width, int* height);
bool takeScreenshot(const RunningProgram& program, Screenshot* shot);
// Takes screenshots until one passes the check (true) or the time is up (false); the last one
// taken is left in shot.
bool waitForScreenshot(const RunningProgram& program, Screenshot* shot,
                       const std::function<bool(const Screenshot&)>& check, int timeoutMs);
// Writes a screenshot as a binary PPM file, for looking at by hand.
bool writePpm(const Screenshot& shot, const std::string& path);

// Polls the condition every 20 ms until it holds (true) or the time is up (false).
bool waitUntil(const std::function<bool()>& condition, int timeoutMs);

// The size of the X server's screen.
void screenSize(int* width, int* height);

// Input, as the X server's test extension makes it. Positions are client coordinates. Each call
// returns once the X server has taken the input in; the program sees it in that order.
// Gives the window the keyboard focus and waits until it has it.
bool focusWindow(const RunningProgram& program);
// Gives the keyboard focus to the desktop itself, as when another application becomes active.
void focusDesktop();
void pressKey(KeySymbol key);
// Holds the key down for the time, as a user does: the X server repeats it meanwhile.
void holdKey(KeySymbol key, int milliseconds);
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

// Waits for the program to end and gives its exit code. On timeout it is killed: false. Either
// way, whatever it started and left behind is killed too.
bool waitForExit(RunningProgram* program, int timeoutMs, int* exitCode);
// Kills the program and everything it started, if they still run (for test clean-up), and waits
// until they are gone.
void stopProgram(RunningProgram* program);
// Stops the program's process and lets it go on, as when the machine keeps it from running for a
// while: input made meanwhile waits for it.
void pauseProgram(const RunningProgram& program);
void resumeProgram(const RunningProgram& program);
