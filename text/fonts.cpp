// Opening the configured outline fonts, and the glyph caches of TextFont and PlainFont.
#include "text/fonts.h"

#include "base/errorbox.h"
#include "base/settings.h"
#include "gfx/framebuffer.h"
#include "text/text.h"

#include FT_BITMAP_H

#include <cstdio>
#include <cstdlib>
#include <cstring>

FT_Library FontLibrary;
FT_Face TextFace;
FT_Face PlainFace;
FT_Face BigFace;

namespace {

GlyphCacheEntry* GlyphCaches[2][256];

// Glyphs that FreeType renders in another pixel format (bitmap fonts give one bit per pixel)
// are converted here to one coverage byte per pixel.
FT_Bitmap ConvertedBitmap;

// Frees the caches, the faces and the library, so that initFonts can start afresh.
void releaseFonts() {
    for (auto& cache : GlyphCaches) {
        for (GlyphCacheEntry*& entry : cache) {
            if (entry) std::free(entry->bitmap);
            std::free(entry);
            entry = nullptr;
        }
    }
    if (FontLibrary) {
        FT_Bitmap_Done(FontLibrary, &ConvertedBitmap);
        FT_Done_FreeType(FontLibrary); // closes the faces too
    }
    FT_Bitmap_Init(&ConvertedBitmap);
    FontLibrary = nullptr;
    TextFace = PlainFace = BigFace = nullptr;
}

void fontFailed(FontSetting& font, int32_t failureSize) {
    font.fileName[0] = 0;
    font.size = failureSize;
}

enum FaceResult { FaceOpened, FaceFormatUnknown, FaceNotFound };

// Opens face 0 of the configured file (a relative name from the configuration's folder), or,
// when it cannot be opened for another reason than its format and the name is a bare file name,
// the file of that name in the system's font folders. Only the configured file's own format is
// reported as such: when the retry fails too, for whatever reason, the font counts as not found.
FaceResult openFace(const char* name, FT_Face* face) {
    char configured[1024], path[1024];
    platformPathFrom(ConfigurationFolder, name, configured, sizeof configured);
    platformNativePath(configured, path, sizeof path);
    FT_Error error = FT_New_Face(FontLibrary, path, 0, face);
    if (error == 0) return FaceOpened;
    if (error == FT_Err_Unknown_File_Format) return FaceFormatUnknown;
    char found[1024];
    if (std::strchr(name, '\\') || !platformFindFontFile(name, found, sizeof found))
        return FaceNotFound;
    return FT_New_Face(FontLibrary, found, 0, face) == 0 ? FaceOpened : FaceNotFound;
}

// heightUnit turns the stored size into 1/64 pixel: 64 for whole pixels, 1 for PlainFont.
void openFont(FontSetting& font, const char* label, int64_t heightUnit, int32_t failureSize,
              FT_Face* face) {
    *face = nullptr;
    if (!fontLoaded(font.fileName)) return;
    char message[512];
    FaceResult result = openFace(font.fileName, face);
    if (result != FaceOpened) {
        *face = nullptr;
        if (result == FaceFormatUnknown)
            std::snprintf(message, sizeof message,
                          "Font format for %s '%s' is not supported\n\nUsing default font", label,
                          font.fileName);
        else
            std::snprintf(message, sizeof message, "Unable to find %s '%s'\n\nUsing default font",
                          label, font.fileName);
        showErrorBox(message);
        fontFailed(font, failureSize);
        return;
    }
    // Type 1 fonts carry their own Adobe encoding; other faces keep their default map.
    FT_Select_Charmap(*face, FT_ENCODING_ADOBE_STANDARD);
    if (FT_Set_Char_Size(*face, 0, static_cast<FT_F26Dot6>(font.size) * heightUnit, 72, 72)) {
        FT_Done_Face(*face);
        *face = nullptr;
        fontFailed(font, failureSize);
    }
}

} // namespace

void initFonts() {
    releaseFonts();
    if (!fontLoaded(TextFont.fileName) && !fontLoaded(PlainFont.fileName) &&
        !fontLoaded(BigFont.fileName))
        return;
    if (FT_Init_FreeType(&FontLibrary)) {
        FontLibrary = nullptr;
        showErrorBox("Error initialising FreeType!\n\nUsing default font");
        fontFailed(TextFont, 8);
        fontFailed(PlainFont, 512);
        fontFailed(BigFont, 8);
        return;
    }
    openFont(TextFont, "TextFont", 64, 8, &TextFace);
    openFont(PlainFont, "PlainFont", 1, 512, &PlainFace);
    openFont(BigFont, "BigFont", 64, 8, &BigFace);
}

