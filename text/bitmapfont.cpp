// The built-in bitmap font: every font pixel is a 2 x 2 block of screen pixels.
#include "gfx/framebuffer.h"
#include "gfx/pixelmath.h"
#include "text/fonts.h"
#include "text/text.h"

namespace {

// Codes below FirstCode or above LastCode have no cell in BitmapFont and draw nothing.
constexpr int32_t FirstCode = 32;
constexpr int32_t LastCode = 145;
constexpr int32_t LineHeight = 19;
constexpr int32_t TabWidth = 32;

// Bytes 0 to 8 of a cell are its nine rows, leftmost pixel in the high bit; byte 9 is the advance
// in font pixels, so the screen advance is twice it.
int32_t glyphWidth(int32_t code) {
    return BitmapFont[code - FirstCode][9];
}

// Plots one screen pixel of a glyph; the pixels of a block that fall outside the frame are left
// out here, whatever the current plot routine checks.
void plotGlyphPixel(int64_t x, int64_t y, int32_t colour) {
    if (x < 0 || x >= Frame.width || y < 0 || y >= Frame.height) return;
    PlotRoutine plot = Frame.plot ? Frame.plot : plotInFrame;
    plot(static_cast<int32_t>(x), static_cast<int32_t>(y), colour);
}

// True when every pixel of the box reaches the store through the plot routine unchanged: the
// glyph's blocks can then be written straight into it (the star map numbers its sectors in
// thousands of glyphs a frame).
bool writesDirectly(int64_t x, int64_t y, int64_t width, int64_t height) {
    // Only plotInFrame (or no routine) and plotClipped have a known area, the whole frame or the
    // clip rectangle; any other routine may change pixels, so its glyphs go through
    // plotGlyphPixel.
    DrawArea area;
    if (Frame.plot == plotInFrame || !Frame.plot)
        area = drawAreaInFrame(0, 0, Frame.width, Frame.height);
    else if (Frame.plot == plotClipped)
        area = clipDrawArea();
    else
        return false;
    return x >= area.left && x + width <= area.right && y >= area.top && y + height <= area.bottom;
}

void writeGlyph(int64_t x, int64_t y, const unsigned char* cell, int32_t width, int32_t colour) {
    uint8_t c = static_cast<uint8_t>(colour);
    // Writes each set bit as a 2 x 2 block, nine rows making 18 screen rows; the caller has
    // checked with writesDirectly that the whole box is inside the frame.
    for (int32_t r = 0; r < 9; r++) {
        if (cell[r] == 0) continue;
        uint8_t* top = Frame.pixels + (y + 2 * r) * Frame.pitch + x;
        uint8_t* bottom = top + Frame.pitch;
        for (int32_t k = 0; k < width; k++) {
            if (!(cell[r] & (0x80 >> k))) continue;
            top[2 * k] = top[2 * k + 1] = c;
            bottom[2 * k] = bottom[2 * k + 1] = c;
        }
    }
}

// Returns the advance, 2 x width, even when nothing is drawn, so that text keeps its layout off
// screen.
int64_t drawGlyphAt(int64_t x, int64_t y, int32_t code, int32_t colour) {
    if (code < FirstCode || code > LastCode) return 0;
    int32_t width = glyphWidth(code);
    if (x + 2 * width < 0 || x >= Frame.width || y + 14 < 0 || y >= Frame.height) return 2 * width;
    if (!frameReady()) return 2 * width;
    const unsigned char* cell = BitmapFont[code - FirstCode];
    // A row byte holds only 8 pixels, so wider glyphs advance further than they draw.
    int32_t drawn = width < 8 ? width : 8;
    if (writesDirectly(x, y, 2 * drawn, 18)) {
        writeGlyph(x, y, cell, drawn, colour);
        return 2 * width;
    }
    // The slow path clips each block row by row; plotGlyphPixel checks the second column and row
    // of a block.
    for (int32_t r = 0; r < 9; r++) {
        int64_t sy = y + 2 * r;
        if (sy >= Frame.height) break;
        if (sy < 0 || cell[r] == 0) continue;
        for (int32_t k = 0; k < width && k < 8; k++) {
            if (!(cell[r] & (0x80 >> k))) continue;
            int64_t sx = x + 2 * k;
            if (sx < 0 || sx >= Frame.width) continue;
            plotGlyphPixel(sx, sy, colour);
            plotGlyphPixel(sx + 1, sy, colour);
            plotGlyphPixel(sx, sy + 1, colour);
            plotGlyphPixel(sx + 1, sy + 1, colour);
        }
    }
    return 2 * width;
}

int64_t drawTextAt(int64_t x0, int64_t y, const char* text, int32_t colour) {
    if (!text) return x0;
    int64_t pen = x0;
    for (const unsigned char* p = reinterpret_cast<const unsigned char*>(text); *p; p++) {
        // Line feed and carriage return both start a new 19-pixel line at x0, and drawing ends
        // once that line starts below the frame.
        if (*p == 10 || *p == 13) {
            pen = x0;
            y += LineHeight;
            if (y >= Frame.height) break;
        } else if (*p == 9) {
            // Tab stops lie every 32 pixels from x0, rounded down even for a negative offset, and
            // a tab always moves on. For an offset of 40, stops is 1 and the pen goes to x0 + 64.
            // For -5, stops is -1 and the pen goes to x0.
            int64_t offset = pen - x0;
            int64_t stops =
                offset >= 0 ? offset / TabWidth : -((-offset + TabWidth - 1) / TabWidth);
            pen = x0 + (stops + 1) * TabWidth;
        } else if (pen < Frame.width) {
            pen += drawGlyphAt(pen, y, *p, colour);
        }
    }
    return pen;
}

} // namespace

int32_t measureBitmapText(const char* text) {
    if (!text) return 0;
    // Tabs and codes outside the range add no width. The result is the widest line in screen
    // pixels.
    int64_t widest = 0, line = 0;
    for (const unsigned char* p = reinterpret_cast<const unsigned char*>(text);; p++) {
        if (*p == 0 || *p == 10 || *p == 13) {
            if (line > widest) widest = line;
            if (*p == 0) break;
            line = 0;
        } else if (*p >= FirstCode && *p < LastCode) {
            line += glyphWidth(*p);
        }
    }
    return saturateToInt32(2 * widest);
}

int32_t drawBitmapGlyph(int32_t x, int32_t y, int32_t code, int32_t colour) {
    return static_cast<int32_t>(drawGlyphAt(x, y, code, colour));
}

int32_t drawBitmapText(int32_t x, int32_t y, const char* text, int32_t colour) {
    return saturateToInt32(drawTextAt(x, y, text, colour));
}

int32_t drawBitmapTextShadowed(int32_t x, int32_t y, const char* text, int32_t colour) {
    // The shadow is drawn first in colour 0, two pixels right and down, so that the text covers
    // it. The 64-bit sums cannot overflow at INT32_MAX.
    drawTextAt(static_cast<int64_t>(x) + 2, static_cast<int64_t>(y) + 2, text, 0);
    return drawBitmapText(x, y, text, colour);
}
