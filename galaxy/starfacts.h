// What the star map's colour modes and filters show of a star: the values of its economy row in
// the active variant, and whether its system has a starport. Worked out on any thread.
#pragma once

#include "galaxy/sector.h"

#include <cstdint>

struct StarFacts {
    uint8_t population;     // band 0..9 of the row
    uint8_t techLevel;      // 0..12
    uint8_t government;     // bits 0..5 of the row's government word
    uint8_t allegiance : 3; // bits 6..8 of that word
    uint8_t starport : 1;   // a body of class 32..35, the trade page's "Major starports"
};

// The facts of one star; its type byte (byte 4 of its record) tells a hand-made system. Whether
// it has a starport is looked for only when `withStarport` is set (that takes generating the
// system, where it may have one); otherwise `starport` is 0.
StarFacts starFacts(SystemId id, uint8_t typeByte, bool withStarport);

// The facts of a sector's stars, starports included, by the star's index.
struct SectorFacts {
    StarFacts star[64];
};
// Of the `count` stars of sector (x, y) in `stars` (byte 3 of each record its index).
void sectorFacts(uint32_t x, uint32_t y, const StarRecord* stars, int32_t count, SectorFacts* out);
