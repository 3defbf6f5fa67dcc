// Single-line outline text: TextFont labels and captions, BigFont titles, and the widths of
// TextFont and PlainFont text. Each falls back to the bitmap font when its font is not loaded.
#include "text/text.h"
#include "gfx/framebuffer.h"
#include "gfx/pixelmath.h"
#include "text/fonts.h"

#include <cstdlib>

namespace {

// Sums the advances of the characters, skipping level escapes. A glyph that failed to render
// just now adds nothing this once.
int64_t sumAdvances(CachedFont font, const char* text) {
    int64_t sum = 0;
    for (const unsigned char* p = reinterpret_cast<const unsigned char*>(text); *p; p++) {
        if (*p == 3 && p[1] != 0) {
            p++;
            continue;
        }
        bool failed;
        const GlyphCacheEntry* glyph = cachedGlyph(font, *p, &failed);
        if (glyph && !failed) sum += glyph->advance;
    }
    return sum;
}

// Writes a cached glyph with its top-left pixel at (x, y) inside the clip rectangle: strong
// coverage in the colour, the fringe in the edge colour; colour 0 writes grey-ramp shades.
void blitTextGlyph(const GlyphCacheEntry& glyph, int64_t x, int64_t y, int32_t colour,
                   int32_t edgeColour) {
    DrawArea area = clipDrawArea();
    for (int32_t r = 0; r < glyph.rows; r++) {
        int64_t sy = y + r;
        if (sy < area.top) continue;
        if (sy >= area.bottom) break;
        const uint8_t* coverage = glyph.bitmap + static_cast<size_t>(r) * glyph.width;
        uint8_t* row = Frame.pixels + sy * Frame.pitch;
        for (int32_t c = 0; c < glyph.width; c++) {
            int64_t sx = x + c;
            if (sx < area.left) continue;
            if (sx >= area.right) break;
            uint8_t v = coverage[c];
            if (colour == 0) {
                if (v >= 32) row[sx] = static_cast<uint8_t>(v >> 4);
            } else if (v >= 128) {
                row[sx] = static_cast<uint8_t>(colour);
            } else if (v >= 64) {
                row[sx] = static_cast<uint8_t>(edgeColour);
            }
        }
    }
}

// BigFont glyphs are anti-aliased over what lies beneath: the background's brightness is saved
// first so that colour 0 can combine it with the coverage.
struct Scratch {
    uint8_t* bytes;
    size_t size;
};

bool growScratch(Scratch& scratch, size_t needed) {
    if (needed <= scratch.size) return true;
    std::free(scratch.bytes);
    scratch.bytes = static_cast<uint8_t*>(std::malloc(needed));
    scratch.size = scratch.bytes ? needed : 0;
    return scratch.bytes != nullptr;
}

// Writes a freshly rendered BigFont glyph with its top-left pixel at (x, y), clipped to the
// frame. False when no scratch memory was left.
bool blitBigGlyph(const RenderedGlyph& glyph, int64_t x, int64_t y, int32_t colour,
                  int32_t edgeColour, Scratch& scratch) {
    DrawArea area = drawAreaInFrame(0, 0, Frame.width, Frame.height);
    int64_t left = x > area.left ? x : area.left;
    int64_t right = x + glyph.width < area.right ? x + glyph.width : area.right;
    int64_t top = y > area.top ? y : area.top;
    int64_t bottom = y + glyph.rows < area.bottom ? y + glyph.rows : area.bottom;
    if (left >= right || top >= bottom) return true;
    size_t boxWidth = static_cast<size_t>(right - left);
    if (!growScratch(scratch, boxWidth * static_cast<size_t>(bottom - top))) return false;
    for (int64_t sy = top; sy < bottom; sy++) {
        const uint8_t* row = Frame.pixels + sy * Frame.pitch;
        uint8_t* saved = scratch.bytes + static_cast<size_t>(sy - top) * boxWidth;
        for (int64_t sx = left; sx < right; sx++) saved[sx - left] = LuminanceTable[row[sx]];
    }
    for (int64_t sy = top; sy < bottom; sy++) {
        const uint8_t* coverage = glyph.topRow + (sy - y) * glyph.pitch;
        const uint8_t* saved = scratch.bytes + static_cast<size_t>(sy - top) * boxWidth;
        uint8_t* row = Frame.pixels + sy * Frame.pitch;
        for (int64_t sx = left; sx < right; sx++) {
            uint8_t v = coverage[sx - x];
            if (colour == 0) {
                uint8_t shade = static_cast<uint8_t>(saved[sx - left] | v);
                if (shade >= 16) row[sx] = static_cast<uint8_t>(shade >> 4);
            } else if (v >= 16) {
                row[sx] = static_cast<uint8_t>(v >= 128 ? colour : edgeColour);
            }
        }
    }
    return true;
}

// The bitmap font stands in for an outline font with its top 16 pixels above the baseline.
constexpr int32_t BitmapAscent = 16;

} // namespace

