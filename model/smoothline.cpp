// Anti-aliased lines on a colour ramp, in the manner of Wu: each step along the major axis plots
// two neighbouring pixels whose ramp positions share the coverage between them.
#include "gfx/framebuffer.h"
#include "model/shipmodel.h"

#include <cstdint>

void drawSmoothLine(int32_t x0, int32_t y0, int32_t x1, int32_t y1, int32_t colour, int32_t levels,
                    int32_t bits) {
    if (y0 > y1) {
        int32_t t = x0;
        x0 = x1, x1 = t;
        t = y0;
        y0 = y1, y1 = t;
    }
    Frame.plot(x0, y0, colour);
    int64_t dx = static_cast<int64_t>(x1) - x0;
    int32_t step = dx < 0 ? -1 : 1;
    if (dx < 0) dx = -dx;
    int64_t dy = static_cast<int64_t>(y1) - y0;

    // Straight and exact diagonal lines need no shading.
    if (dy == 0 || dx == 0 || dx == dy) {
        int32_t sx = dy == 0 || dx == dy ? step : 0, sy = dy == 0 ? 0 : 1;
        for (int64_t i = dx > dy ? dx : dy; i > 0; i--) {
            x0 += sx, y0 += sy;
            Frame.plot(x0, y0, colour);
        }
        return;
    }

    // The accumulator is the 16-bit fraction of the minor coordinate; its carry is the step.
    int32_t mask = levels - 1, shift = 16 - bits;
    uint32_t accumulator = 0;
    if (dy <= dx) {
        uint32_t increment = static_cast<uint32_t>((dy << 16) / dx);
        for (int64_t i = dx - 1; i > 0; i--) {
            accumulator += increment;
            if (accumulator > 0xFFFF) y0++, accumulator &= 0xFFFF;
            x0 += step;
            int32_t w = static_cast<int32_t>(accumulator >> shift);
            Frame.plot(x0, y0, colour - w);
            Frame.plot(x0, y0 + 1, colour - (w ^ mask));
        }
    } else {
        uint32_t increment = static_cast<uint32_t>((dx << 16) / dy);
        for (int64_t i = dy - 1; i > 0; i--) {
            accumulator += increment;
            if (accumulator > 0xFFFF) x0 += step, accumulator &= 0xFFFF;
            y0++;
            int32_t w = static_cast<int32_t>(accumulator >> shift);
            Frame.plot(x0, y0, colour - w);
            Frame.plot(x0 + step, y0, colour - (w ^ mask));
        }
    }
    Frame.plot(x1, y1, colour);
}
