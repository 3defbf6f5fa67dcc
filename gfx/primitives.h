// Pixel operations on the frame buffer: spans, rectangles, lines, circles and discs, a shaded
// disc, a Bezier curve, intensity blits, the perspective projection and rotation, and the list
// of clickable rectangles (hotspots). Each operation clips as its comment says; none writes
// outside the frame.
#pragma once

#include <cstdint>

// ---- Spans, rectangles, lines (integer, straight into the pixel store) -------------------------

void fillSpan(int32_t x, int32_t y, int32_t length, int32_t colour);   // clips to the frame
void fillColumn(int32_t x, int32_t y, int32_t length, int32_t colour); // clips to the frame
void fillRect(int32_t x, int32_t y, int32_t width, int32_t height, int32_t colour);
// Outline; an edge on or beyond the frame border is left out. Side pixels go through the plot
// routine.
void drawRect(int32_t x, int32_t y, int32_t width, int32_t height, int32_t colour);

// Midpoint circle through the plot routine; radius below 4 adds a 7 x 7 cross. An outline of
// radius above 2^20 that still meets the frame (its centre about a million pixels off) is left
// out rather than stepped.
void drawCircle(int32_t cx, int32_t cy, int32_t radius, int32_t colour);
// Filled disc made of spans; ignores the clip rectangle. Radii above 2^20 are drawn only when
// the disc covers the whole frame.
void fillDisc(int32_t cx, int32_t cy, int32_t radius, int32_t colour);
// Anti-aliased disc on the ramp base .. base + levels, through the plot routine. The radius is
// held to 1022.5; the disc is drawn whole on frames of any width. NaN arguments draw nothing.
void drawShadedDisc(double cx, double cy, double radius, int32_t base, int32_t levels);
// The same with the centre and the radius on whole pixels, for the star map's many small discs.
void drawWholeShadedDisc(int32_t cx, int32_t cy, int32_t radius, int32_t base, int32_t levels);

// 1 when the segment may cross the frame, 0 when both ends lie beyond one frame edge.
int32_t lineMayBeVisible(int32_t x0, int32_t y0, int32_t x1, int32_t y1);
// Bresenham, both ends drawn, each pixel tested against the clip rectangle.
void drawLine(int32_t x0, int32_t y0, int32_t x1, int32_t y1, int32_t colour);
// A line of at most 64 pixels inside the clip rectangle, stepped ahead of its drawing: its
// direction (bit 0: steep, bit 1: the minor axis runs backwards, bit 2: the steps start at the
// second end given) and a bit for each pixel telling whether the next one moves across.
// Stepping touches no frame, so another thread can step the lines while one draws;
// drawSteppedLine, given the same two ends, writes drawLine's pixels.
struct SteppedLine {
    uint32_t moves[2]; // pixels 0..31, 32..63
    uint8_t pixels;
    uint8_t direction;
};
// False (nothing stepped) for longer lines.
bool stepLine(int32_t x0, int32_t y0, int32_t x1, int32_t y1, SteppedLine* out);
void drawSteppedLine(const SteppedLine& line, int32_t x0, int32_t y0, int32_t x1, int32_t y1,
                     int32_t colour);
// As drawLine with a 16-bit on/off pattern.
void drawPatternLine(int32_t x0, int32_t y0, int32_t x1, int32_t y1, uint32_t pattern,
                     int32_t colour);
// Cubic Bezier through 32 drawLine segments.
void drawBezier(int32_t x0, int32_t y0, int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t x3,
                int32_t y3, int32_t colour);

// Adds an 8-bit intensity image (w x h, row stride w) onto the ramp 176..207, clipped to the clip
// rectangle. A negative shift changes only pixels under image bytes that stay non-zero.
void blitIntensity(int32_t x, int32_t y, int32_t width, int32_t height, const uint8_t* image,
                   int32_t shift);
// The same inside the given rectangle (right and bottom exclusive, cut to the frame), shift >= 0
// only: with a negative shift the image adds nothing and the box just moves onto the ramp.
void blitIntensityIn(int32_t x, int32_t y, int32_t width, int32_t height, int32_t left, int32_t top,
                     int32_t right, int32_t bottom, const uint8_t* image, int32_t shift);

// ---- Projection and rotation ------------------------------------------------------------------

struct ViewTransform {
    int32_t rollAngle, pitchAngle, yawAngle; // whole degrees
    int32_t viewOffset[3];
    double viewDepth;
};
extern ViewTransform View3D; // roll -90, pitch 180, yaw 90, offset 0, depth 2000.0 at start
extern const ViewTransform StartViewTransform; // the view transform at start-up

// Perspective with focal factor 256 about the centre of the clip rectangle. Returns 0 (and
// -32768, -32768) for points nearer than z = 64. Far-off points are halved toward (0, 0) until
// both coordinates are within 7936; for |x| or |y| of 2^23 and more the exact quotient is used.
int32_t projectPoint(int32_t x, int32_t y, int32_t z, int32_t* sx, int32_t* sy);
// Rotates by roll, pitch and yaw; with an origin, the point is taken relative to it and then
// moved by origin + viewOffset and pushed back by viewDepth. origin may be null. Results beyond
// the 32-bit range stop at its ends.
void rotatePoint(const int32_t point[3], int32_t out[3], const int32_t* origin);
// m x 2^(e - 15) as an unsigned 32-bit value: all bits set for e above 32, 0 for e below -16.
uint32_t unpackScaled16(uint16_t mantissa, int16_t exponent);

// ---- Hotspots
// -------------------------------------------------------------------------------------

constexpr int32_t HotspotRoom = 1024;
struct Hotspot {
    int32_t left, top, right, bottom, code; // right and bottom exclusive; code -1 = terminator
};
extern Hotspot Hotspots[HotspotRoom + 1];
extern int32_t HotspotCount;

void clearHotspots();
void addHotspot(int32_t x, int32_t y, int32_t width, int32_t height, int32_t code);
// Puts a hotspot at slot (<= count) so that it wins over those added before; the one it
// displaces moves to the end.
void setHotspotAt(int32_t slot, int32_t x, int32_t y, int32_t width, int32_t height, int32_t code);
// The code of the first hotspot holding (x, y), or 0.
int32_t hitTest(int32_t x, int32_t y);
