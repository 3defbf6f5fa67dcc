// The star map's sectors: each star at its height with its stalk, the grid, labels, the trade
// centre and the home region's decorations in the near view; single pixels in the far view.
#include "app/starmap.h"

#include "app/overlays.h"
#include "app/starmap_internal.h"
#include "base/pagetext.h"
#include "base/viewstate.h"
#include "galaxy/bodies.h"
#include "galaxy/content.h"
#include "gfx/depthprojection.h"
#include "gfx/framebuffer.h"
#include "gfx/primitives.h"
#include "text/text.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <initializer_list>

// drawStar stores the screen points of the trade centre and the centred star here as it draws
// them. The status line joins the two with a dotted line when neither has x of -1.
ScreenPoint tradeCentreScreen, centredStarScreen;
// drawMapSector adds one on each call; nothing in this file sets it back.
int32_t mapSectorsDrawn;

namespace {

// A circle wider than this could only be stepped at great cost and shows as a straight edge.
constexpr int32_t LargestRangeCircle = 1 << 16;

// A negative hyperspace range means none is set; a range of 0 counts as set.
bool rangeSet() {
    return View.hyperspaceRange >= 0;
}

// Places a star's name beside its disc, kept inside the frame, and makes it a hotspot carrying the
// system id. With no range set, or with d within the range, the name is drawn plainly; past the
// range it is drawn in colours 8 and 4. d is 0 whenever no range is set, so the plain branch
// always holds then.
void drawLabel(const MapSector& m, const StarRecord& star, int32_t px, int32_t py, int32_t offset,
               int32_t d) {
    // Static, so each label reuses the same body list.
    static SystemBodies bodies;
    int32_t fh = TextFont.size;
    char name[20];
    starName(m.x, m.y, star.index, name);
    SystemId id = makeSystemId(m.x, m.y, star.index);
    // The label's top starts half a font height above the star and is clamped: with fh 16 and py
    // 5, ly is -3 and becomes 0. The baseline is then ly + fh.
    int32_t lx = px + offset, ly = py - (fh >> 1);
    if (ly < 0)
        ly = 0;
    else if (ly > Frame.height - fh)
        ly = Frame.height - fh;
    int32_t w = measureText(name);
    // The right edge is checked after the left, so a name wider than the frame ends with lx below
    // 0.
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

// The radius is the range times 75 over the depth, worked in 64 bits: range 1000 at depth 600
// gives 125 pixels. Circles wider than LargestRangeCircle are not drawn.
void drawRangeCircle(int32_t px, int32_t py, int32_t depth) {
    if (!rangeSet()) return;
    int64_t radius = static_cast<int64_t>(View.hyperspaceRange) * 75 / depth;
    if (radius <= LargestRangeCircle) drawCircle(px, py, static_cast<int32_t>(radius), 124);
}

// The stalk stepped when drawLine would step it whole inside the frame and drawStar draws it:
// under a near-side star closer than 2400, a far-side one closer than 1200.
void placeStalk(const MapSector& m, const StarRecord& star, StarPlace* out,
                const StalkFrame* frame) {
    // D is the star's depth from the eye, and star.z > 0 marks the far side, the same split
    // drawNearSector makes.
    int32_t D = star.z + m.distance;
    if (!frame || !out->footInFront || D >= (star.z > 0 ? 1200 : 2400)) return;
    auto inFrame = [frame](int32_t x, int32_t y) {
        return x >= 0 && x < frame->width && y >= 0 && y < frame->height;
    };
    // Only a stalk with both ends inside the frame is stepped, so its pixels need no clipping. Any
    // other stalk stays unstepped, and drawStalk draws it with drawLine.
    if (inFrame(out->px, out->py) && inFrame(out->fx, out->fy))
        stepLine(out->px, out->py, out->fx, out->fy, &out->stalk);
}

void placeStar(const MapSector& m, const StarRecord& star, StarPlace* out,
               const StalkFrame* stalks) {
    // Only the low five type bits count. Types 14 to 31 leave inFront at 0, so drawStar skips
    // them.
    int32_t t = star.type & 31;
    out->star = star;
    out->inFront = 0;
    // A value of 0 marks the stalk as unstepped. It is cleared before the early returns below.
    out->stalk.pixels = 0;
    if (t >= StarTypes) return;
    int32_t S = StarSize[t];
    int32_t X = m.X + 2 * star.x, Y = m.Y + 2 * star.y;
    // The height picks its divisor at star.z + 128, so star.z must lie in -128..127, like
    // MapDepths::star.
    const DepthDivisor& depth = m.depths->star[star.z + 128];
    int32_t px, py, fx, fy;
    // A failed projection leaves inFront at 0 and the rest of the place unset.
    if (!projectAtDepth(depth, X, Y, &px, &py)) return;
    out->inFront = 1;
    out->px = static_cast<int16_t>(px);
    out->py = static_cast<int16_t>(py);
    // Both radii shrink with depth the same way the position does. r3 sizes the disc; r4 sets the
    // visibility margin and the trade centre's disc.
    out->r3 = static_cast<int16_t>(divideByDepth(depth, 3 * S));
    out->r4 = static_cast<int16_t>(divideByDepth(depth, 4 * S));
    // The foot is the point on the plane under the star. A foot behind the eye keeps the stalk
    // from being stepped or drawn.
    out->footInFront = static_cast<uint8_t>(projectAtDepth(m.depths->plane, X, Y, &fx, &fy));
    out->fx = static_cast<int16_t>(fx);
    out->fy = static_cast<int16_t>(fy);
    placeStalk(m, star, out, stalks);
}

// True when the frame's filter hides the star.
bool hiddenStar(const MapSector& m, const StarRecord& star) {
    // m.facts must be set whenever m.overlay is. The facts are read by the low six bits of the
    // star's index.
    return m.overlay && m.overlay->filter != ShowAllStars &&
           !overlayShows(*m.overlay, m.facts->star[star.index & 63],
                         makeSystemId(m.x, m.y, star.index));
}

// A colour mode changes the disc's colour only; the stalk keeps the star type's.
int32_t discColour(const MapSector& m, const StarRecord& star, int32_t base) {
    return m.overlay ? overlayDiscBase(*m.overlay, m.facts->star[star.index & 63], base) : base;
}

void drawStalk(const StarPlace& place, int32_t colour) {
    // Uses the pixels placeStalk stepped when there are any; otherwise it draws the line between
    // star and foot afresh.
    if (place.stalk.pixels)
        drawSteppedLine(place.stalk, place.px, place.py, place.fx, place.fy, colour);
    else
        drawLine(place.px, place.py, place.fx, place.fy, colour);
}

// A far-side star is drawn before the grid, with its disc before its stalk, and its highlights are
// drawn even when the disc is off screen. A near-side star draws its stalk first, so its disc
// covers it. After the range circle it stops if the disc's box misses the frame. Names appear
// below depth 500 on the far side and 800 on the near side, or for the centred star at any depth.
void drawStar(const MapSector& m, const StarPlace& place, int32_t position, bool farSide) {
    const StarRecord& star = place.star;
    if (!place.inFront || hiddenStar(m, star)) return;
    int32_t base = StarColourBase[star.type & 31];
    int32_t D = star.z + m.distance;
    int32_t px = place.px, py = place.py;
    int32_t r3 = place.r3, r4 = place.r4;
    bool footInFront = place.footInFront;
    bool visible = px + r4 + 2 > 0 && px - r4 - 2 < Frame.width && py + r4 + 2 > 0 &&
                   py - r4 - 2 < Frame.height;
    SystemId id = makeSystemId(m.x, m.y, star.index);
    bool isTradeCentre = static_cast<int32_t>(id) == View.tradeCentre;
    // position is the star's index in the sector's list, the same index findCentredStar returns.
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
        // The global position is 128 units per sector plus the star's own offset. With no range
        // set, d stays 0.
        if (rangeSet()) d = distanceFromTradeCentre(m.x * 128 + star.x, m.y * 128 + star.y, star.z);
        drawWholeShadedDisc(px, py, r3 + 2, discColour(m, star, base), 1);
        if (D < 1200 && footInFront && View.showStalks) drawStalk(place, base);
        if (visible && View.showNames && (D < 500 || isCentred))
            drawLabel(m, star, px, py, r3 + 3, d);
        return;
    }
    if (D < 2400 && View.showStalks && footInFront) drawStalk(place, base);
    if (isTradeCentre) {
        tradeCentreScreen = ScreenPoint{px, py};
        // The range circle comes before the visibility test, so it shows even when the trade
        // centre itself lies off screen.
        drawRangeCircle(px, py, D);
    }
    if (!visible) return;
    if (isTradeCentre) fillDisc(px, py, r4 + 6, 124);
    if (isCentred) {
        centredStarScreen = ScreenPoint{px, py};
        fillDisc(px, py, r3 + 6, 126);
    }
    if (rangeSet()) d = distanceFromTradeCentre(m.x * 128 + star.x, m.y * 128 + star.y, star.z);
    drawWholeShadedDisc(px, py, r3 + 2, discColour(m, star, base), 1);
    if (View.showNames && (D < 800 || isCentred)) drawLabel(m, star, px, py, r4 + 3, d);
}

// The star nearest the middle of the view, within 10 map units; hidden stars are passed over.
int32_t findCentredStar(const MapSector& m, const MapStars& stars) {
    // dx and dy give the star's offset from the view's middle in map units, and the squared
    // distance must come to 100 or less. A star at (6, 8) gives 100 and is taken; one at (7, 8)
    // gives 113, and the result is -1. On a tie, the earlier star in the list wins.
    int32_t best = 32767, index = -1;
    for (int32_t i = 0; i < stars.count; i++) {
        const StarRecord& s = stars.list[i];
        if (hiddenStar(m, s)) continue;
        int32_t dx = 2 * s.x + m.X, dy = 2 * s.y + m.Y;
        int32_t d2 = dx * dx + dy * dy;
        if (d2 < best) {
            best = d2;
            index = i;
        }
    }
    return best > 100 ? -1 : index;
}

// Draws discs at the first eight ClusterPoints in colour 35, then smaller ones at points 0 and 8
// in colour 92. Point 0 gets both discs and point 8 only the smaller one.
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

// Projects the sector's corners, 128 units each side of its middle, onto the plane and joins them.
// Sectors nearer than 1600 also get a centre cross, plus their number relative to the home sector
// at corner (-128, 128).
void drawGrid(const MapSector& m) {
    int32_t cx[4], cy[4];
    const int32_t corners[4][2] = {{-128, -128}, {128, -128}, {128, 128}, {-128, 128}};
    for (int k = 0; k < 4; k++)
        projectAtDepth(m.depths->plane, m.X + corners[k][0], m.Y + corners[k][1], &cx[k], &cy[k]);
    int32_t colour = m.distance < 2500 ? 126 : 125;
    for (int k = 0; k < 4; k++) drawLine(cx[k], cy[k], cx[(k + 1) % 4], cy[(k + 1) % 4], colour);
    if (m.distance >= 1600) return;
    // mx is the midpoint of the top edge and my the midpoint of the left edge. The cross therefore
    // spans from corner 0's row to corner 2's, and across the top edge's width.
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
    // The character size is the big font's size times 16384 over the distance, worked in 64 bits:
    // size 64 at distance 800 gives 1310. It is set again on every call.
    setBigFontCharSize(
        static_cast<int32_t>((static_cast<int64_t>(BigFont.size) * 16384) / distance));
    drawBigText(px, py, word, 121, 120);
}

// Each end is scaled per axis by the table's scale and placed relative to the sector's middle. A
// segment is skipped when either end fails to project.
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

// The sector's mark picks its decorations. Marks 168, 341 and 174 put a word at the middle of the
// sector's left edge; 174 does so only when galaxyVariant is not 0. Mark 345 puts a pair of words
// there. Words appear only nearer than distance 1000, while marks 168 and 341 to 344 draw a route
// table at any distance.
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
        // The second word sits lower by the big font size times 256 over the distance.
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

// Keeps one static table and rebuilds its 257 divisors only when the distance changes. Every
// caller gets the same object, so a call with another distance rewrites the table that earlier
// MapSectors point to. The starting distance of -1 forces a build on the first call.
const MapDepths& depthsFor(int32_t distance) {
    static MapDepths depths;
    if (depths.distance != distance) {
        depths.distance = distance;
        depths.plane = depthDivisor(distance);
        for (int32_t h = -128; h < 128; h++) depths.star[h + 128] = depthDivisor(distance + h);
    }
    return depths;
}

// When the map shows every star, the list is the sector's own byDepth, uncopied. Otherwise the
// stars with an index below mapCount are copied into kept, in order. The list may then point into
// out itself, so out must not move while the list is read.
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

// The result is positive when b is higher: with a.z 10 and b.z -5 it is -15, and a sorts first.
int32_t compareStarDepth(const StarRecord& a, const StarRecord& b) {
    return b.z - a.z;
}

// Each axis difference is doubled. All three are then halved together while any exceeds 32767, and
// each halving lowers the final shift by one, keeping the scale. Example: an x difference of 100
// gives a = 200 and r = 200, and 200 * 51380 >> 14 = 627.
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

MapSector mapSectorAt(int32_t i, int32_t j, int32_t ox, int32_t oy, int32_t distance, int32_t sx0,
                      int32_t sy0) {
    // X and Y place the sector's middle relative to the view, 256 map units per sector. Only
    // sector (0, 0) is the centre, and overlay and facts start null for drawMapSector to fill.
    return MapSector{static_cast<uint32_t>(sx0 + i),
                     static_cast<uint32_t>(sy0 + j),
                     256 * i + ox,
                     256 * j + oy,
                     distance,
                     i == 0 && j == 0,
                     -1,
                     &depthsFor(distance),
                     nullptr,
                     nullptr};
}

void placeStars(const MapSector& m, const MapStars& stars, StarPlace* out,
                const StalkFrame* stalks) {
    // out must hold stars.count places, and place s belongs to stars.list[s].
    for (int32_t s = 0; s < stars.count; s++) placeStar(m, stars.list[s], &out[s], stalks);
}

// Draws in layers from back to front: the far-side stars, then the grid, the marker for no centred
// star, the decorations, and the near-side stars. The far-side stars lead because the list is
// sorted highest first, and s carries over between the two star loops. Places worked out here get
// no stalk frame, so every stalk is drawn with drawLine.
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
    // special is the sector's entry in SpecialSectorMarks; a negative value means an ordinary
    // sector, which gets mark 0.
    int32_t k = sector.special;
    int32_t mark = k >= 0 ? SpecialSectorMarks[k] : 0;
    if (mark == 173 && k != 47) drawClusters(m); // entry 47 has the mark but no discs
    int32_t s = 0;
    for (; s < n && places[s].star.z > 0; s++) drawStar(m, places[s], s, true);
    if (View.showGrid && m.distance < 3000) drawGrid(m);
    // When no star is close enough to be centred, a circle of radius 6656 over the distance marks
    // the view's middle.
    if (m.centre && m.centredIndex < 0) {
        int32_t px, py;
        if (projectPoint(0, 0, m.distance, &px, &py)) drawCircle(px, py, 6656 / m.distance, 124);
    }
    if (k >= 0 && View.showTradeRoutes) drawDecorations(m, mark);
    for (; s < n; s++) drawStar(m, places[s], s, false);
    return m.centredIndex;
}

