// The perspective projection of many points at one depth: the division by the depth is worked
// out once, as a multiplication by its reciprocal, and each point then costs a multiplication
// instead of two divisions. The star map projects a hundred thousand stars a frame at a few
// hundred depths. The results are exactly projectPoint's.
#pragma once

#include "gfx/framebuffer.h"
#include "gfx/primitives.h"

#include <cstdint>

// The projected view coordinates placed about the centre of the clip rectangle; far-off points
// are halved toward (0, 0) until both lie within 7936, so that the line routines' error terms
// stay small (the last steps of projectPoint).
inline void placeOnScreen(int64_t px, int64_t py, int32_t* sx, int32_t* sy) {
    px += Frame.clipLeft + ((static_cast<int64_t>(Frame.clipRight) - Frame.clipLeft) >> 1);
    py += Frame.clipTop + ((static_cast<int64_t>(Frame.clipBottom) - Frame.clipTop) >> 1);
    uint64_t m =
        static_cast<uint64_t>(px < 0 ? -px : px) | static_cast<uint64_t>(py < 0 ? -py : py);
    while (m > 7936) {
        px >>= 1;
        py >>= 1;
        m >>= 1;
    }
    *sx = static_cast<int32_t>(px);
    *sy = static_cast<int32_t>(py);
}

struct DepthDivisor {
    int32_t z;
    int32_t scale;    // 256 below depth 65536; beyond it the divisor is z >> 8 instead
    uint64_t inverse; // ceil(2^shift / divisor): exact for dividends below 2^31
    int32_t shift;
};

inline DepthDivisor depthDivisor(int32_t z) {
    DepthDivisor d = {z, 256, 0, 0};
    if (z < 64) return d;
    uint64_t divisor = static_cast<uint64_t>(z < 65536 ? z : z >> 8);
    if (z >= 65536) d.scale = 1;
    int32_t bits = 0;
    while ((uint64_t{1} << bits) < divisor) bits++;
    d.shift = 31 + bits;
    d.inverse = ((uint64_t{1} << d.shift) + divisor - 1) / divisor;
    return d;
}

// projectPoint(x, y, d.z, sx, sy).
inline int32_t projectAtDepth(const DepthDivisor& d, int32_t x, int32_t y, int32_t* sx,
                              int32_t* sy) {
    if (d.z < 64) {
        *sx = *sy = -32768;
        return 0;
    }
    int64_t nx = static_cast<int64_t>(x) * d.scale, ny = -static_cast<int64_t>(y) * d.scale;
    const int64_t limit = int64_t{1} << 31;
    if (nx <= -limit || nx >= limit || ny <= -limit || ny >= limit)
        return projectPoint(x, y, d.z, sx, sy);
    // Quotients truncated toward zero, as the division gives them.
    uint64_t ax = static_cast<uint64_t>(nx < 0 ? -nx : nx);
    uint64_t ay = static_cast<uint64_t>(ny < 0 ? -ny : ny);
    int64_t qx = static_cast<int64_t>((ax * d.inverse) >> d.shift);
    int64_t qy = static_cast<int64_t>((ay * d.inverse) >> d.shift);
    placeOnScreen(nx < 0 ? -qx : qx, ny < 0 ? -qy : qy, sx, sy);
    return 1;
}

// n / d.z for 0 <= n < 2^31, truncated; for depths of 64 and more.
inline int32_t divideByDepth(const DepthDivisor& d, int32_t n) {
    if (d.scale != 256) return n / d.z;
    return static_cast<int32_t>((static_cast<uint64_t>(n) * d.inverse) >> d.shift);
}
