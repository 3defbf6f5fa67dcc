// The star map's decoration tables and the sectors it keeps between frames (internal to the
// star map).
#pragma once

#include "galaxy/sectorcache.h"

#include <cstdint>

struct MapPoint {
    int32_t x, y, z;
};
struct RouteSegment {
    MapPoint from, to;
};
struct RouteTable {
    const RouteSegment* segments;
    int32_t count;
    MapPoint scale;
};

extern const MapPoint ClusterPoints[9];
extern const RouteTable TradeRoutes[5]; // for the marks 168, 341, 342, 343, 344

// The sectors a frame shows: columns from x0 up, rows from y0 up. Sectors outside the galaxy
// are empty.
struct SectorBox {
    int32_t x0, y0;
    int32_t columns, rows;
};

// The order the map draws its sectors in, as (i, j) about the centre sector: from the outside
// in, column by column, the centre sector (0, 0) left out (it is drawn last).
template <typename Visit>
void forEachOuterSector(int32_t nx, int32_t ny, Visit visit) {
    for (int32_t i = nx; i >= 0; i--) {
        for (int32_t j = ny; j >= 1; j--) visit(i, j);
        for (int32_t j = -ny; j <= 0; j++)
            if (i != 0 || j != 0) visit(i, j);
        if (i == 0) continue;
        for (int32_t j = ny; j >= 0; j--) visit(-i, j);
        for (int32_t j = -ny; j <= -1; j++) visit(-i, j);
    }
}

// The place of sector (i, j) in that order (0 first); the centre sector comes after all others.
int64_t outerSectorRank(int32_t i, int32_t j, int32_t nx, int32_t ny);

// Near view: the cache's entry for every sector of the box. A frame that moves the view by a
// pixel or a sector takes the entries of the frame before instead of asking the cache again;
// when many are missing they are generated on all cores first. With the cache off, every frame
// generates them afresh.
void prepareNearSectors(const SectorBox& box);
const SectorStars& nearSector(int32_t column, int32_t row);

// Far view: of every sector of the box only the stars the far view shows (type above
// `faintest`), in drawing order, packed. A far box can hold hundreds of thousands of sectors, more
// than the cache's room, so the far view keeps only these; a box that fits the cache's room takes
// the sectors from the cache.
struct FarStar {
    int8_t z, y, x;
    uint8_t colour;
};
struct FarStars {
    const FarStar* begin;
    const FarStar* end;
};
void prepareFarSectors(const SectorBox& box, int32_t faintest);
FarStars farSector(int32_t column, int32_t row);

// Lets go of what the near or the far view keeps.
void releaseNearSectors();
void releaseFarSectors();