void plotFarStars(const MapSector& m, FarStars stars) {
    for (const FarStar* star = stars.begin; star != stars.end; star++) {
        int32_t px, py;
        // Each star is projected with the divisor of its own height and plotted as one pixel
        // through Frame.plot.
        if (projectAtDepth(m.depths->star[star->z + 128], m.X + 2 * star->x, m.Y + 2 * star->y, &px,
                           &py))
            Frame.plot(px, py, star->colour);
    }
}

// Keeps stars whose type lies above faintest, dropping those the map leaves out (index at or past
// mapCount) and types past StarTypes. The whole sector returns 0 at once when brightestType is at
// or below faintest. drawMapSector passes distance / 2000, so at distance 4500 only types 3 and up
// remain.
int32_t farStarsOf(const SectorStars& s, int32_t faintest, const StarOverlay* overlay,
                   FarStar out[64]) {
    int32_t count = 0;
    if (s.brightestType <= faintest) return 0;
    for (int32_t k = 0; k < s.count; k++) {
        const StarRecord& star = s.byDepth[k];
        int32_t t = star.type & 31;
        if (star.index >= s.mapCount || t >= StarTypes || t <= faintest) continue;
        int32_t colour = StarColourBase[t];
        if (overlay) {
            SystemId id = makeSystemId(s.x, s.y, star.index);
            StarFacts f = starFacts(id, star.type, overlay->needsStarports);
            if (!overlayShows(*overlay, f, id)) continue;
            // Outside the spectrum colour mode, the overlay's base plus one replaces the type's
            // colour.
            if (overlay->mode != ColourBySpectrum) colour = overlayDiscBase(*overlay, f, 0) + 1;
        }
        out[count++] = FarStar{star.z, star.y, star.x, static_cast<uint8_t>(colour)};
    }
    return count;
}

