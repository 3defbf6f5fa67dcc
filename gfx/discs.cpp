// Circles and discs: the outline circle, the disc filled with spans and the anti-aliased shaded
// disc.
#include "gfx/framebuffer.h"
#include "gfx/pixelmath.h"
#include "gfx/primitives.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

// Circles and discs step once per row and column of their radius. Beyond this radius a circle
// that still meets the frame must have its centre about a million pixels away, which no picture
// produces; such outlines and discs are left out instead of stepping for seconds.
static const int64_t LargestSteppedRadius = 1 << 20;

// The squared column distances of the shaded disc's scan box. Its radius is held to 1022.5, so
// the box is at most 2050 columns wide on any frame and is always scanned whole.
static const int32_t ShadeColumns = 2050;
static double ShadeColumnTable[ShadeColumns];

// True when no point within radius + 2 of the centre lies in the frame (a stepped circle strays
// at most about one pixel from its radius).
static bool boxMissesFrame(int64_t cx, int64_t cy, int64_t r) {
    return cx + r + 2 < 0 || cx - r - 2 >= Frame.width || cy + r + 2 < 0 ||
           cy - r - 2 >= Frame.height;
}

// True when every frame pixel lies more than 3 pixels inside the radius: a stepped circle then
// passes outside the frame, and a filled disc covers all of it.
static bool frameWellInside(int64_t cx, int64_t cy, int64_t r) {
    if (Frame.width < 1 || Frame.height < 1 || r < 3) return false;
    double reach = static_cast<double>(r - 3);
    double corners[2][2] = {{0.0, Frame.width - 1.0}, {0.0, Frame.height - 1.0}};
    for (double x : corners[0])
        for (double y : corners[1]) {
            double dx = static_cast<double>(cx) - x, dy = static_cast<double>(cy) - y;
            if (dx * dx + dy * dy >= reach * reach) return false;
        }
    return true;
}

// The circle steps: x grows from 0 and y falls from r; e tracks (x + 1)^2 + (y - 1)^2 - r^2.
struct CircleStep {
    int64_t x, y, e;
};

static CircleStep firstCircleStep(int64_t r) {
    return CircleStep{0, r, 2 * (1 - r)};
}

// Advances one step; true when y moved on to the next row.
static bool nextCircleStep(CircleStep& s) {
    bool newRow = s.e + s.y > 0;
    if (newRow) {
        s.y--;
        s.e -= 2 * s.y - 1;
    }
    if (s.x > s.e) {
        s.x++;
        s.e += 2 * s.x + 1;
    }
    return newRow;
}

static void plotInRange(int64_t x, int64_t y, int32_t colour) {
    // Both plot routines refuse anything outside the frame, so nothing else needs to reach them.
    if (x >= 0 && x < Frame.width && y >= 0 && y < Frame.height)
        Frame.plot(static_cast<int32_t>(x), static_cast<int32_t>(y), colour);
}

void drawCircle(int32_t cx, int32_t cy, int32_t radius, int32_t colour) {
    int64_t r = radius;
    if (r >= 0 && r <= LargestSteppedRadius && !boxMissesFrame(cx, cy, r) &&
        !frameWellInside(cx, cy, r)) {
        for (CircleStep s = firstCircleStep(r); s.y >= 0; nextCircleStep(s)) {
            plotInRange(cx + s.x, cy + s.y, colour);
            plotInRange(cx + s.x, cy - s.y, colour);
            plotInRange(cx - s.x, cy + s.y, colour);
            plotInRange(cx - s.x, cy - s.y, colour);
        }
    }
    // Small circles (and negative radii) are marked by a 7 x 7 plus sign.
    if (r < 4) {
        for (int64_t k = -3; k <= 3; k++) plotInRange(cx + k, cy, colour);
        for (int64_t k = -3; k <= 3; k++)
            if (k != 0) plotInRange(cx, cy + k, colour);
    }
}

// The span of a disc row: columns cx - halfWidth .. cx + halfWidth - 1, when the row is in the
// frame.
static void fillDiscRow(int64_t cx, int64_t row, int64_t halfWidth, int32_t colour) {
    int32_t from, count;
    if (row < 0 || row >= Frame.height ||
        !clipRun(cx - halfWidth, 2 * halfWidth, Frame.width, &from, &count))
        return;
    fillSpan(from, static_cast<int32_t>(row), count, colour);
}

