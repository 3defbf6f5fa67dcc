// The star map: the sectors around the current one in perspective, with stalks, grid, labels,
// the trade centre and its range circle, and the fixed decorations of the home region.
#pragma once

#include "galaxy/sector.h"

#include <cstdint>

struct ScreenPoint {
    int32_t x, y; // x = -1 when the star was not drawn
};
// Where the trade centre and the centred star were drawn in the last frame.
extern ScreenPoint tradeCentreScreen, centredStarScreen;

// How many sectors the last frame drew (for tests and benchmarks).
extern int32_t mapSectorsDrawn;

// Lets go of the sectors the map keeps between frames: the next frame fetches them all again.
void forgetMapSectors();

// Sizes the sector cache for the frame: the frame and the desktop's 32-bit copy of it grow with
// the window, and they and the cache share the process's memory aim (64 MB at 3840 x 2160).
void fitSectorCacheToFrame();

// Draws the whole map; returns the index in CurrentSectorList of the centred star, or -1.
int32_t drawStarMap();
int32_t drawMapSector(int32_t i, int32_t j, int32_t ox, int32_t oy, int32_t distance, int32_t sx0,
                      int32_t sy0);
// Byte 0 of b minus byte 0 of a: the highest star (farthest from the eye) first.
int32_t compareStarDepth(const StarRecord& a, const StarRecord& b);
// Distance from the trade centre in 1/100 light year; x, y in 1/128 sector, z the height byte.
int32_t distanceFromTradeCentre(int32_t x, int32_t y, int32_t z);

extern const int32_t StarSize[14];
extern const int32_t StarColourBase[14];
extern const int32_t SpecialSectorMarks[49];
