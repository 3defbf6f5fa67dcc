// Inside the text module: the FreeType faces, the glyph caches of TextFont and PlainFont, and the
// small helpers every drawing operation shares. Nothing outside text/ includes this.
#pragma once

#include <ft2build.h>
#include FT_FREETYPE_H

#include <cstdint>

// The one FreeType library and a face per outline font; null while the font is not loaded.
extern FT_Library FontLibrary;
extern FT_Face TextFace;
extern FT_Face PlainFace;
extern FT_Face BigFace;

inline bool fontLoaded(const char* fileName) {
    return fileName[0] != 0;
}

// One character of a cached font, loaded on first use and kept for the whole run.
struct GlyphCacheEntry {
    int64_t advance; // 1/64 pixel
    int32_t width;   // bitmap width in pixels; 0 = nothing to draw
    int32_t rows;
    int32_t left;    // from the pen to the bitmap's left column
    int32_t top;     // from the baseline up to the bitmap's top row
    uint8_t* bitmap; // rows x width coverage values, or null
};

enum CachedFont { CachedTextFont, CachedPlainFont };

// The entry of a byte in a cached font, made on first use. A new entry starts with a quarter of
// the font size as its advance and no bitmap, and keeps that when the font is not loaded or has
// no glyph for the byte. *renderFailed is set when loading or rendering the glyph failed just
// now (the entry then keeps its quarter-size advance). Null only when no memory was left.
GlyphCacheEntry* cachedGlyph(CachedFont font, unsigned char code, bool* renderFailed);

// A glyph rendered into a face's slot, as 8-bit coverage (0..255) rows.
struct RenderedGlyph {
    int64_t advance; // 1/64 pixel
    int32_t width, rows, left, top;
    const uint8_t* topRow; // first byte of the top row
    int64_t pitch;         // bytes from one row to the next
};
// Looks up, loads (light hinting) and renders the glyph of a byte. False when the face has no
// glyph for it or FreeType failed. The result stays valid until the next call.
bool renderGlyph(FT_Face face, unsigned char code, RenderedGlyph* out);
