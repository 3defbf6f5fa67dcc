// The star map's insides, shared by its files: the drawing of one sector (starmap.cpp), the
// frame with its views (mapframe.cpp), the sectors it keeps between frames (mapsectors.cpp) and
// the decoration tables (starmap_tables.cpp).
#pragma once

#include "app/overlays.h"
#include "galaxy/sectorcache.h"
#include "galaxy/starfacts.h"
#include "gfx/depthprojection.h"
#include "gfx/primitives.h"

#include <cstdint>

constexpr int32_t StarTypes = 14; // types 0..13 are drawn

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

// ---- One sector --------------------------------------------------------------------------

// What depends only on the depth of a point in a frame: the divisions of its projection, for
// the plane (the feet of the stalks) and for every star height.
struct MapDepths {
    int32_t distance = -1;
    DepthDivisor plane;
    DepthDivisor star[256]; // height h at star[h + 128]
};
const MapDepths& depthsFor(int32_t distance);

// The sector being drawn and where its middle lies in map space.
struct MapSector {
    uint32_t x, y;
    int32_t X, Y;
    int32_t distance;
    bool centre;
    int32_t centredIndex; // position in the sorted list, or -1
    const MapDepths* depths;
    // With a colour mode or a filter: the overlay and the facts of the sector's stars; else null.
    const StarOverlay* overlay;
    const SectorFacts* facts;
};
// Sector (sx0 + i, sy0 + j) of a view with offsets (ox, oy) at the distance.
MapSector mapSectorAt(int32_t i, int32_t j, int32_t ox, int32_t oy, int32_t distance, int32_t sx0,
                      int32_t sy0);

// The stars of a sector that the map shows, highest first: the cache's list without the
// sector's 63rd star (the map shows at most 62), or without any star for the special entry
// that only hides its sector's stars.
struct MapStars {
    const StarRecord* list;
    int32_t count;
    StarRecord kept[64]; // the list when some stars had to be left out
};
void mapStarsOf(const SectorStars& s, MapStars* out);
// The centre sector's stars into the shared list, as the near view leaves them.
void keepCentreList(const SectorStars& sector);

// Where a star lands on the screen: its projection, its foot's and its radii, and its stalk when
// it was stepped with the place. Projections lie within 7936 of the origin, so 16 bits hold them.
struct StarPlace {
    SteppedLine stalk; // stalk.pixels 0: not stepped
    int16_t px, py, fx, fy;
    int16_t r3, r4;
    uint8_t inFront, footInFront;
    StarRecord star; // the star itself, so that the drawing reads only the places
};
// The frame the stalks are stepped for: its size, the clip rectangle being the whole of it.
struct StalkFrame {
    int32_t width, height;
};
// With a stalk frame, each stalk that lies in it and will be drawn is stepped with the place.
void placeStars(const MapSector& m, const MapStars& stars, StarPlace* out,
                const StalkFrame* stalks = nullptr);

// The near view of one sector: discs, far-side stars, grid, decorations, near-side stars.
// `places` are where its stars land, or null to work them out here. Returns the centred star's
// position in the sector's list, or -1.
int32_t drawNearSector(MapSector& m, const SectorStars& sector, const StarPlace* places);

// The far view: of a sector only the stars above the type `faintest`, one pixel each.
struct FarStar {
    int8_t z, y, x;
    uint8_t colour;
};
struct FarStars {
    const FarStar* begin;
    const FarStar* end;
};
// The stars of the sector that the far view shows, in drawing order; returns their number. With
// an overlay (null without) only those it shows, in its colours (the core of a colour pair),
// their facts worked out on the spot: safe on any thread.
int32_t farStarsOf(const SectorStars& s, int32_t faintest, const StarOverlay* overlay,
                   FarStar out[64]);
void plotFarStars(const MapSector& m, FarStars stars);

// ---- The frame ------------------------------------------------------------------------------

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
// With `withFacts` (a colour mode or a filter is on) also the facts of their stars, kept with the
// cache's entries.
void prepareNearSectors(const SectorBox& box, bool withFacts);
const SectorStars& nearSector(int32_t column, int32_t row);
// The facts of a sector of the box; null when the box was prepared without them.
const SectorFacts* nearFacts(int32_t column, int32_t row);

// Far view: of every sector of the box only the stars the far view shows (type above
// `faintest`), in drawing order, packed. A far box can hold hundreds of thousands of sectors, more
// than the cache's room, so the far view keeps only these; a box that fits the cache's room takes
// the sectors from the cache.
// With an overlay (null without), the stars it shows in its colours.
void prepareFarSectors(const SectorBox& box, int32_t faintest, const StarOverlay* overlay);
FarStars farSector(int32_t column, int32_t row);

// Lets go of what the near or the far view keeps.
void releaseNearSectors();
void releaseFarSectors();
