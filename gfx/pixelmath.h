// Helpers the primitives share: the rectangle a clipped drawing may touch (a requested rectangle
// cut to the frame, so that a clip rectangle reaching past the frame can never lead to a write
// outside the pixel store), clipping of runs, and truncation of doubles to 32-bit coordinates.
#pragma once

#include "gfx/framebuffer.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

struct DrawArea {
    int32_t left, top, right, bottom; // right and bottom exclusive; empty when right <= left
};

inline DrawArea drawAreaInFrame(int32_t left, int32_t top, int32_t right, int32_t bottom) {
    return DrawArea{std::max(left, 0), std::max(top, 0), std::min(right, Frame.width),
                    std::min(bottom, Frame.height)};
}

// The clip rectangle as far as it lies in the frame.
inline DrawArea clipDrawArea() {
    return drawAreaInFrame(Frame.clipLeft, Frame.clipTop, Frame.clipRight, Frame.clipBottom);
}

// Cuts a run of length cells from start to 0 .. limit - 1, the way spans, columns and rectangles
// clip: nothing when the run ends before 0 or starts at or after limit. Works in 64 bits, so any
// 32-bit start and length are safe. False when nothing is left.
inline bool clipRun(int64_t start, int64_t length, int32_t limit, int32_t* from, int32_t* count) {
    if (start + length < 0 || start >= limit) return false;
    if (start < 0) {
        length += start;
        start = 0;
    }
    if (start + length >= limit) length = limit - start;
    if (length <= 0) return false;
    *from = static_cast<int32_t>(start);
    *count = static_cast<int32_t>(length);
    return true;
}

// A double truncated toward zero into 32 bits; values beyond the range stop at its ends and NaN
// reads as 0, where a plain conversion would be undefined.
inline int32_t truncToInt32(double v) {
    if (std::isnan(v)) return 0;
    if (v <= -2147483648.0) return INT32_MIN;
    if (v >= 2147483647.0) return INT32_MAX;
    return static_cast<int32_t>(v);
}

// A 64-bit value held to the 32-bit range.
inline int32_t saturateToInt32(int64_t v) {
    return static_cast<int32_t>(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX));
}