int32_t measureText(const char* text) {
    if (!fontLoaded(TextFont.fileName)) return measureBitmapText(text);
    if (!text) return 0;
    return saturateToInt32((sumAdvances(CachedTextFont, text) + 32) >> 6);
}

std::string fitText(const std::string& text, int32_t width, int32_t (*measure)(const char*)) {
    if (measure(text.c_str()) <= width) return text;
    // Shortened a letter at a time: the texts are short, and the widths of kerned text need not
    // shrink evenly.
    std::string kept = text;
    while (!kept.empty()) {
        kept.pop_back();
        while (!kept.empty() && kept.back() == ' ') kept.pop_back();
        std::string cut = kept + "...";
        if (measure(cut.c_str()) <= width) return cut;
    }
    return "...";
}

int32_t measurePlainText(const char* text) {
    if (!fontLoaded(PlainFont.fileName)) return measureBitmapText(text);
    if (!text) return 0;
    return saturateToInt32((sumAdvances(CachedPlainFont, text) + 63) >> 6);
}

void drawText(int32_t x, int32_t y, const char* text, int32_t colour, int32_t edgeColour) {
    if (!fontLoaded(TextFont.fileName)) {
        drawBitmapTextShadowed(x, saturateToInt32(static_cast<int64_t>(y) - BitmapAscent), text,
                               colour == 0 ? 15 : colour);
        return;
    }
    if (!text) return;
    int64_t pen = static_cast<int64_t>(x) * 64;
    int64_t baseline = y;
    for (const unsigned char* p = reinterpret_cast<const unsigned char*>(text); *p; p++) {
        if (*p == 13) {
            baseline += TextFont.size;
            pen = static_cast<int64_t>(x) * 64;
            continue;
        }
        bool failed;
        const GlyphCacheEntry* glyph = cachedGlyph(CachedTextFont, *p, &failed);
        if (!glyph || failed) continue;
        if (glyph->bitmap)
            blitTextGlyph(*glyph, (pen >> 6) + glyph->left, baseline - glyph->top, colour,
                          edgeColour);
        pen += glyph->advance;
    }
}

int32_t drawBigText(int32_t x, int32_t y, const char* text, int32_t colour, int32_t edgeColour) {
    if (!fontLoaded(BigFont.fileName) || !BigFace)
        return drawBitmapTextShadowed(x, saturateToInt32(static_cast<int64_t>(y) - BitmapAscent),
                                      text, 15);
    int64_t pen = static_cast<int64_t>(x) * 64;
    int64_t lastColumn = x;
    Scratch scratch = {nullptr, 0};
    for (const unsigned char* p = reinterpret_cast<const unsigned char*>(text);
         p && *p && lastColumn < Frame.width; p++) {
        RenderedGlyph glyph;
        if (!renderGlyph(BigFace, *p, &glyph)) continue;
        if (glyph.width > 0 && glyph.rows > 0) {
            int64_t left = (pen >> 6) + glyph.left;
            if (!blitBigGlyph(glyph, left, y - static_cast<int64_t>(glyph.top), colour, edgeColour,
                              scratch))
                continue;
            lastColumn = left;
        }
        pen += glyph.advance;
    }
    std::free(scratch.bytes);
    return saturateToInt32((pen + 31) >> 6);
}
