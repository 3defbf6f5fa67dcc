// Finding a star by its name, as the star map's Find entry does: the hand-made stars by prefix,
// then the one name override by prefix, then the generated stars of the sectors in growing
// squares around a sector, by whole name. Nothing is indexed; a miss names every star of up to
// 129 x 129 sectors.
#pragma once

#include "galaxy/sector.h"

#include <cstdint>

struct FoundStar {
    SystemId id;
    int32_t sectorX, sectorY;
    int32_t offsetX, offsetY; // the view offsets that centre the star: -2 x its in-sector offsets
    char name[20];            // the star's full name
};

// Case-insensitive (ASCII). On success fills `out` and leaves the star's sector in the shared
// current-sector list; on a miss returns false and changes nothing.
bool findStarByName(const char* text, int32_t fromX, int32_t fromY, FoundStar* out);
