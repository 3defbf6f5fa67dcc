// Spans and rectangles, written straight into the pixel store and clipped to the frame.
#include "gfx/framebuffer.h"
#include "gfx/primitives.h"

#include <cstring>

void fillSpan(int32_t x, int32_t y, int32_t n, int32_t colour) {
    if (x + n < 0 || x >= Frame.width || y < 0 || y >= Frame.height) return;
    if (x < 0) {
        n += x;
        x = 0;
    }
    if (x + n >= Frame.width) n = Frame.width - x;
    if (n <= 0) return;
    std::memset(Frame.pixels + y * Frame.pitch + x, static_cast<uint8_t>(colour), n);
}

void fillColumn(int32_t x, int32_t y, int32_t n, int32_t colour) {
    if (y + n < 0 || y >= Frame.height || x < 0 || x >= Frame.width) return;
    if (y < 0) {
        n += y;
        y = 0;
    }
    if (y + n >= Frame.height) n = Frame.height - y;
    for (uint8_t* p = Frame.pixels + y * Frame.pitch + x; n > 0; n--, p += Frame.pitch)
        *p = static_cast<uint8_t>(colour);
}

void fillRect(int32_t x, int32_t y, int32_t w, int32_t h, int32_t colour) {
    if (x + w < 0 || x >= Frame.width || y + h < 0 || y >= Frame.height) return;
    if (x < 0) {
        w += x;
        x = 0;
    }
    if (y < 0) {
        h += y;
        y = 0;
    }
    if (x + w >= Frame.width) w = Frame.width - x;
    if (y + h >= Frame.height) h = Frame.height - y;
    if (w <= 0) return;
    for (int32_t row = 0; row < h; row++)
        std::memset(Frame.pixels + (y + row) * Frame.pitch + x, static_cast<uint8_t>(colour), w);
}

void drawRect(int32_t x, int32_t y, int32_t w, int32_t h, int32_t colour) {
    if (x + w < 0 || x >= Frame.width || y + h < 0 || y >= Frame.height) return;
    bool left = true, top = true, right = true, bottom = true;
    if (x < 0) {
        left = false;
        w += x;
        x = 0;
    }
    if (y < 0) {
        top = false;
        h += y;
        y = 0;
    }
    if (x + w >= Frame.width) {
        right = false;
        w = Frame.width - x;
    }
    if (y + h >= Frame.height) {
        bottom = false;
        h = Frame.height - y;
    }
    if (top) fillSpan(x, y, w, colour);
    if (left)
        for (int32_t i = 0; i < h; i++) Frame.plot(x, y + i, colour);
    if (right && w != 0)
        for (int32_t i = 0; i < h; i++) Frame.plot(x + w - 1, y + i, colour);
    if (bottom && h != 0) fillSpan(x, y + h - 1, w, colour);
}
