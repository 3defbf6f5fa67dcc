// The star map's frame: how many sectors a frame shows, the near view with its star places
// worked out on all cores, the far view from packed lists of the stars that show, and the
// farthest view, where only the special sectors can show anything. The sectors are drawn from
// the outside in, the centre last, in one thread.
#include "app/starmap.h"

#include "app/starmap_internal.h"
#include "base/viewstate.h"
#include "galaxy/workpool.h"
#include "gfx/framebuffer.h"
#include "gfx/primitives.h"
#include "platform/i_platform.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

// The type above which no generated star goes: beyond the distance that hides it, only the
// hand-made stars of the special sectors can show in the far view.
int32_t brightestGeneratedType() {
    int32_t t = 0;
    for (uint8_t pick : StarTypePick) t = std::max(t, pick & 31);
    return t;
}

struct MapFrame {
    int32_t nx, ny;
    int32_t ox, oy, distance;
    int32_t sx, sy;
    SectorBox box;
    StarOverlay overlay;
    const StarOverlay* activeOverlay; // &overlay with a colour mode or a filter, else null
};

MapSector mapSectorOf(const MapFrame& f, int32_t i, int32_t j) {
    return mapSectorAt(i, j, f.ox, f.oy, f.distance, f.sx, f.sy);
}

// A sector of the near view to draw, with its stars' facts when an overlay is on.
MapSector nearMapSector(const MapFrame& f, int32_t i, int32_t j) {
    MapSector m = mapSectorOf(f, i, j);
    if (f.activeOverlay) {
        m.overlay = f.activeOverlay;
        m.facts = nearFacts(i + f.nx, j + f.ny);
    }
    return m;
}

// Where every star of the near view lands, worked out before anything is drawn: on all cores
// when there are many (the drawing itself stays in one thread, in its order).
struct NearPlaces {
    const MapFrame* frame;
    std::vector<uint32_t> first; // per cell of the box, and one past the last
    std::vector<StarPlace> places;
};
NearPlaces nearPlaces;

constexpr int32_t RowsPerPiece = 4;

void placeRows(int32_t piece, void* context) {
    NearPlaces& p = *static_cast<NearPlaces*>(context);
    const MapFrame& f = *p.frame;
    int32_t last = std::min(f.box.rows, (piece + 1) * RowsPerPiece);
    for (int32_t row = piece * RowsPerPiece; row < last; row++)
        for (int32_t column = 0; column < f.box.columns; column++) {
            MapStars stars;
            mapStarsOf(nearSector(column, row), &stars);
            size_t cell = static_cast<size_t>(row * f.box.columns + column);
            placeStars(mapSectorOf(f, column - f.nx, row - f.ny), stars,
                       p.places.data() + p.first[cell]);
        }
}

// Fewer stars than this are placed by the drawing thread alone: waking the pool costs more.
constexpr uint32_t ManyStars = 4000;

void placeNearStars(const MapFrame& f, NearPlaces* p) {
    size_t cells = static_cast<size_t>(f.box.columns) * f.box.rows;
    p->frame = &f;
    p->first.resize(cells + 1);
    uint32_t total = 0;
    for (size_t cell = 0; cell < cells; cell++) {
        p->first[cell] = total;
        const SectorStars& s = nearSector(static_cast<int32_t>(cell % f.box.columns),
                                          static_cast<int32_t>(cell / f.box.columns));
        total += s.mapCount; // the stars the map shows
    }
    p->first[cells] = total;
    p->places.resize(total);
    depthsFor(f.distance); // made before the pieces read it
    int32_t pieces = (f.box.rows + RowsPerPiece - 1) / RowsPerPiece;
    if (total < ManyStars) {
        for (int32_t piece = 0; piece < pieces; piece++) placeRows(piece, p);
    } else {
        parallelFor(pieces, placeRows, p);
    }
}

// What a frame keeps for the next depends on its view: the near view its box of cache entries
// and star places, the far view its packed stars, the farthest view nothing. When the view
// changes, what the last one kept is let go (a far box at 4K holds hundreds of thousands of
// sectors), and the memory goes back to the system.
enum KeptView { NearKept, FarKept, NothingKept };

void keepFor(KeptView view) {
    static KeptView kept = NothingKept;
    if (view == kept) return;
    kept = view;
    if (view != NearKept) {
        releaseNearSectors();
        nearPlaces = NearPlaces();
    }
    if (view != FarKept) releaseFarSectors();
    platformReleaseFreeMemory();
}

