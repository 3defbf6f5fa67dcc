// Additive blits of 8-bit intensity images onto the ramp 176..207 (space colour up to white):
// each pixel takes the ramp step of the image's brightness plus the brightness it already shows.
#include "gfx/framebuffer.h"
#include "gfx/pixelmath.h"
#include "gfx/primitives.h"

#include <cstdint>

static const int32_t RampBase = 176, RampTop = 31;

// The image byte after the shift; shifts of 8 and more leave nothing.
static int32_t shifted(uint8_t byte, int64_t shift) {
    return shift < 8 ? byte >> shift : 0;
}

// Blits the part of the image inside box. Every pixel of that part is moved onto the ramp, or,
// with onlyLit, only those under image bytes that stay non-zero after the shift.
static void blitOntoRamp(int32_t x, int32_t y, int32_t w, int32_t h, const uint8_t* image,
                         int64_t shift, bool onlyLit, DrawArea box) {
    int64_t left = x, top = y, width = w, height = h;
    const int64_t stride = w;
    if (!image || left + width < box.left || top + height < box.top || left > box.right ||
        top > box.bottom)
        return;
    int64_t skipRows = 0, skipColumns = 0;
    if (top < box.top) {
        skipRows = box.top - top;
        height -= skipRows;
        top = box.top;
    }
    if (top + height >= box.bottom) height = box.bottom - top;
    if (left < box.left) {
        skipColumns = box.left - left;
        width -= skipColumns;
        left = box.left;
    }
    if (left + width >= box.right) width = box.right - left;
    if (width < 1 || height < 1) return;

    for (int64_t row = 0; row < height; row++) {
        const uint8_t* source = image + (skipRows + row) * stride + skipColumns;
        uint8_t* target = Frame.pixels + (top + row) * Frame.pitch + left;
        for (int64_t column = 0; column < width; column++) {
            int32_t lit = shifted(source[column], shift);
            if (onlyLit && lit == 0) continue;
            int32_t level = lit + (LuminanceTable[target[column]] >> 3);
            target[column] = static_cast<uint8_t>(RampBase + (level < RampTop ? level : RampTop));
        }
    }
}

void blitIntensity(int32_t x, int32_t y, int32_t w, int32_t h, const uint8_t* image,
                   int32_t shift) {
    bool onlyLit = shift < 0;
    blitOntoRamp(x, y, w, h, image, onlyLit ? -static_cast<int64_t>(shift) : shift, onlyLit,
                 clipDrawArea());
}

// Only the plain shift is meant here; a negative one lets the image add nothing, so the box just
// moves onto the ramp at its own brightness.
void blitIntensityIn(int32_t x, int32_t y, int32_t w, int32_t h, int32_t left, int32_t top,
                     int32_t right, int32_t bottom, const uint8_t* image, int32_t shift) {
    blitOntoRamp(x, y, w, h, image, shift < 0 ? 8 : shift, false,
                 drawAreaInFrame(left, top, right, bottom));
}