void keepCentreList(const SectorStars& sector) {
    MapStars stars;
    mapStarsOf(sector, &stars);
    // Leaves in CurrentSectorList the same stars the near view would, for the centre sector drawn
    // in the far view.
    std::copy(stars.list, stars.list + stars.count, CurrentSectorList);
}

// At distance 1800 or less the sector is drawn in the near view, with its overlay and facts.
// Further out it is drawn as the far view's pixels. Only the near view can return a centred star;
// the far view returns -1.
int32_t drawMapSector(int32_t i, int32_t j, int32_t ox, int32_t oy, int32_t distance, int32_t sx0,
                      int32_t sy0) {
    mapSectorsDrawn++;
    MapSector m = mapSectorAt(i, j, ox, oy, distance, sx0, sy0);
    SectorHandle sector = cachedSector(m.x, m.y);
    StarOverlay overlay = frameOverlay();
    bool active = overlayActive(overlay);
    if (distance <= 1800) {
        // The facts handle and the overlay stay in this scope while drawNearSector uses the
        // pointers that m takes from them.
        FactsHandle facts = active ? cachedSectorFacts(m.x, m.y) : nullptr;
        m.overlay = active ? &overlay : nullptr;
        m.facts = facts.get();
        return drawNearSector(m, *sector, nullptr);
    }
    FarStar shown[64];
    int32_t count = farStarsOf(*sector, distance / 2000, active ? &overlay : nullptr, shown);
    plotFarStars(m, FarStars{shown, shown + count});
    if (m.centre) keepCentreList(*sector);
    return -1;
}
