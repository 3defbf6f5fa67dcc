// Lines: the visibility test, Bresenham lines with an optional on/off pattern, and the cubic
// Bezier curve made of line segments.
#include "gfx/framebuffer.h"
#include "gfx/pixelmath.h"
#include "gfx/primitives.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <utility>

static int32_t outcode(int32_t x, int32_t y) {
    return (x < 0 ? 1 : 0) | (x >= Frame.width ? 2 : 0) | (y < 0 ? 4 : 0) |
           (y >= Frame.height ? 8 : 0);
}

int32_t lineMayBeVisible(int32_t x0, int32_t y0, int32_t x1, int32_t y1) {
    return (outcode(x0, y0) & outcode(x1, y1)) ? 0 : 1;
}

// The pattern as seen from the other end of the line: bit i moves to bit 15 - i.
static uint16_t reversePattern(uint16_t p) {
    uint32_t r = p;
    r = ((r >> 1) & 0x5555) | ((r & 0x5555) << 1);
    r = ((r >> 2) & 0x3333) | ((r & 0x3333) << 2);
    r = ((r >> 4) & 0x0F0F) | ((r & 0x0F0F) << 4);
    r = ((r >> 8) & 0x00FF) | ((r & 0x00FF) << 8);
    return static_cast<uint16_t>(r);
}

static uint16_t rotatePattern(uint16_t p) {
    return static_cast<uint16_t>((p << 1) | (p >> 15));
}

static void writePixel(int64_t x, int64_t y, uint8_t colour) {
    Frame.pixels[y * Frame.pitch + x] = colour;
}

// The horizontal case: the run is clamped to the frame's columns and the pattern turns at every
// pixel of it, whether or not the pixel lies in the clip rectangle.
static void traceRow(int64_t x0, int64_t x1, int64_t y, uint16_t p, uint8_t colour) {
    DrawArea clip = clipDrawArea();
    bool rowInside = y >= clip.top && y < clip.bottom;
    int64_t last = std::min<int64_t>(x1, Frame.width - 1);
    if (p == 0xFFFF) {
        // Solid: the part of the run inside the clip rectangle, in one go.
        int64_t from = std::max<int64_t>({x0, 0, clip.left}),
                to = std::min<int64_t>(last, clip.right - 1);
        if (rowInside && from <= to)
            std::memset(Frame.pixels + y * Frame.pitch + from, colour,
                        static_cast<size_t>(to - from + 1));
        return;
    }
    for (int64_t x = std::max<int64_t>(x0, 0); x <= last; x++) {
        if ((p & 1) && rowInside && x >= clip.left && x < clip.right) writePixel(x, y, colour);
        p = rotatePattern(p);
    }
}

// Bresenham along the major axis from (major0, minor0) over span major steps, the minor axis
// moving by step. Pixel i lies at major0 + i, minor0 + step * n(i), with n(i) the number of
// minor moves so far: floor((2 i rise + span) / (2 span)), the same as stepping the error term
// e = 2 rise - span from pixel 0. Only the pixels whose major coordinate lies in the clip
// rectangle are visited, each starting from its exact error term, so a segment crossing the
// frame from far away costs no more than one crossing it from the border. The pattern turns
// after every pixel inside the clip rectangle.
static void traceSlope(bool steep, int64_t major0, int64_t minor0, int64_t span, int64_t rise,
                       int64_t step, uint16_t p, uint8_t colour) {
    DrawArea clip = clipDrawArea();
    int64_t majorLow = steep ? clip.top : clip.left, majorHigh = steep ? clip.bottom : clip.right;
    int64_t minorLow = steep ? clip.left : clip.top, minorHigh = steep ? clip.right : clip.bottom;
    int64_t first = std::max<int64_t>(0, majorLow - major0);
    int64_t last = std::min<int64_t>(span, majorHigh - 1 - major0);
    if (first > last) return;

    uint64_t covered = static_cast<uint64_t>(first) * static_cast<uint64_t>(rise);
    uint64_t whole = covered / static_cast<uint64_t>(span);
    int64_t rest = static_cast<int64_t>(covered % static_cast<uint64_t>(span));
    int64_t roundUp = 2 * rest >= span ? 1 : 0;
    int64_t moves = static_cast<int64_t>(whole) + roundUp;
    int64_t e = 2 * rise - span + 2 * (rest - roundUp * span);

    for (int64_t i = first; i <= last; i++) {
        int64_t minor = minor0 + step * moves;
        if (minor >= minorLow && minor < minorHigh) {
            if (p & 1) {
                if (steep)
                    writePixel(minor, major0 + i, colour);
                else
                    writePixel(major0 + i, minor, colour);
            }
            p = rotatePattern(p);
        } else if ((step > 0) == (minor >= minorHigh)) {
            break; // moving away from the clip rectangle: nothing more to draw
        }
        if (e < 0) {
            e += 2 * rise;
        } else {
            e += 2 * (rise - span);
            moves++;
        }
    }
}

