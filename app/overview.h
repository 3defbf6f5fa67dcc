// The galaxy overview: the whole galaxy, or any part of it, as an image of star density.
#pragma once

#include <cstdint>

struct RegionLabel {
    int32_t threshold; // shown while the scale is at most this
    int32_t sectorX, sectorY;
    const char* text;
};
extern const RegionLabel RegionLabels[14];

void drawGalaxyOverview();