void setBigFontCharSize(int32_t height64) {
    if (fontLoaded(BigFont.fileName) && BigFace) FT_Set_Char_Size(BigFace, 0, height64, 72, 72);
}

// ---- Rendering -------------------------------------------------------------------------------

bool renderGlyph(FT_Face face, unsigned char code, RenderedGlyph* out) {
    if (!face) return false;
    FT_UInt index = FT_Get_Char_Index(face, code);
    if (index == 0) return false;
    if (FT_Load_Glyph(face, index, FT_LOAD_TARGET_LIGHT)) return false;
    FT_GlyphSlot slot = face->glyph;
    if (FT_Render_Glyph(slot, FT_RENDER_MODE_LIGHT)) return false;
    const FT_Bitmap* bitmap = &slot->bitmap;
    int scale = 1;
    if (bitmap->pixel_mode != FT_PIXEL_MODE_GRAY || bitmap->num_grays != 256) {
        if (FT_Bitmap_Convert(FontLibrary, bitmap, &ConvertedBitmap, 1)) return false;
        bitmap = &ConvertedBitmap;
        int grays = bitmap->num_grays > 1 ? bitmap->num_grays : 2;
        scale = 255 / (grays - 1);
    }
    out->advance = slot->advance.x;
    out->width = static_cast<int32_t>(bitmap->width);
    out->rows = static_cast<int32_t>(bitmap->rows);
    out->left = slot->bitmap_left;
    out->top = slot->bitmap_top;
    out->pitch = bitmap->pitch;
    // A negative pitch means the rows are stored bottom up.
    uint8_t* topRow = bitmap->buffer;
    if (topRow && bitmap->pitch < 0 && bitmap->rows > 0)
        topRow -= static_cast<int64_t>(bitmap->pitch) * (bitmap->rows - 1);
    if (scale != 1 && topRow) {
        for (int32_t r = 0; r < out->rows; r++) {
            uint8_t* row = topRow + r * out->pitch;
            for (int32_t c = 0; c < out->width; c++) row[c] = static_cast<uint8_t>(row[c] * scale);
        }
    }
    out->topRow = topRow;
    if (!out->topRow) out->width = out->rows = 0;
    return true;
}

// ---- The caches ------------------------------------------------------------------------------

GlyphCacheEntry* cachedGlyph(CachedFont font, unsigned char code, bool* renderFailed) {
    *renderFailed = false;
    GlyphCacheEntry*& slot = GlyphCaches[font][code];
    if (slot) return slot;
    GlyphCacheEntry* entry = static_cast<GlyphCacheEntry*>(std::calloc(1, sizeof *entry));
    if (!entry) return nullptr;
    const FontSetting& setting = font == CachedTextFont ? TextFont : PlainFont;
    FT_Face face = font == CachedTextFont ? TextFace : PlainFace;
    entry->advance = font == CachedTextFont ? static_cast<int64_t>(setting.size) * 16
                                            : static_cast<int64_t>(setting.size >> 2);
    slot = entry;
    if (!fontLoaded(setting.fileName) || !face || FT_Get_Char_Index(face, code) == 0) return entry;
    RenderedGlyph glyph;
    if (!renderGlyph(face, code, &glyph)) {
        *renderFailed = true;
        return entry;
    }
    entry->advance = glyph.advance;
    entry->width = glyph.width;
    entry->rows = glyph.rows;
    entry->left = glyph.left;
    entry->top = glyph.top;
    if (entry->width > 0 && entry->rows > 0) {
        entry->bitmap = static_cast<uint8_t*>(
            std::malloc(static_cast<size_t>(entry->rows) * static_cast<size_t>(entry->width)));
        if (entry->bitmap) {
            for (int32_t r = 0; r < entry->rows; r++)
                std::memcpy(entry->bitmap + static_cast<size_t>(r) * entry->width,
                            glyph.topRow + r * glyph.pitch, static_cast<size_t>(entry->width));
        }
    }
    return entry;
}