// A line whose two ends lie in the clip rectangle lies in it whole: stepped without the tests,
// a pointer moving through the pixel store. The star map draws a stalk under each of its tens of
// thousands of stars.
static void traceInside(bool steep, int64_t major0, int64_t minor0, int64_t span, int64_t rise,
                        int64_t step, uint16_t p, uint8_t colour) {
    int64_t pitch = Frame.pitch;
    uint8_t* at = Frame.pixels + (steep ? major0 * pitch + minor0 : minor0 * pitch + major0);
    int64_t along = steep ? pitch : 1, across = steep ? step : step * pitch;
    int64_t e = 2 * rise - span, up = 2 * rise, down = 2 * (rise - span);
    if (p == 0xFFFF) {
        for (int64_t i = 0; i <= span; i++) {
            *at = colour;
            at += along;
            if (e < 0) {
                e += up;
            } else {
                e += down;
                at += across;
            }
        }
        return;
    }
    for (int64_t i = 0; i <= span; i++) {
        if (p & 1) *at = colour;
        p = rotatePattern(p);
        bool move = e >= 0;
        e += move ? down : up;
        at += along + (move ? across : 0);
    }
}

static bool inside(const DrawArea& a, int64_t x, int64_t y) {
    return x >= a.left && x < a.right && y >= a.top && y < a.bottom;
}

void drawPatternLine(int32_t x0, int32_t y0, int32_t x1, int32_t y1, uint32_t pattern,
                     int32_t colour) {
    if (!lineMayBeVisible(x0, y0, x1, y1)) return;
    uint16_t p = static_cast<uint16_t>(pattern);
    uint8_t c = static_cast<uint8_t>(colour);
    int64_t ax = x0, ay = y0, bx = x1, by = y1;
    int64_t dx = bx > ax ? bx - ax : ax - bx, dy = by > ay ? by - ay : ay - by;
    if (dx >= dy) {
        if (ax > bx) {
            std::swap(ax, bx);
            std::swap(ay, by);
            p = reversePattern(p);
        }
        if (ay == by) {
            if (bx >= 0) traceRow(ax, bx, ay, p, c);
            return;
        }
        DrawArea clip = clipDrawArea();
        if (inside(clip, ax, ay) && inside(clip, bx, by))
            traceInside(false, ax, ay, dx, dy, ay < by ? 1 : -1, p, c);
        else
            traceSlope(false, ax, ay, dx, dy, ay < by ? 1 : -1, p, c);
    } else {
        if (ay > by) {
            std::swap(ax, bx);
            std::swap(ay, by);
            p = reversePattern(p);
        }
        DrawArea clip = clipDrawArea();
        if (inside(clip, ax, ay) && inside(clip, bx, by))
            traceInside(true, ay, ax, dy, dx, ax < bx ? 1 : -1, p, c);
        else
            traceSlope(true, ay, ax, dy, dx, ax < bx ? 1 : -1, p, c);
    }
}

void drawLine(int32_t x0, int32_t y0, int32_t x1, int32_t y1, int32_t colour) {
    // A line wholly inside the clip rectangle, as most are, goes straight to its stepping.
    DrawArea clip = clipDrawArea();
    if (inside(clip, x0, y0) && inside(clip, x1, y1)) {
        int64_t dx = x1 > x0 ? int64_t{x1} - x0 : int64_t{x0} - x1;
        int64_t dy = y1 > y0 ? int64_t{y1} - y0 : int64_t{y0} - y1;
        uint8_t c = static_cast<uint8_t>(colour);
        if (dy == 0) {
            // A row, as the grid's edges are: in one go.
            std::memset(Frame.pixels + int64_t{y0} * Frame.pitch + std::min(x0, x1), c,
                        static_cast<size_t>(dx + 1));
            return;
        }
        if (dx >= dy) {
            if (x0 > x1) std::swap(x0, x1), std::swap(y0, y1);
            traceInside(false, x0, y0, dx, dy, y0 < y1 ? 1 : -1, 0xFFFF, c);
        } else {
            if (y0 > y1) std::swap(x0, x1), std::swap(y0, y1);
            traceInside(true, y0, x0, dy, dx, x0 < x1 ? 1 : -1, 0xFFFF, c);
        }
        return;
    }
    drawPatternLine(x0, y0, x1, y1, 0xFFFF, colour);
}

