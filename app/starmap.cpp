// The star map: every visible sector regenerated and drawn, from the outside in, each star at its
// height with its stalk, the grid, labels, the trade centre and the home region's decorations.
#include "app/starmap.h"

#include "app/starmap_internal.h"
#include "base/pagetext.h"
#include "base/viewstate.h"
#include "galaxy/bodies.h"
#include "galaxy/content.h"
#include "galaxy/workpool.h"
#include "gfx/depthprojection.h"
#include "gfx/framebuffer.h"
#include "gfx/primitives.h"
#include "platform/i_platform.h"
#include "text/text.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <utility>
#include <vector>

ScreenPoint tradeCentreScreen, centredStarScreen;
int32_t mapSectorsDrawn;

namespace {

// What depends only on the depth of a point in a frame: the divisions of its projection, for
// the plane (the feet of the stalks) and for every star height.
struct MapDepths {
    int32_t distance = -1;
    DepthDivisor plane;
    DepthDivisor star[256]; // height h at star[h + 128]
};

const MapDepths& depthsFor(int32_t distance) {
    static MapDepths depths;
    if (depths.distance != distance) {
        depths.distance = distance;
        depths.plane = depthDivisor(distance);
        for (int32_t h = -128; h < 128; h++) depths.star[h + 128] = depthDivisor(distance + h);
    }
    return depths;
}

// The sector being drawn and where its middle lies in map space.
struct MapSector {
    uint32_t x, y;
    int32_t X, Y;
    int32_t distance;
    bool centre;
    int32_t centredIndex; // position in the sorted list, or -1
    const MapDepths* depths;
};

// The stars of a sector that the map shows, highest first: the cache's list without the
// sector's 63rd star (the map shows at most 62), or without any star for the special entry
// that only hides its sector's stars.
struct MapStars {
    const StarRecord* list;
    int32_t count;
    StarRecord kept[64]; // the list when some stars had to be left out
};

void mapStarsOf(const SectorStars& s, MapStars* out) {
    if (s.mapCount == s.count) {
        out->list = s.byDepth;
        out->count = s.count;
        return;
    }
    out->count = 0;
    for (int32_t k = 0; k < s.count; k++)
        if (s.byDepth[k].index < s.mapCount) out->kept[out->count++] = s.byDepth[k];
    out->list = out->kept;
}

constexpr int32_t StarTypes = 14;
// A circle wider than this could only be stepped at great cost and shows as a straight edge.
constexpr int32_t LargestRangeCircle = 1 << 16;

bool rangeSet() {
    return View.hyperspaceRange >= 0;
}

void drawLabel(const MapSector& m, const StarRecord& star, int32_t px, int32_t py, int32_t offset,
               int32_t d) {
    static SystemBodies bodies;
    int32_t fh = TextFont.size;
    char name[20];
    starName(m.x, m.y, star.index, name);
    SystemId id = makeSystemId(m.x, m.y, star.index);
    int32_t lx = px + offset, ly = py - (fh >> 1);
    if (ly < 0)
        ly = 0;
    else if (ly > Frame.height - fh)
        ly = Frame.height - fh;
    int32_t w = measureText(name);
    if (lx < 0)
        lx = 0;
    else if (lx + w > Frame.width)
        lx = Frame.width - w;
    if (!rangeSet() || d <= View.hyperspaceRange) {
        drawText(lx, ly + fh, name, 0, 0);
        // Systems with a settlement are underlined once a range is set.
        if (rangeSet() && generateSystem(bodies, id) >= 0 && lastGeneration.settlements > 0)
            fillSpan(lx, ly + fh + 2, w, 15);
    } else {
        drawText(lx, ly + fh, name, 8, 4);
    }
    addHotspot(lx, ly, w, fh + 2, static_cast<int32_t>(id));
}

void drawRangeCircle(int32_t px, int32_t py, int32_t depth) {
    if (!rangeSet()) return;
    int64_t radius = static_cast<int64_t>(View.hyperspaceRange) * 75 / depth;
    if (radius <= LargestRangeCircle) drawCircle(px, py, static_cast<int32_t>(radius), 124);
}

// Where a star lands on the screen: its projection, its foot's and its radii.
struct StarPlace {
    int32_t px, py, fx, fy;
    int16_t r3, r4;
    uint8_t inFront, footInFront;
};

void placeStar(const MapSector& m, const StarRecord& star, StarPlace* out) {
    int32_t t = star.type & 31;
    out->inFront = 0;
    if (t >= StarTypes) return;
    int32_t S = StarSize[t];
    int32_t X = m.X + 2 * star.x, Y = m.Y + 2 * star.y;
    const DepthDivisor& depth = m.depths->star[star.z + 128];
    if (!projectAtDepth(depth, X, Y, &out->px, &out->py)) return;
    out->inFront = 1;
    out->r3 = static_cast<int16_t>(divideByDepth(depth, 3 * S));
    out->r4 = static_cast<int16_t>(divideByDepth(depth, 4 * S));
    out->footInFront =
        static_cast<uint8_t>(projectAtDepth(m.depths->plane, X, Y, &out->fx, &out->fy));
}

void drawStar(const MapSector& m, const StarRecord& star, const StarPlace& place, int32_t position,
              bool farSide) {
    if (!place.inFront) return;
    int32_t base = StarColourBase[star.type & 31];
    int32_t D = star.z + m.distance;
    int32_t px = place.px, py = place.py, fx = place.fx, fy = place.fy;
    int32_t r3 = place.r3, r4 = place.r4;
    bool footInFront = place.footInFront;
    bool visible = px + r4 + 2 > 0 && px - r4 - 2 < Frame.width && py + r4 + 2 > 0 &&
                   py - r4 - 2 < Frame.height;
    SystemId id = makeSystemId(m.x, m.y, star.index);
    bool isTradeCentre = static_cast<int32_t>(id) == View.tradeCentre;
    bool isCentred = m.centre && position == m.centredIndex;
    int32_t d = 0;
    if (farSide) {
        if (isTradeCentre) {
            tradeCentreScreen = ScreenPoint{px, py};
            fillDisc(px, py, r4 + 6, 124);
            drawRangeCircle(px, py, D);
        }
        if (isCentred) {
            centredStarScreen = ScreenPoint{px, py};
            fillDisc(px, py, r3 + 6, 126);
        }
        if (rangeSet()) d = distanceFromTradeCentre(m.x * 128 + star.x, m.y * 128 + star.y, star.z);
        drawWholeShadedDisc(px, py, r3 + 2, base, 1);
        if (D < 1200 && footInFront && View.showStalks) drawLine(px, py, fx, fy, base);
        if (visible && View.showNames && (D < 500 || isCentred))
            drawLabel(m, star, px, py, r3 + 3, d);
        return;
    }
    if (D < 2400 && View.showStalks && footInFront) drawLine(px, py, fx, fy, base);
    if (isTradeCentre) {
        tradeCentreScreen = ScreenPoint{px, py};
        drawRangeCircle(px, py, D);
    }
    if (!visible) return;
    if (isTradeCentre) fillDisc(px, py, r4 + 6, 124);
    if (isCentred) {
        centredStarScreen = ScreenPoint{px, py};
        fillDisc(px, py, r3 + 6, 126);
    }
    if (rangeSet()) d = distanceFromTradeCentre(m.x * 128 + star.x, m.y * 128 + star.y, star.z);
    drawWholeShadedDisc(px, py, r3 + 2, base, 1);
    if (View.showNames && (D < 800 || isCentred)) drawLabel(m, star, px, py, r4 + 3, d);
}

// The star nearest the middle of the view, within 10 map units.
int32_t findCentredStar(const MapSector& m, const MapStars& stars) {
    int32_t best = 32767, index = -1;
    for (int32_t i = 0; i < stars.count; i++) {
        const StarRecord& s = stars.list[i];
        int32_t dx = 2 * s.x + m.X, dy = 2 * s.y + m.Y;
        int32_t d2 = dx * dx + dy * dy;
        if (d2 < best) {
            best = d2;
            index = i;
        }
    }
    return best > 100 ? -1 : index;
}

void drawClusters(const MapSector& m) {
    int32_t px, py;
    for (int32_t p = 0; p < 8; p++) {
        const MapPoint& c = ClusterPoints[p];
        if (projectPoint(m.X + c.x, m.Y + c.y, (c.z >> 1) + m.distance, &px, &py))
            fillDisc(px, py, 13104 / (c.z + m.distance), 35);
    }
    for (int32_t p : {0, 8}) {
        const MapPoint& c = ClusterPoints[p];
        if (projectPoint(m.X + c.x, m.Y + c.y, (c.z >> 1) + m.distance, &px, &py))
            fillDisc(px, py, 8188 / (c.z + m.distance), 92);
    }
}

void drawGrid(const MapSector& m) {
    int32_t cx[4], cy[4];
    const int32_t corners[4][2] = {{-128, -128}, {128, -128}, {128, 128}, {-128, 128}};
    for (int k = 0; k < 4; k++)
        projectAtDepth(m.depths->plane, m.X + corners[k][0], m.Y + corners[k][1], &cx[k], &cy[k]);
    int32_t colour = m.distance < 2500 ? 126 : 125;
    for (int k = 0; k < 4; k++) drawLine(cx[k], cy[k], cx[(k + 1) % 4], cy[(k + 1) % 4], colour);
    if (m.distance >= 1600) return;
    int32_t mx = (cx[0] + cx[1]) >> 1, my = (cy[0] + cy[3]) >> 1;
    drawLine(mx, cy[0], mx, cy[2], 125);
    drawLine(cx[0], my, cx[1], my, 125);
    char number[32];
    std::snprintf(number, sizeof number, "%d,%d", static_cast<int32_t>(m.x) - HomeSectorX,
                  static_cast<int32_t>(m.y) - HomeSectorY);
    drawBitmapText(cx[3] + 2, cy[3] + 2, number, 125);
}

// Region words scale with the map, like the stars.
void drawRegionWord(int32_t px, int32_t py, const char* word, int32_t distance) {
    setBigFontCharSize(
        static_cast<int32_t>((static_cast<int64_t>(BigFont.size) * 16384) / distance));
    drawBigText(px, py, word, 121, 120);
}

void drawRoutes(const MapSector& m, const RouteTable& table) {
    for (int32_t i = 0; i < table.count; i++) {
        const RouteSegment& s = table.segments[i];
        int32_t x0, y0, x1, y1;
        if (!projectPoint(m.X + table.scale.x * s.from.x, m.Y + table.scale.y * s.from.y,
                          m.distance + table.scale.z * s.from.z, &x0, &y0))
            continue;
        if (!projectPoint(m.X + table.scale.x * s.to.x, m.Y + table.scale.y * s.to.y,
                          m.distance + table.scale.z * s.to.z, &x1, &y1))
            continue;
        drawLine(x0, y0, x1, y1, 124);
    }
}

void drawDecorations(const MapSector& m, int32_t mark) {
    int32_t px, py;
    const char* word = mark == 168   ? "Core"
                       : mark == 341 ? "systems"
                       : mark == 174 ? "Alliance"
                                     : nullptr;
    if (word && m.distance < 1000 && (mark != 174 || galaxyVariant != 0) &&
        projectPoint(m.X - 128, m.Y, m.distance, &px, &py))
        drawRegionWord(px, py, word, m.distance);
    if (mark == 345 && m.distance < 1000 &&
        projectPoint(m.X - 128, m.Y + 64, m.distance, &px, &py)) {
        drawRegionWord(px, py, "Imperial", m.distance);
        int32_t below =
            static_cast<int32_t>((static_cast<int64_t>(BigFont.size) * 256) / m.distance);
        drawRegionWord(px, py + below, "systems", m.distance);
    }
    switch (mark) {
    case 168: drawRoutes(m, TradeRoutes[0]); break;
    case 341: drawRoutes(m, TradeRoutes[1]); break;
    case 342: drawRoutes(m, TradeRoutes[2]); break;
    case 343: drawRoutes(m, TradeRoutes[3]); break;
    case 344: drawRoutes(m, TradeRoutes[4]); break;
    default: break;
    }
}

} // namespace

