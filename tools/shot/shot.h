// The headless program: start-up, the window procedure and the frame composer on the in-memory
// backend, driven by an input script. Used by "vantor-query shot" and by the tests.
#pragma once

#include <string>

// Resets the in-memory platform, runs start-up (in the current directory, as the window program
// does), sizes the client area and runs 20 ticks. False when start-up failed.
bool shotStart(int width = 640, int height = 480);
// Runs one line of an input script. False, with a reason, for a line that cannot be read.
bool shotRunLine(const std::string& line, std::string* error);
// Runs a whole script; stops at the first bad line.
bool shotRunScript(const std::string& script, std::string* error);
// True while the program has not quit.
bool shotRunning();

// Writes the last presented frame, with its palette applied, as an 8-bit RGB PNG.
bool writeFramePng(const char* path);
// Reads a PNG into RGB bytes (tests compare frames with stored ones).
bool readPng(const char* path, int* width, int* height, std::string* rgb);
// The last presented frame as RGB bytes.
std::string frameRgb(int* width, int* height);
