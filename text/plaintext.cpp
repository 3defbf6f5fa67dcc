// Running text in PlainFont: word-wrapped into a column, brightening the 176..207 page ramp.
// Line breaks (13 or 10, two in a row for a paragraph), tabs and level escapes (3, n) shape it.
#include "gfx/framebuffer.h"
#include "gfx/pixelmath.h"
#include "text/fonts.h"
#include "text/text.h"

namespace {

constexpr uint8_t RampStart = 176;

bool isLineBreak(unsigned char c) {
    return c == 13 || c == 10;
}

bool isLevelEscape(const unsigned char* p) {
    return p[0] == 3 && p[1] != 0;
}

// The advance of a character; a character whose entry could not be made takes no room.
int64_t plainAdvance(unsigned char code) {
    bool failed;
    const GlyphCacheEntry* glyph = cachedGlyph(CachedPlainFont, code, &failed);
    return glyph ? glyph->advance : 0;
}

// Tab stops lie 7, 12, 17, ... sizes from the start of the line: the next multiple of five
// sizes strictly beyond the pen, plus two sizes.
int64_t nextTabStop(int64_t pen) {
    int64_t size = PlainFont.size;
    int64_t step = 5 * size;
    if (step <= 0) return pen;
    int64_t stops = pen >= 0 ? pen / step : -((-pen + step - 1) / step);
    return (stops + 1) * step + 2 * size;
}

// Draws count characters from x (the baseline at y) between the band's top and bottom. The
// coverage, weighted by the level, is OR-ed into the pixel's position on the page ramp.
void drawPlainRun(int64_t x, int64_t y, int64_t bandTop, int64_t bandBottom, int64_t count,
                  const unsigned char* characters, int32_t level) {
    DrawArea area = clipDrawArea();
    int64_t top = bandTop > area.top ? bandTop : area.top;
    int64_t bottom = bandBottom < area.bottom ? bandBottom : area.bottom;
    int64_t pen = x * 64;
    for (int64_t i = 0; i < count; i++) {
        bool failed;
        const GlyphCacheEntry* glyph = cachedGlyph(CachedPlainFont, characters[i], &failed);
        if (!glyph) continue;
        if (glyph->bitmap) {
            int64_t left = (pen >> 6) + glyph->left;
            for (int32_t r = 0; r < glyph->rows; r++) {
                int64_t sy = y - glyph->top + r;
                if (sy >= bottom) break;
                if (sy < top) continue;
                const uint8_t* coverage = glyph->bitmap + static_cast<size_t>(r) * glyph->width;
                uint8_t* row = Frame.pixels + sy * Frame.pitch;
                for (int32_t c = 0; c < glyph->width; c++) {
                    int64_t sx = left + c;
                    if (sx < area.left) continue;
                    if (sx >= area.right) break;
                    int64_t k = (static_cast<int64_t>(coverage[c]) * level) >> 8;
                    int64_t ramp = (row[sx] - RampStart) & 31;
                    row[sx] = static_cast<uint8_t>(RampStart + (ramp | k));
                }
            }
        }
        pen += glyph->advance;
    }
}

} // namespace

int32_t countPlainTextLines(int32_t width, const char* text) {
    if (!text) return 1;
    const unsigned char* s = reinterpret_cast<const unsigned char*>(text);
    const int64_t limit = static_cast<int64_t>(width) * 64;
    int64_t lines = 0, pen = 0, lineStart = 0;
    for (int64_t i = 0; s[i];) {
        unsigned char c = s[i];
        if (isLineBreak(c)) {
            lines++;
            pen = 0;
            i++;
            if (isLineBreak(s[i])) {
                lines++;
                i++;
            }
            lineStart = i;
            continue;
        }
        if (c == 9) {
            pen = nextTabStop(pen);
            lineStart = ++i;
            continue;
        }
        if (pen + plainAdvance(c) > limit) {
            // Break at the last space or tab of the line, else before this character.
            int64_t at = i;
            while (at > lineStart && s[at] != ' ' && s[at] != 9) at--;
            if (at == lineStart) at = i;
            while (s[at] == ' ') at++;
            lineStart = i = at;
            lines++;
            pen = 0;
            // Spaces that ran to the end of the text: the new line is empty and the text ends.
            if (!s[i]) break;
        }
        pen += plainAdvance(s[i]);
        i++;
    }
    return saturateToInt32(lines + 1);
}

int32_t drawPlainTextBox(int32_t left, int32_t top, int32_t bandTop, int32_t right,
                         int32_t bandHeight, int32_t scroll, const char* text, int32_t level) {
    const int64_t size = PlainFont.size;
    const int64_t lineHeight = size >> 6;
    if (!fontLoaded(PlainFont.fileName)) {
        // The bitmap font is drawn light, as drawText draws colour 0, so that it reads on the
        // dark page.
        drawBitmapTextShadowed(left, saturateToInt32(top + lineHeight - 16), text, 15);
        return saturateToInt32(top + lineHeight);
    }
    if (!text) return saturateToInt32(top + lineHeight);
    const unsigned char* s = reinterpret_cast<const unsigned char*>(text);
    const int64_t bandBottom = static_cast<int64_t>(bandTop) + bandHeight;
    const int64_t limit = (static_cast<int64_t>(right) - left) * 64;
    // A line always moves down, so that a word too wide for the column cannot loop for ever.
    const int64_t lineStep = lineHeight + 2 > 0 ? lineHeight + 2 : 1;
    int64_t baseline = top + lineHeight, pen = 0, runStart = 0, runX = left;
    int64_t wrappedRun = -1; // the run start of the last wrap
    auto flush = [&](int64_t end) {
        if (baseline + scroll >= 0 && end > runStart)
            drawPlainRun(runX, baseline + scroll, bandTop, bandBottom, end - runStart, s + runStart,
                         level);
    };
    int64_t i = 0;
    while (s[i]) {
        unsigned char c = s[i];
        if (isLevelEscape(s + i)) {
            flush(i);
            level = s[i + 1];
            i += 2;
            runStart = i;
            runX = left + ((pen + 32) >> 6);
        } else if (isLineBreak(c)) {
            flush(i);
            runStart = ++i;
            if (baseline + scroll > bandBottom) return saturateToInt32(baseline + scroll);
            baseline += lineStep;
            pen = 0;
            runX = left;
            if (isLineBreak(s[i])) {
                if (baseline + scroll > Frame.height) return saturateToInt32(baseline + scroll);
                baseline += size >> 7;
                runStart = ++i;
            }
        } else if (c == ' ' || c == 9) {
            flush(i);
            pen = c == ' ' ? pen + plainAdvance(c) : nextTabStop(pen);
            runStart = ++i;
            runX = left + (pen >> 6);
        } else {
            if (pen + plainAdvance(c) > limit) {
                // The run so far goes down to the next line with this character.
                if (wrappedRun == runStart) {
                    // The run is too wide even for a line of its own: it would move down line
                    // after line until it passes the band bottom, so go there at once.
                    if (baseline + scroll <= bandBottom)
                        baseline += ((bandBottom - scroll - baseline) / lineStep + 1) * lineStep;
                    return saturateToInt32(baseline + scroll);
                }
                wrappedRun = i = runStart;
                if (baseline + scroll > bandBottom) return saturateToInt32(baseline + scroll);
                baseline += lineStep;
                pen = 0;
                runX = left;
            }
            pen += plainAdvance(s[i]);
            i++;
        }
    }
    flush(i);
    return saturateToInt32(baseline);
}