bool stepLine(int32_t x0, int32_t y0, int32_t x1, int32_t y1, SteppedLine* out) {
    // As drawLine steps a line inside the clip rectangle: from the end with the smaller major
    // coordinate, the error term deciding each minor move.
    int64_t dx = x1 > x0 ? int64_t{x1} - x0 : int64_t{x0} - x1;
    int64_t dy = y1 > y0 ? int64_t{y1} - y0 : int64_t{y0} - y1;
    bool steep = dx < dy;
    int64_t span = steep ? dy : dx, rise = steep ? dx : dy;
    if (span >= 64) return false;
    bool swapped = steep ? y0 > y1 : x0 > x1;
    if (swapped) std::swap(x0, x1), std::swap(y0, y1);
    bool negative = steep ? x1 < x0 : y1 < y0;
    uint64_t moves = 0;
    int64_t e = 2 * rise - span, up = 2 * rise, down = 2 * (rise - span);
    for (int64_t i = 0; i < span; i++) {
        bool move = e >= 0;
        moves |= uint64_t{move} << i;
        e += move ? down : up;
    }
    *out =
        SteppedLine{{static_cast<uint32_t>(moves), static_cast<uint32_t>(moves >> 32)},
                    static_cast<uint8_t>(span + 1),
                    static_cast<uint8_t>((steep ? 1 : 0) | (negative ? 2 : 0) | (swapped ? 4 : 0))};
    return true;
}

void drawSteppedLine(const SteppedLine& line, int32_t x0, int32_t y0, int32_t x1, int32_t y1,
                     int32_t colour) {
    int64_t pitch = Frame.pitch;
    bool steep = line.direction & 1;
    int64_t along = steep ? pitch : 1, across = steep ? 1 : pitch;
    if (line.direction & 2) across = -across;
    if (line.direction & 4) x0 = x1, y0 = y1;
    uint8_t* at = Frame.pixels + int64_t{y0} * pitch + x0;
    uint8_t c = static_cast<uint8_t>(colour);
    uint64_t moves = line.moves[0] | uint64_t{line.moves[1]} << 32;
    for (int32_t i = 0; i < line.pixels; i++) {
        *at = c;
        at += along + (across & -static_cast<int64_t>(moves & 1));
        moves >>= 1;
    }
}

// Forward differencing of p0 + c1 t + c2 t^2 + c3 t^3 in steps of h = 1/32.
struct BezierAxis {
    double p, d1, a2, a3, dd, ddd, a3third;
};

static BezierAxis startBezierAxis(int32_t p0, int32_t p1, int32_t p2, int32_t p3) {
    const double h = 0.03125;
    int64_t c1 = 3 * (static_cast<int64_t>(p1) - p0);
    int64_t c2 = 3 * (static_cast<int64_t>(p0) - 2 * static_cast<int64_t>(p1) + p2);
    int64_t c3 = static_cast<int64_t>(p3) - p0 + 3 * (static_cast<int64_t>(p1) - p2);
    BezierAxis a;
    a.p = p0;
    a.d1 = c1 * h;
    a.a2 = c2 * (h * h);
    a.a3 = 3 * c3 * (h * h * h);
    a.dd = 2 * c2 * (h * h);
    a.ddd = 2 * a.a3;
    a.a3third = a.a3 * 0.3333333333333333;
    return a;
}

static int32_t nextBezierPoint(BezierAxis& a) {
    a.p = a.p + a.d1 + a.a2 + a.a3third;
    a.d1 = a.d1 + a.dd + a.a3;
    a.dd = a.dd + a.ddd;
    a.a2 = a.a2 + a.a3;
    return truncToInt32(a.p);
}

void drawBezier(int32_t x0, int32_t y0, int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t x3,
                int32_t y3, int32_t colour) {
    BezierAxis ax = startBezierAxis(x0, x1, x2, x3), ay = startBezierAxis(y0, y1, y2, y3);
    int32_t px = x0, py = y0;
    for (int k = 0; k < 32; k++) {
        int32_t nx = nextBezierPoint(ax), ny = nextBezierPoint(ay);
        drawLine(px, py, nx, ny, colour);
        px = nx;
        py = ny;
    }
}
