// Controls of the in-memory backend: a window that exists only as state, a simulated clock, and
// records of everything the program showed (frames, title, message boxes, clipboard texts).
// Tests and the headless shot drive the program through these.
#pragma once

#include "platform/i_platform.h"

#include <cstdint>
#include <string>
#include <vector>

// Forgets everything: no window, empty queue, clock at 0, no timers, nothing recorded.
// The simulated screen has the given size.
void memoryReset(int screenWidth = 1024, int screenHeight = 768);

// Queues a message as the desktop would (a key-down repeated by a held key has x = 1).
void memoryPost(const WindowMessage& message);
// Makes the client area w x h and queues the MsgSize (and a paint) a desktop would send.
void memoryResize(int width, int height);
// Moves the simulated clock on; every running timer queues its MsgTimer when due.
void memoryAdvanceClock(uint32_t milliseconds);

void memorySetKeyHeld(int virtualKey, bool held);
void memorySetCursorPosition(int x, int y);
// A file dropped on the window: queues MsgDropFiles.
void memoryDropFile(const char* path);
// Makes the clipboard refuse texts (true) or take them (false).
void memorySetClipboardBusy(bool busy);

struct MemoryRecord {
    bool windowCreated = false;
    bool windowShown = false;
    bool windowDestroyed = false;
    int windowX = 0, windowY = 0; // where the client area was placed
    std::string title;
    std::vector<std::string> messageBoxes; // texts, in order
    std::vector<std::string> captions;     // captions of the same boxes
    std::vector<std::string> clipboard;    // texts set, in order
    CursorShape cursor = CursorArrow;
    bool captured = false;
    int presents = 0; // frames presented
    // The last presented frame, as palette indices (width x height, no padding), and its palette.
    int frameWidth = 0, frameHeight = 0;
    std::vector<uint8_t> frame;
    PaletteColour palette[256] = {};
    bool repaintPending = false;
    bool acceptsDroppedFiles = false;
    int iconWidth = 0, iconHeight = 0; // of the window's icon; 0 x 0 when none was set
    int pixelScale = 1;                // as last set
};
const MemoryRecord& memoryRecord();

// When set, platformCreateWindow fails (start-up must then end quietly).
void memoryFailWindowCreation(bool fail);
