// The perspective projection, the three-angle rotation of the 3-D pictures, and the unpacking of
// scaled 16-bit sizes.
#include "gfx/depthprojection.h"
#include "gfx/framebuffer.h"
#include "gfx/pixelmath.h"
#include "gfx/primitives.h"

#include <cmath>
#include <cstdint>

// Works in 64 bits: for |x| or |y| of 2^23 and more, where x * 256 would leave 32 bits, the
// quotient is still the exact one, and the pull toward the corner then brings it into range.
int32_t projectPoint(int32_t x, int32_t y, int32_t z, int32_t* sx, int32_t* sy) {
    if (z < 64) {
        *sx = *sy = -32768;
        return 0;
    }
    int64_t px = x, py = -static_cast<int64_t>(y);
    if (z < 65536) {
        px = px * 256 / z;
        py = py * 256 / z;
    } else {
        int64_t d = z >> 8;
        px /= d;
        py /= d;
    }
    placeOnScreen(px, py, sx, sy);
    return 1;
}

static double radians(int32_t degrees) {
    return degrees * 3.141592653589793 * (1.0 / 180.0);
}

// Roll about z, then pitch about x, then yaw about y. Relative to an origin, the point is taken
// from it and the result moved by origin + viewOffset and pushed back by viewDepth. Values that
// would leave 32 bits stop at the ends of the range.
void rotatePoint(const int32_t point[3], int32_t out[3], const int32_t* origin) {
    double v[3];
    for (int i = 0; i < 3; i++)
        v[i] = static_cast<double>(origin ? static_cast<int64_t>(point[i]) - origin[i] : point[i]);

    double a = radians(View3D.rollAngle);
    double x1 = std::cos(a) * v[0] - std::sin(a) * v[1];
    double y1 = std::sin(a) * v[0] + std::cos(a) * v[1];
    double b = radians(View3D.pitchAngle);
    double y2 = std::cos(b) * y1 - std::sin(b) * v[2];
    double z1 = std::sin(b) * y1 + std::cos(b) * v[2];
    double c = radians(View3D.yawAngle);
    double x2 = std::cos(c) * x1 + std::sin(c) * z1;
    double z2 = std::cos(c) * z1 - std::sin(c) * x1;

    int32_t r[3] = {truncToInt32(x2), truncToInt32(y2), truncToInt32(z2)};
    if (origin) {
        for (int i = 0; i < 3; i++)
            r[i] = saturateToInt32(static_cast<int64_t>(r[i]) + origin[i] + View3D.viewOffset[i]);
        r[2] = truncToInt32(r[2] + View3D.viewDepth);
    }
    for (int i = 0; i < 3; i++) out[i] = r[i];
}

// m x 2^(e - 15). A right shift of 32 or more (e below -16) leaves 0, as any shift of 16 or more
// already does for a 16-bit mantissa.
uint32_t unpackScaled16(uint16_t mantissa, int16_t exponent) {
    uint32_t m = mantissa;
    if (exponent <= 15) {
        int32_t shift = 15 - exponent;
        return shift < 32 ? m >> shift : 0;
    }
    if (exponent > 32) return 0xFFFFFFFFu;
    return m << (exponent - 15);
}