// Each row is filled at every step while x grows; as one colour covers the wider span, the row
// is filled once, with the x it has when the steps leave it.
void fillDisc(int32_t cx, int32_t cy, int32_t radius, int32_t colour) {
    int64_t r = radius;
    if (r < 0 || boxMissesFrame(cx, cy, r)) return;
    if (frameWellInside(cx, cy, r)) {
        fillRect(0, 0, Frame.width, Frame.height, colour);
        return;
    }
    if (r > LargestSteppedRadius) return;
    CircleStep s = firstCircleStep(r);
    while (s.y >= 0) {
        CircleStep before = s;
        if (nextCircleStep(s)) {
            fillDiscRow(cx, cy - before.y, before.x, colour);
            fillDiscRow(cx, cy + before.y, before.x, colour);
        }
    }
}

// A disc centred on a whole pixel has whole squared distances, and its ring (r - 1.5 .. r + 1.5)
// holds at most 6 r + 1 of them (r is at most 1022.5). Their ramp levels, a square root and a
// division each, are worked out once per distance instead of once per pixel, and kept for the
// next disc of the same radius: the star map draws some ten thousand discs a frame, nearly all
// of one radius.
static const int64_t RingTableSize = 6144;
static int64_t RingLevels[RingTableSize];

// The ring of a disc centred on a whole pixel: RingLevels[i] is the level at whole distance
// first + i, for i below count. No pixel farther than reach in x or y is drawn.
struct Ring {
    double r;
    int32_t levels;
    int64_t first, count, reach;
    bool filled; // RingLevels holds this ring's levels
};
static Ring lastRing = {0.0, 0, 0, 0, 0, false};

// The level at squared distance d2 before the background's lift: it falls from the top of the
// ramp at r - 1.5 to its bottom at r + 1.5.
static int64_t rampLevel(double d2, double r, int32_t levels) {
    double half = levels * 0.5;
    return static_cast<int64_t>((r - std::sqrt(d2)) * 2.0 / 3.0 * half + half + 0.5);
}

// The largest whole number whose square is at most v (v >= 0).
static int64_t wholeRoot(int64_t v) {
    int64_t w = static_cast<int64_t>(std::sqrt(static_cast<double>(v)));
    while (w * w > v) w--;
    while ((w + 1) * (w + 1) <= v) w++;
    return w;
}

// The ring of the disc, its levels filled unless the frame cuts the disc down to fewer pixels
// than the ring has distances (then the levels are worked out per pixel: count 0).
static Ring wholePixelRing(double r, int32_t levels, int64_t pixels) {
    if (!(lastRing.r == r && lastRing.levels == levels)) {
        double outer2 = (r + 1.5) * (r + 1.5), inner2 = (r - 1.5) * (r - 1.5);
        int64_t first = static_cast<int64_t>(std::ceil(inner2));
        // The farthest whole distance drawn: in the ring, or in the full part, which for a
        // negative radius reaches beyond the ring.
        int64_t farthest = static_cast<int64_t>(std::ceil(std::max(inner2, outer2))) - 1;
        lastRing = Ring{r,
                        levels,
                        first,
                        static_cast<int64_t>(std::ceil(outer2)) - first,
                        farthest >= 0 ? wholeRoot(farthest) : 0,
                        false};
    }
    Ring ring = lastRing;
    if (ring.count <= 0 || ring.count > RingTableSize || (!ring.filled && ring.count > pixels)) {
        ring.count = 0;
        return ring;
    }
    if (!ring.filled) {
        for (int64_t i = 0; i < ring.count; i++)
            RingLevels[i] = rampLevel(static_cast<double>(ring.first + i), r, levels);
        lastRing.filled = ring.filled = true;
    }
    return ring;
}

// The brightest entry of LuminanceTable (0..85): below three levels no background lifts a level.
static const int64_t BrightestLuminance = 85;