int32_t drawNearView(const MapFrame& f) {
    keepFor(NearKept);
    prepareNearSectors(f.box, f.activeOverlay != nullptr);
    placeNearStars(f, &nearPlaces);
    auto placesOf = [&f](int32_t i, int32_t j) {
        size_t cell = static_cast<size_t>((j + f.ny) * f.box.columns + i + f.nx);
        return nearPlaces.places.data() + nearPlaces.first[cell];
    };
    forEachOuterSector(f.nx, f.ny, [&f, &placesOf](int32_t i, int32_t j) {
        MapSector m = nearMapSector(f, i, j);
        drawNearSector(m, nearSector(i + f.nx, j + f.ny), placesOf(i, j));
    });
    MapSector centre = nearMapSector(f, 0, 0);
    return drawNearSector(centre, nearSector(f.nx, f.ny), placesOf(0, 0));
}

// Far enough out that no generated star shows, only the special sectors in the box are drawn,
// in their places of the drawing order; nothing else is generated.
void drawSpecialSectorsOnly(const MapFrame& f, int32_t faintest) {
    std::vector<std::pair<int64_t, int32_t>> order;
    for (int32_t k = 0; k < SpecialSectorCount; k++) {
        int32_t i = SpecialSectors[k][0] - f.sx, j = SpecialSectors[k][1] - f.sy;
        if (i >= -f.nx && i <= f.nx && j >= -f.ny && j <= f.ny)
            order.emplace_back(outerSectorRank(i, j, f.nx, f.ny), k);
    }
    std::sort(order.begin(), order.end());
    for (const auto& [rank, k] : order) {
        MapSector m = mapSectorOf(f, SpecialSectors[k][0] - f.sx, SpecialSectors[k][1] - f.sy);
        FarStar shown[64];
        int32_t count = farStarsOf(*cachedSector(m.x, m.y), faintest, f.activeOverlay, shown);
        plotFarStars(m, FarStars{shown, shown + count});
    }
}

void drawFarView(const MapFrame& f) {
    int32_t faintest = f.distance / 2000;
    static const int32_t brightestGenerated = brightestGeneratedType();
    if (faintest >= brightestGenerated) {
        keepFor(NothingKept);
        drawSpecialSectorsOnly(f, faintest);
    } else {
        keepFor(FarKept);
        prepareFarSectors(f.box, faintest, f.activeOverlay);
        forEachOuterSector(f.nx, f.ny, [&f](int32_t i, int32_t j) {
            plotFarStars(mapSectorOf(f, i, j), farSector(i + f.nx, j + f.ny));
        });
        plotFarStars(mapSectorOf(f, 0, 0), farSector(f.nx, f.ny));
    }
    keepCentreList(*cachedSector(static_cast<uint32_t>(f.sx), static_cast<uint32_t>(f.sy)));
}

} // namespace

void forgetMapSectors() {
    releaseNearSectors();
    releaseFarSectors();
    nearPlaces = NearPlaces();
}

void fitSectorCacheToFrame() {
    // What the program needs besides, its code and libraries, its fonts and the map's own
    // tables, leaves this much of the aim for the pictures and the cache.
    constexpr int64_t PicturesAndCache = 44 << 20;
    constexpr int64_t SmallestRoom = 4 << 20;
    static int64_t fitted = -1;
    int64_t pictures = 5 * static_cast<int64_t>(Frame.pitch) * Frame.height;
    int64_t room = std::clamp<int64_t>(PicturesAndCache - pictures, SmallestRoom,
                                       static_cast<int64_t>(DefaultSectorCacheLimit));
    if (room == fitted) return;
    bool smaller = room < fitted;
    fitted = room;
    setSectorCacheLimit(static_cast<size_t>(room));
    if (smaller) platformReleaseFreeMemory();
}

int32_t drawStarMap() {
    std::memset(Frame.pixels, 127, static_cast<size_t>(Frame.pitch) * Frame.height);
    MapFrame f;
    f.distance = View.mapDistance;
    int32_t x0, y0, x1, y1;
    projectPoint(-128, -128, f.distance, &x0, &y0);
    projectPoint(128, 128, f.distance, &x1, &y1);
    int32_t sw = std::abs(x1 - x0), sh = std::abs(y1 - y0);
    int32_t nx = sw < 2 ? sw : (Frame.width + sw - 1) / sw;
    int32_t ny = sh < 2 ? sh : (Frame.height + sh - 1) / sh;
    f.nx = (nx + 1) >> 1;
    f.ny = (ny + 1) >> 1;
    tradeCentreScreen.x = -1;
    centredStarScreen.x = -1;
    f.ox = View.offsetX, f.oy = View.offsetY, f.sx = View.sectorX, f.sy = View.sectorY;
    f.box = SectorBox{f.sx - f.nx, f.sy - f.ny, 2 * f.nx + 1, 2 * f.ny + 1};
    f.overlay = frameOverlay();
    f.activeOverlay = overlayActive(f.overlay) ? &f.overlay : nullptr;
    mapSectorsDrawn = f.box.columns * f.box.rows;
    if (f.distance <= 1800) return drawNearView(f);
    drawFarView(f);
    return -1;
}
