// The star map: every visible sector regenerated and drawn, from the outside in, each star at its
// height with its stalk, the grid, labels, the trade centre and the home region's decorations.
#include "app/starmap.h"

#include "app/starmap_internal.h"
#include "base/pagetext.h"
#include "base/viewstate.h"
#include "galaxy/bodies.h"
#include "galaxy/content.h"
#include "gfx/framebuffer.h"
#include "gfx/primitives.h"
#include "text/text.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <initializer_list>

ScreenPoint tradeCentreScreen, centredStarScreen;
int32_t mapSectorsDrawn;

namespace {

// The sector being drawn and where its middle lies in map space.
struct MapSector {
    uint32_t x, y;
    int32_t X, Y;
    int32_t distance;
    bool centre;
    int32_t centredIndex; // position in the sorted list, or -1
};

constexpr int32_t StarTypes = 14;
// A circle wider than this could only be stepped at great cost and shows as a straight edge.
constexpr int32_t LargestRangeCircle = 1 << 16;

bool rangeSet() {
    return View.hyperspaceRange >= 0;
}

// The shared list for the sector, as the map shows it (the predecessor edition's Pleiades
// included). Returns the count and, for a special sector, its index in k.
int32_t loadMapSector(uint32_t x, uint32_t y, int32_t* k) {
    int32_t n = sectorStarCount(x, y, 0);
    *k = -1;
    if (n >= 0) {
        fillSectorStarList(x, y, n);
        return n;
    }
    *k = -1 - n;
    if (galaxyVariant == 0 && x == 5944 && y == 5444) {
        for (int32_t i = 0; i < 7; i++) {
            const AltSpecialStar& s = AltSpecialStars[i];
            CurrentSectorList[i] =
                StarRecord{s.z, s.y, s.x, static_cast<uint8_t>(i), s.type, s.multiplicity};
        }
        return 7;
    }
    n = SpecialStarStart[*k + 1] - SpecialStarStart[*k];
    for (int32_t i = 0; i < n; i++) {
        CurrentSectorList[i] = specialStarRecord(SpecialStarStart[*k] + i);
        CurrentSectorList[i].index = static_cast<uint8_t>(i);
    }
    return n;
}

// Highest star first; equal heights keep their order.
void sortByDepth(StarRecord* list, int32_t n) {
    for (int32_t i = 1; i < n; i++) {
        StarRecord s = list[i];
        int32_t j = i;
        for (; j > 0 && compareStarDepth(list[j - 1], s) > 0; j--) list[j] = list[j - 1];
        list[j] = s;
    }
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

void drawStar(const MapSector& m, const StarRecord& star, bool farSide) {
    int32_t t = star.type & 31;
    if (t >= StarTypes) return;
    int32_t S = StarSize[t], base = StarColourBase[t];
    int32_t D = star.z + m.distance;
    int32_t X = m.X + 2 * star.x, Y = m.Y + 2 * star.y;
    int32_t px, py, fx, fy;
    if (!projectPoint(X, Y, D, &px, &py)) return;
    int32_t r3 = (3 * S) / D, r4 = (4 * S) / D;
    bool footInFront = projectPoint(X, Y, m.distance, &fx, &fy);
    bool visible = px + r4 + 2 > 0 && px - r4 - 2 < Frame.width && py + r4 + 2 > 0 &&
                   py - r4 - 2 < Frame.height;
    SystemId id = makeSystemId(m.x, m.y, star.index);
    bool isTradeCentre = static_cast<int32_t>(id) == View.tradeCentre;
    bool isCentred = m.centre && m.centredIndex >= 0 && &star == &CurrentSectorList[m.centredIndex];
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
        drawShadedDisc(px, py, r3 + 2, base, 1);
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
    drawShadedDisc(px, py, r3 + 2, base, 1);
    if (View.showNames && (D < 800 || isCentred)) drawLabel(m, star, px, py, r4 + 3, d);
}

// The far view: one pixel a star, the faint types vanishing first. Only the stars that show are
// sorted, highest first: a stable sort of them alone puts them in the order they have in the
// whole sorted list, so the same pixels win. Most stars of a far view are too faint to show,
// and sorting a full list of 62 takes about a thousand moves, tens of thousands of sectors a
// frame. The centre sector, drawn last, still leaves the whole list sorted for the shell.
void drawFarSector(const MapSector& m, int32_t n) {
    StarRecord shown[64];
    int32_t count = 0;
    for (int32_t s = 0; s < n; s++) {
        int32_t t = CurrentSectorList[s].type & 31;
        if (t < StarTypes && m.distance / 2000 < t) shown[count++] = CurrentSectorList[s];
    }
    if (m.centre && n > 1) sortByDepth(CurrentSectorList, n);
    sortByDepth(shown, count);
    for (int32_t s = 0; s < count; s++) {
        const StarRecord& star = shown[s];
        int32_t px, py;
        if (projectPoint(m.X + 2 * star.x, m.Y + 2 * star.y, star.z + m.distance, &px, &py))
            Frame.plot(px, py, StarColourBase[star.type & 31]);
    }
}

// The star nearest the middle of the view, within 10 map units.
int32_t findCentredStar(const MapSector& m, int32_t n) {
    int32_t best = 32767, index = -1;
    for (int32_t i = 0; i < n; i++) {
        const StarRecord& s = CurrentSectorList[i];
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
        projectPoint(m.X + corners[k][0], m.Y + corners[k][1], m.distance, &cx[k], &cy[k]);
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

int32_t drawMapSector(int32_t i, int32_t j, int32_t ox, int32_t oy, int32_t distance, int32_t sx0,
                      int32_t sy0) {
    mapSectorsDrawn++;
    MapSector m = {static_cast<uint32_t>(sx0 + i),
                   static_cast<uint32_t>(sy0 + j),
                   256 * i + ox,
                   256 * j + oy,
                   distance,
                   i == 0 && j == 0,
                   -1};
    int32_t k;
    int32_t n = loadMapSector(m.x, m.y, &k);
    if (distance > 1800) {
        drawFarSector(m, n);
        return -1;
    }
    if (n > 1) sortByDepth(CurrentSectorList, n);
    if (m.centre) m.centredIndex = findCentredStar(m, n);
    int32_t mark = k >= 0 ? SpecialSectorMarks[k] : 0;
    if (mark == 173 && k != 47) drawClusters(m);
    int32_t s = 0;
    for (; s < n && CurrentSectorList[s].z > 0; s++) drawStar(m, CurrentSectorList[s], true);
    if (View.showGrid && distance < 3000) drawGrid(m);
    if (m.centre && m.centredIndex < 0) {
        int32_t px, py;
        if (projectPoint(0, 0, distance, &px, &py)) drawCircle(px, py, 6656 / distance, 124);
    }
    if (k >= 0 && View.showTradeRoutes) drawDecorations(m, mark);
    for (; s < n; s++) drawStar(m, CurrentSectorList[s], false);
    return m.centredIndex;
}

int32_t drawStarMap() {
    std::memset(Frame.pixels, 127, static_cast<size_t>(Frame.pitch) * Frame.height);
    int32_t d = View.mapDistance;
    int32_t x0, y0, x1, y1;
    projectPoint(-128, -128, d, &x0, &y0);
    projectPoint(128, 128, d, &x1, &y1);
    int32_t sw = std::abs(x1 - x0), sh = std::abs(y1 - y0);
    int32_t nx = sw < 2 ? sw : (Frame.width + sw - 1) / sw;
    int32_t ny = sh < 2 ? sh : (Frame.height + sh - 1) / sh;
    nx = (nx + 1) >> 1;
    ny = (ny + 1) >> 1;
    tradeCentreScreen.x = -1;
    centredStarScreen.x = -1;
    mapSectorsDrawn = 0;
    int32_t ox = View.offsetX, oy = View.offsetY, sx = View.sectorX, sy = View.sectorY;
    for (int32_t i = nx; i >= 0; i--) {
        for (int32_t j = ny; j >= 1; j--) drawMapSector(i, j, ox, oy, d, sx, sy);
        for (int32_t j = -ny; j <= 0; j++)
            if (i != 0 || j != 0) drawMapSector(i, j, ox, oy, d, sx, sy);
        if (i == 0) continue;
        for (int32_t j = ny; j >= 0; j--) drawMapSector(-i, j, ox, oy, d, sx, sy);
        for (int32_t j = -ny; j <= -1; j++) drawMapSector(-i, j, ox, oy, d, sx, sy);
    }
    return drawMapSector(0, 0, ox, oy, d, sx, sy);
}