// The rows of a shaded disc in the scan box x0..x1, y0..y1. Direct: the box holds only pixels
// that the plot routine would write, so they go straight into the store.
template <bool Direct>
static void shadeRows(double cx, double cy, double r, int32_t base, int32_t levels, int32_t x0,
                      int32_t x1, int32_t y0, int32_t y1) {
    double ro = r + 1.5, outer2 = ro * ro, inner2 = (r - 1.5) * (r - 1.5);
    Ring ring = {r, levels, 0, 0, -1, false};
    if (cx == std::floor(cx) && cy == std::floor(cy)) {
        int64_t pixels = (static_cast<int64_t>(x1) - x0 + 1) * (static_cast<int64_t>(y1) - y0 + 1);
        ring = wholePixelRing(r, levels, pixels);
        // The scan box rounds the radius outward, by up to a third of a small disc's box; on
        // whole pixels it can end where the drawn pixels end.
        int64_t x = static_cast<int64_t>(cx), y = static_cast<int64_t>(cy);
        x0 = static_cast<int32_t>(std::max<int64_t>(x0, x - ring.reach));
        x1 = static_cast<int32_t>(std::min<int64_t>(x1, x + ring.reach));
        y0 = static_cast<int32_t>(std::max<int64_t>(y0, y - ring.reach));
        y1 = static_cast<int32_t>(std::min<int64_t>(y1, y + ring.reach));
    }
    bool lifts = levels < 0 || (BrightestLuminance * (static_cast<int64_t>(levels) + 1)) >> 8 != 0;
    for (int32_t x = x0; x <= x1; x++) ShadeColumnTable[x - x0] = (x - cx) * (x - cx);
    int32_t full = static_cast<int32_t>((static_cast<int64_t>(base) + levels) & 0xFF);
    for (int32_t y = y0; y <= y1; y++) {
        double dy2 = (y - cy) * (y - cy);
        uint8_t* row = Frame.pixels + y * Frame.pitch;
        for (int32_t x = x0; x <= x1; x++) {
            double d2 = dy2 + ShadeColumnTable[x - x0];
            int32_t colour;
            if (d2 < inner2) {
                colour = full;
            } else if (d2 < outer2) {
                int64_t k = ring.count > 0 ? RingLevels[static_cast<int64_t>(d2) - ring.first]
                                           : rampLevel(d2, r, levels);
                // A bright background lifts the level by up to a third of the ramp.
                if (lifts)
                    k += (static_cast<int64_t>(LuminanceTable[row[x]]) *
                          (static_cast<int64_t>(levels) + 1)) >>
                         8;
                if (k < 0) k = 0;
                if (k > levels) k = levels;
                colour = static_cast<int32_t>((base + k) & 0xFF);
            } else {
                continue;
            }
            if (Direct)
                row[x] = static_cast<uint8_t>(colour);
            else
                Frame.plot(x, y, colour);
        }
    }
}

// Small discs on whole pixels without a background lift, as the star map draws them by the ten
// thousand: the pixels of a disc of one whole radius and number of levels are worked out once
// and kept as runs of bytes, and each disc then only writes them, up to eight at a time. Only
// for discs that lie wholly in what the plot routine writes. (The pixels are written, never
// read: the star's stalk was drawn just before, and reading its pixels back so soon would
// stall.)
static const int32_t StampLevels = 3; // levels 0..2: no background lifts a level
static const int32_t StampRadii = 13; // whole radii 0..12
static const int32_t StampReach = 14; // the farthest pixel from the centre a stamp holds
static const int32_t StampWidth = 2 * StampReach + 1;
// A row of up to 29 pixels takes at most 4 runs of 8 bytes, or 2 of a smaller size.
static const int32_t StampRunsPerRow = 4;

struct DiscStamp {
    bool made;
    int32_t reach; // rows and columns from the centre that the disc reaches; -1: none
    // The disc's pixels as runs of 8, 4, 2 and 1 bytes (runs of each size together, `counts`
    // of each), each at its row and column from the stamp's top left with the levels of its
    // bytes, and where it starts in a frame of `pitch`. Runs of a row may overlap: the same
    // byte written twice does no harm.
    struct Run {
        int64_t offset;
        uint64_t levels;
    };
    Run runs[StampWidth * StampRunsPerRow];
    int16_t places[StampWidth * StampRunsPerRow][2]; // each run's row and column
    int32_t counts[4];
    int32_t pitch;
};