int32_t compareStarDepth(const StarRecord& a, const StarRecord& b) {
    return b.z - a.z;
}

int32_t distanceFromTradeCentre(int32_t x, int32_t y, int32_t z) {
    int32_t a = 2 * std::abs(x - View.tradeCentrePos[0]);
    int32_t b = 2 * std::abs(y - View.tradeCentrePos[1]);
    int32_t c = 2 * std::abs(z - View.tradeCentrePos[2]);
    int32_t s = 14;
    while (a > 32767) a >>= 1, b >>= 1, c >>= 1, s--;
    while (b > 32767) a >>= 1, b >>= 1, c >>= 1, s--;
    while (c > 32767) a >>= 1, b >>= 1, c >>= 1, s--;
    int64_t q =
        static_cast<int64_t>(a) * a + static_cast<int64_t>(b) * b + static_cast<int64_t>(c) * c;
    int64_t r = static_cast<int64_t>(std::sqrt(static_cast<double>(q)));
    return static_cast<int32_t>((r * 51380) >> s);
}

namespace {

// The type above which no generated star goes: beyond the distance that hides it, only the
// hand-made stars of the special sectors can show in the far view.
int32_t brightestGeneratedType() {
    int32_t t = 0;
    for (uint8_t pick : StarTypePick) t = std::max(t, pick & 31);
    return t;
}

MapSector mapSectorAt(int32_t i, int32_t j, int32_t ox, int32_t oy, int32_t distance, int32_t sx0,
                      int32_t sy0) {
    return MapSector{static_cast<uint32_t>(sx0 + i),
                     static_cast<uint32_t>(sy0 + j),
                     256 * i + ox,
                     256 * j + oy,
                     distance,
                     i == 0 && j == 0,
                     -1,
                     &depthsFor(distance)};
}

void placeStars(const MapSector& m, const MapStars& stars, StarPlace* out) {
    for (int32_t s = 0; s < stars.count; s++) placeStar(m, stars.list[s], &out[s]);
}

// The near view of one sector: discs, far-side stars, grid, decorations, near-side stars.
// `places` are where its stars land, or null to work them out here. Returns the centred star's
// position in the sector's list, or -1.
int32_t drawNearSector(MapSector& m, const SectorStars& sector, const StarPlace* places) {
    MapStars stars;
    mapStarsOf(sector, &stars);
    StarPlace own[64];
    if (!places) {
        placeStars(m, stars, own);
        places = own;
    }
    const StarRecord* list = stars.list;
    int32_t n = stars.count;
    if (m.centre) {
        // The shell reads the centre sector's stars, in drawing order, after the frame.
        std::copy(list, list + n, CurrentSectorList);
        m.centredIndex = findCentredStar(m, stars);
    }
    int32_t k = sector.special;
    int32_t mark = k >= 0 ? SpecialSectorMarks[k] : 0;
    if (mark == 173 && k != 47) drawClusters(m); // entry 47 has the mark but no discs
    int32_t s = 0;
    for (; s < n && list[s].z > 0; s++) drawStar(m, list[s], places[s], s, true);
    if (View.showGrid && m.distance < 3000) drawGrid(m);
    if (m.centre && m.centredIndex < 0) {
        int32_t px, py;
        if (projectPoint(0, 0, m.distance, &px, &py)) drawCircle(px, py, 6656 / m.distance, 124);
    }
    if (k >= 0 && View.showTradeRoutes) drawDecorations(m, mark);
    for (; s < n; s++) drawStar(m, list[s], places[s], s, false);
    return m.centredIndex;
}

// The far view: one pixel a star, the faint types vanishing first.
void plotFarStars(const MapSector& m, FarStars stars) {
    for (const FarStar* star = stars.begin; star != stars.end; star++) {
        int32_t px, py;
        if (projectAtDepth(m.depths->star[star->z + 128], m.X + 2 * star->x, m.Y + 2 * star->y, &px,
                           &py))
            Frame.plot(px, py, star->colour);
    }
}

void plotFarSector(const MapSector& m, const SectorStars& sector, int32_t faintest) {
    FarStar shown[64];
    int32_t count = 0;
    for (int32_t k = 0; k < sector.count; k++) {
        const StarRecord& star = sector.byDepth[k];
        int32_t t = star.type & 31;
        if (star.index < sector.mapCount && t < StarTypes && t > faintest)
            shown[count++] =
                FarStar{star.z, star.y, star.x, static_cast<uint8_t>(StarColourBase[t])};
    }
    plotFarStars(m, FarStars{shown, shown + count});
}

// The centre sector's stars in the shared list, as the near view leaves them.
void keepCentreList(const SectorStars& sector) {
    MapStars stars;
    mapStarsOf(sector, &stars);
    std::copy(stars.list, stars.list + stars.count, CurrentSectorList);
}

struct MapFrame {
    int32_t nx, ny;
    int32_t ox, oy, distance;
    int32_t sx, sy;
    SectorBox box;
};

MapSector mapSectorOf(const MapFrame& f, int32_t i, int32_t j) {
    return mapSectorAt(i, j, f.ox, f.oy, f.distance, f.sx, f.sy);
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
            placeStars(mapSectorOf(f, column - f.nx, row - f.ny), stars, &p.places[p.first[cell]]);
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
        total += s.mapCount == s.count ? s.count : s.mapCount;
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
    prepareNearSectors(f.box);
    placeNearStars(f, &nearPlaces);
    auto placesOf = [&f](int32_t i, int32_t j) {
        size_t cell = static_cast<size_t>((j + f.ny) * f.box.columns + i + f.nx);
        return nearPlaces.places.data() + nearPlaces.first[cell];
    };
    forEachOuterSector(f.nx, f.ny, [&f, &placesOf](int32_t i, int32_t j) {
        MapSector m = mapSectorOf(f, i, j);
        drawNearSector(m, nearSector(i + f.nx, j + f.ny), placesOf(i, j));
    });
    MapSector centre = mapSectorOf(f, 0, 0);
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
        plotFarSector(m, *cachedSector(m.x, m.y), faintest);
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
        prepareFarSectors(f.box, faintest);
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

int32_t drawMapSector(int32_t i, int32_t j, int32_t ox, int32_t oy, int32_t distance, int32_t sx0,
                      int32_t sy0) {
    mapSectorsDrawn++;
    MapSector m = mapSectorAt(i, j, ox, oy, distance, sx0, sy0);
    SectorHandle sector = cachedSector(m.x, m.y);
    if (distance <= 1800) return drawNearSector(m, *sector, nullptr);
    plotFarSector(m, *sector, distance / 2000);
    if (m.centre) keepCentreList(*sector);
    return -1;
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
    mapSectorsDrawn = f.box.columns * f.box.rows;
    if (f.distance <= 1800) return drawNearView(f);
    drawFarView(f);
    return -1;
}
