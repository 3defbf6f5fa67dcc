// Spans and rectangles, written straight into the pixel store and clipped to the frame.
#include "gfx/framebuffer.h"
#include "gfx/pixelmath.h"
#include "gfx/primitives.h"

#include <cstring>

void fillSpan(int32_t x, int32_t y, int32_t n, int32_t colour) {
    int32_t from, count;
    if (y < 0 || y >= Frame.height || !clipRun(x, n, Frame.width, &from, &count)) return;
    std::memset(Frame.pixels + y * Frame.pitch + from, static_cast<uint8_t>(colour), count);
}

void fillColumn(int32_t x, int32_t y, int32_t n, int32_t colour) {
    int32_t from, count;
    if (x < 0 || x >= Frame.width || !clipRun(y, n, Frame.height, &from, &count)) return;
    for (uint8_t* p = Frame.pixels + from * Frame.pitch + x; count > 0; count--, p += Frame.pitch)
        *p = static_cast<uint8_t>(colour);
}

void fillRect(int32_t x, int32_t y, int32_t w, int32_t h, int32_t colour) {
    int32_t left, width, top, rows;
    if (!clipRun(x, w, Frame.width, &left, &width) || !clipRun(y, h, Frame.height, &top, &rows))
        return;
    for (int32_t row = 0; row < rows; row++)
        std::memset(Frame.pixels + (top + row) * Frame.pitch + left, static_cast<uint8_t>(colour),
                    width);
}

// An edge that lies on or beyond the frame border is left out, so a rectangle exactly the size of
// the frame shows only its top and left edges. The sides go through the plot routine and so also
// respect the clip rectangle when plotClipped is selected.
void drawRect(int32_t x, int32_t y, int32_t w, int32_t h, int32_t colour) {
    int64_t left = x, top = y, width = w, height = h;
    if (left + width < 0 || left >= Frame.width || top + height < 0 || top >= Frame.height) return;
    bool leftEdge = true, topEdge = true, rightEdge = true, bottomEdge = true;
    if (left < 0) {
        leftEdge = false;
        width += left;
        left = 0;
    }
    if (top < 0) {
        topEdge = false;
        height += top;
        top = 0;
    }
    if (left + width >= Frame.width) {
        rightEdge = false;
        width = Frame.width - left;
    }
    if (top + height >= Frame.height) {
        bottomEdge = false;
        height = Frame.height - top;
    }
    // From here every value lies within the frame's size, so 32 bits hold them.
    int32_t x0 = static_cast<int32_t>(left), y0 = static_cast<int32_t>(top);
    int32_t w0 = static_cast<int32_t>(width), h0 = static_cast<int32_t>(height);
    if (topEdge) fillSpan(x0, y0, w0, colour);
    if (leftEdge)
        for (int32_t i = 0; i < h0; i++) Frame.plot(x0, y0 + i, colour);
    if (rightEdge && w0 != 0)
        for (int32_t i = 0; i < h0; i++) Frame.plot(x0 + w0 - 1, y0 + i, colour);
    if (bottomEdge && h0 != 0) fillSpan(x0, y0 + h0 - 1, w0, colour);
}