// Static, not on the heap: a stamp is made on first use and kept.
static DiscStamp Stamps[StampLevels][StampRadii];

// The level (0..levels) of the pixel at whole squared distance d2, or -1 when it is not drawn.
static int32_t stampLevel(int64_t d2, double r, int32_t levels) {
    double outer2 = (r + 1.5) * (r + 1.5), inner2 = (r - 1.5) * (r - 1.5);
    double d = static_cast<double>(d2);
    if (d < inner2) return levels;
    if (!(d < outer2)) return -1;
    int64_t k = rampLevel(d, r, levels);
    return static_cast<int32_t>(std::min<int64_t>(std::max<int64_t>(k, 0), levels));
}

// The runs of one size class (0: 8 bytes, 1: 4, 2: 2, 3: 1) of a row whose n pixels lie
// together from column `first`.
static void addRowRuns(DiscStamp& s, int32_t sizeClass, int32_t row, int32_t first, int32_t n,
                       const uint8_t* levels) {
    const int32_t size = 8 >> sizeClass;
    auto add = [&](int32_t at) {
        int32_t i = s.counts[0] + s.counts[1] + s.counts[2] + s.counts[3];
        s.runs[i] = DiscStamp::Run{0, 0};
        std::memcpy(&s.runs[i].levels, levels + at, static_cast<size_t>(size));
        s.places[i][0] = static_cast<int16_t>(row);
        s.places[i][1] = static_cast<int16_t>(first + at);
        s.counts[sizeClass]++;
    };
    int32_t fits = n >= 8 ? 0 : n >= 4 ? 1 : n >= 2 ? 2 : n == 1 ? 3 : -1;
    if (fits != sizeClass) return;
    if (n >= 8) {
        for (int32_t k = 0; k + 8 < n; k += 8) add(k);
        add(n - 8);
    } else {
        add(0);
        if (n > size) add(n - size);
    }
}

static DiscStamp& discStamp(int32_t radius, int32_t levels) {
    DiscStamp& s = Stamps[levels][radius];
    if (s.made) return s;
    s = DiscStamp();
    s.made = true;
    s.reach = -1;
    s.pitch = -1;
    double r = radius;
    int32_t box = radius + 2; // beyond r + 1.5 nothing is drawn
    for (int32_t dy = -box; dy <= box; dy++)
        for (int32_t dx = -box; dx <= box; dx++)
            if (stampLevel(int64_t{dx} * dx + int64_t{dy} * dy, r, levels) >= 0)
                s.reach = std::max(s.reach, std::max(std::abs(dx), std::abs(dy)));
    for (int32_t sizeClass = 0; sizeClass < 4; sizeClass++)
        for (int32_t dy = -s.reach; dy <= s.reach; dy++) {
            uint8_t row[StampWidth + 8] = {};
            int32_t first = -1, end = 0;
            for (int32_t dx = -s.reach; dx <= s.reach; dx++) {
                int32_t level = stampLevel(int64_t{dx} * dx + int64_t{dy} * dy, r, levels);
                if (level < 0) continue;
                int32_t column = dx + s.reach;
                row[column] = static_cast<uint8_t>(level);
                if (first < 0) first = column;
                end = column + 1;
            }
            if (first >= 0) addRowRuns(s, sizeClass, dy + s.reach, first, end - first, row + first);
        }
    return s;
}

template <typename Word>
static const DiscStamp::Run* writeRuns(uint8_t* at, const DiscStamp::Run* run, int32_t count,
                                       uint64_t add) {
    for (const DiscStamp::Run* end = run + count; run != end; run++) {
        Word v = static_cast<Word>(run->levels + add);
        std::memcpy(at + run->offset, &v, sizeof v);
    }
    return run;
}

