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

// ---- The pieces of the search, for searches that list more than the first star ----------------

// True when `text` is the start of `name` (or all of it), ignoring case (ASCII).
bool nameStartsWith(const char* name, const char* text);
// The special sector that owns hand-made star i: the last one whose first star is i or before.
int32_t handMadeStarSector(int32_t i);
// The override's star is found only while its sector draws it (whatever the edition).
bool overrideStarExists();
// Visits the sectors the search covers around (fromX, fromY), in its order: squares of reach 4,
// 12, 32 and 64, each row by row from the lowest y and x, passing over the sectors of inner
// squares. Coordinates wrap as unsigned values (outside the galaxy a sector has no stars).
// Stops when visit returns true, and then returns true.
bool walkFindSectors(int32_t fromX, int32_t fromY,
                     bool (*visit)(uint32_t x, uint32_t y, void* context), void* context);
