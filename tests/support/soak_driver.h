// A long run of random but valid input through the whole program on the in-memory platform:
// keys, characters, clicks, drags, the wheel, ticks, timers, resizes, dropped files, save games.
// After every message: the program ends only on Escape on the star map or a close; a mouse move
// without a drag moves nothing; the mouse is captured exactly while a drag lasts; the frame store
// has the window's size, its clip is whole again and nothing was written into the bytes past a
// row's end (the sanitizer build watches the bytes past the store); the hotspot list keeps within
// its room with its end in place; the view state keeps its ranges; the entry's text matches its
// length. Everything follows from the seed, so a failure (reported with the seed and the
// message's index) replays exactly.
#pragma once

#include "support/soak_world.h"

#include <cstddef>
#include <cstdint>
#include <string>

struct SoakPlan {
    uint64_t seed = 1;
    int64_t messages = 10000; // messages handed to the window procedure, at least
    // After this many messages the heap is measured, and again at the end; 0: not measured.
    int64_t warmUp = 0;
    const SoakWorld* world = nullptr; // the folders; the run works in world->program
    // Chance in 1000 that an Escape on the star map is let through (it ends the program).
    int32_t quitChance = 300;
};

struct SoakOutcome {
    std::string failure; // empty when every check held
    int64_t messages = 0;
    int64_t frames = 0;
    int64_t restarts = 0;            // the program ended and was started again
    int64_t screenMessages[10] = {}; // messages handled in each screen
    int64_t saveGamesLoaded = 0;     // window titles that name a save game
    int64_t entriesAccepted = 0;     // Enter in the status-line entry
    int64_t flights = 0;             // fly-to animations started
    int64_t bigFrames = 0;           // frames of a million pixels or more
    int64_t fullHotspotLists = 0;    // frames that filled the hotspot list's room
    int64_t hotspotClicks = 0;
    size_t heapAfterWarmUp = 0, heapAtEnd = 0; // bytes in use, after a fresh start
};

SoakOutcome runSoak(const SoakPlan& plan);

// Bytes of the heap in use: the allocator's own count (the sanitizer's when it runs).
size_t heapBytesInUse();