// True when the stamped disc was drawn: a whole radius small enough, no lift, and every pixel
// inside what the plot routine would write.
static bool stampDisc(int32_t cx, int32_t cy, int32_t r, int32_t base, int32_t levels) {
    if (levels < 0 || levels >= StampLevels || r < 0 || r >= StampRadii) return false;
    DrawArea area;
    if (Frame.plot == plotInFrame)
        area = DrawArea{0, 0, Frame.width, Frame.height};
    else if (Frame.plot == plotClipped)
        area = clipDrawArea();
    else
        return false;
    DiscStamp& stamp = discStamp(r, levels);
    if (stamp.reach < 0) return true; // nothing to draw
    int32_t x0 = cx - stamp.reach, y0 = cy - stamp.reach, size = 2 * stamp.reach + 1;
    if (x0 < area.left || x0 > area.right - size || y0 < area.top || y0 > area.bottom - size)
        return false;
    // The colours are the levels plus the base in every byte, eight at a time: base + level
    // must stay below 256.
    base &= 0xFF;
    if (base + levels > 255) return false;
    int32_t runs = stamp.counts[0] + stamp.counts[1] + stamp.counts[2] + stamp.counts[3];
    if (stamp.pitch != Frame.pitch) {
        stamp.pitch = Frame.pitch;
        for (int32_t i = 0; i < runs; i++)
            stamp.runs[i].offset = int64_t{stamp.places[i][0]} * stamp.pitch + stamp.places[i][1];
    }
    uint64_t add = uint64_t{0x0101010101010101} * static_cast<uint8_t>(base);
    uint8_t* at = Frame.pixels + static_cast<int64_t>(y0) * Frame.pitch + x0;
    const DiscStamp::Run* run = stamp.runs;
    run = writeRuns<uint64_t>(at, run, stamp.counts[0], add);
    run = writeRuns<uint32_t>(at, run, stamp.counts[1], add);
    run = writeRuns<uint16_t>(at, run, stamp.counts[2], add);
    writeRuns<uint8_t>(at, run, stamp.counts[3], add);
    return true;
}

void drawWholeShadedDisc(int32_t cx, int32_t cy, int32_t radius, int32_t base, int32_t levels) {
    if (!stampDisc(cx, cy, radius, base, levels)) drawShadedDisc(cx, cy, radius, base, levels);
}

void drawShadedDisc(double cx, double cy, double r, int32_t base, int32_t levels) {
    if (std::isnan(cx) || std::isnan(cy) || std::isnan(r)) return;
    if (r + 1.5 > 1024.0) r = 1022.5;
    // On whole pixels a small disc may be stamped.
    if (r >= 0 && r < StampRadii && r == std::floor(r) && std::fabs(cx) < 1e6 &&
        std::fabs(cy) < 1e6 && cx == std::floor(cx) && cy == std::floor(cy) &&
        stampDisc(static_cast<int32_t>(cx), static_cast<int32_t>(cy), static_cast<int32_t>(r), base,
                  levels))
        return;
    double ro = r + 1.5;
    // The scan box, worked out in doubles so that far-off or infinite centres stay harmless.
    double left = std::max(std::floor(cx - ro), 0.0);
    double right = std::min(std::ceil(cx + ro), Frame.width - 1.0);
    double top = std::max(std::floor(cy - ro), 0.0);
    double bottom = std::min(std::ceil(cy + ro), Frame.height - 1.0);
    // The two plot routines only clip: cut to what they would write, the box is written
    // directly, without a call for every pixel. Any other routine sees every pixel.
    bool direct = Frame.plot == plotInFrame || Frame.plot == plotClipped;
    if (Frame.plot == plotClipped) {
        DrawArea clip = clipDrawArea();
        left = std::max(left, static_cast<double>(clip.left));
        right = std::min(right, clip.right - 1.0);
        top = std::max(top, static_cast<double>(clip.top));
        bottom = std::min(bottom, clip.bottom - 1.0);
    }
    if (!(left <= right) || !(top <= bottom)) return;
    int32_t x0 = static_cast<int32_t>(left), y0 = static_cast<int32_t>(top);
    int32_t x1 = std::min(static_cast<int32_t>(right), x0 + ShadeColumns - 1);
    int32_t y1 = static_cast<int32_t>(bottom);
    if (direct)
        shadeRows<true>(cx, cy, r, base, levels, x0, x1, y0, y1);
    else
        shadeRows<false>(cx, cy, r, base, levels, x0, x1, y0, y1);
}
