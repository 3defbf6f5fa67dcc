// The star map's frame: how many sectors a frame shows, the near view with its star places
// worked out on all cores, the far view from packed lists of the stars that show, and the
// farthest view, where only the special sectors can show anything. The sectors are drawn from
// the outside in, the centre last, in one thread.
#include "app/starmap.h"

#include "app/starmap_internal.h"
#include "base/viewstate.h"
#include "galaxy/workpool.h"
#include "gfx/framebuffer.h"
#include "gfx/pixelmath.h"
#include "gfx/primitives.h"
#include "platform/i_platform.h"

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <thread>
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

// Where every star of the near view lands. With many stars, the other cores work the places out
// a column of sectors at a time, in the order the columns are drawn, while the drawing thread
// draws the columns already placed; a column it reaches first it places itself. The drawing
// stays in one thread, in its order.
struct NearPlaces {
    std::vector<uint32_t> first; // per cell of the box, and one past the last
    std::vector<StarPlace> places;
    // Stalks are stepped with the places when the clip rectangle is the whole frame.
    StalkFrame stalkFrame;
    bool withStalks;
};
NearPlaces nearPlaces;

// Piece k of the placing is the k-th column drawn: from the outside in, the right one of each
// pair first, the centre column last (see forEachOuterSector).
int32_t columnOfPiece(const MapFrame& f, int32_t piece) {
    int32_t i = f.nx - piece / 2;
    return piece % 2 == 0 ? f.nx + i : f.nx - i;
}
int32_t pieceOfColumn(const MapFrame& f, int32_t i) {
    return i == 0 ? 2 * f.nx : i > 0 ? 2 * (f.nx - i) : 2 * (f.nx + i) + 1;
}

void placeColumn(const MapFrame& f, NearPlaces& p, int32_t column) {
    const StalkFrame* stalks = p.withStalks ? &p.stalkFrame : nullptr;
    for (int32_t row = 0; row < f.box.rows; row++) {
        MapStars stars;
        mapStarsOf(nearSector(column, row), &stars);
        size_t cell = static_cast<size_t>(row * f.box.columns + column);
        placeStars(mapSectorOf(f, column - f.nx, row - f.ny), stars,
                   p.places.data() + p.first[cell], stalks);
    }
}

// The columns' pieces, claimed in order through `next`; placed[k] is set once piece k's places
// are written.
struct PlacingColumns {
    const MapFrame* frame;
    std::atomic<int32_t> next{0};
    int32_t count = 0;
    std::unique_ptr<std::atomic<bool>[]> placed;
    int32_t room = 0;
};
PlacingColumns placing;

void startPlacing(const MapFrame& f) {
    placing.frame = &f;
    placing.count = f.box.columns;
    if (placing.room < placing.count) {
        placing.placed.reset(new std::atomic<bool>[static_cast<size_t>(placing.count)]);
        placing.room = placing.count;
    }
    for (int32_t k = 0; k < placing.count; k++)
        placing.placed[k].store(false, std::memory_order_relaxed);
    placing.next.store(0, std::memory_order_relaxed);
}

// Claims and places the next column; false when none is left.
bool placeNextColumn() {
    int32_t piece = placing.next.fetch_add(1, std::memory_order_relaxed);
    if (piece >= placing.count) return false;
    placeColumn(*placing.frame, nearPlaces, columnOfPiece(*placing.frame, piece));
    placing.placed[piece].store(true, std::memory_order_release);
    return true;
}

// A worker's share: columns in order until none is left.
void placeColumnsAhead(int32_t, void*) {
    while (placeNextColumn()) {
    }
}

// Before the drawing reaches column i (about the centre): its places are there, or are made now.
void waitForColumn(const MapFrame& f, int32_t i) {
    int32_t piece = pieceOfColumn(f, i);
    while (!placing.placed[piece].load(std::memory_order_acquire)) {
        // Not yet claimed: pieces go in order, so the next one claimed is at most this one.
        if (placing.next.load(std::memory_order_relaxed) <= piece)
            placeNextColumn();
        else
            std::this_thread::yield(); // a worker is on it
    }
}

// Fewer stars than this are placed by the drawing thread alone: waking the pool costs more.
constexpr uint32_t ManyStars = 4000;

// Makes room for the places of the box; true when there are enough stars to place them on the
// other cores while drawing.
bool prepareNearPlaces(const MapFrame& f, NearPlaces* p) {
    size_t cells = static_cast<size_t>(f.box.columns) * f.box.rows;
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
    DrawArea clip = clipDrawArea();
    p->withStalks =
        clip.left == 0 && clip.top == 0 && clip.right == Frame.width && clip.bottom == Frame.height;
    p->stalkFrame = StalkFrame{Frame.width, Frame.height};
    depthsFor(f.distance); // made before the pieces read it
    startPlacing(f);
    return total >= ManyStars;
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

struct NearDrawing {
    const MapFrame* frame;
    int32_t centred; // the centred star's position in the centre sector's list, or -1
};

void drawNearSectors(void* context) {
    NearDrawing& d = *static_cast<NearDrawing*>(context);
    const MapFrame& f = *d.frame;
    auto placesOf = [&f](int32_t i, int32_t j) {
        waitForColumn(f, i);
        size_t cell = static_cast<size_t>((j + f.ny) * f.box.columns + i + f.nx);
        return nearPlaces.places.data() + nearPlaces.first[cell];
    };
    forEachOuterSector(f.nx, f.ny, [&f, &placesOf](int32_t i, int32_t j) {
        MapSector m = nearMapSector(f, i, j);
        drawNearSector(m, nearSector(i + f.nx, j + f.ny), placesOf(i, j));
    });
    MapSector centre = nearMapSector(f, 0, 0);
    d.centred = drawNearSector(centre, nearSector(f.nx, f.ny), placesOf(0, 0));
}

int32_t drawNearView(const MapFrame& f) {
    keepFor(NearKept);
    prepareNearSectors(f.box, f.activeOverlay != nullptr);
    NearDrawing drawing = {&f, -1};
    if (prepareNearPlaces(f, &nearPlaces))
        parallelForAlongside(workerCount() - 1, placeColumnsAhead, drawNearSectors, &drawing);
    else
        drawNearSectors(&drawing);
    return drawing.centred;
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
