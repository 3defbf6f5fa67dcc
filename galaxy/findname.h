// Finding a star by name (interface expected from the galaxy module).
#pragma once

#include "galaxy/sector.h"

struct FoundStar {
    SystemId id;
    int32_t sectorX, sectorY, offsetX, offsetY;
    char name[20];
};
bool findStarByName(const char* text, int32_t fromX, int32_t fromY, FoundStar* out);
