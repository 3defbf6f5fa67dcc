// All lettering: three configured outline fonts drawn with FreeType (TextFont for labels and
// captions, PlainFont for word-wrapped running text, BigFont for large words) and the built-in
// BitmapFont used wherever an outline font is not loaded. Text is NUL-terminated bytes; in
// PlainFont text the pair (3, n) sets the brightness level of what follows.
#pragma once

#include "base/settings.h"

#include <cstdint>
#include <string>

// Opens the configured fonts (once, at start-up), with the error boxes and bitmap fallbacks.
void initFonts();

// The built-in font: 114 cells for the codes 32..145, nine rows (bit 7 leftmost) and a width.
extern const unsigned char BitmapFont[114][10];

int32_t measureBitmapText(const char* text);
int32_t drawBitmapGlyph(int32_t x, int32_t y, int32_t code, int32_t colour);
int32_t drawBitmapText(int32_t x, int32_t y, const char* text, int32_t colour);
int32_t drawBitmapTextShadowed(int32_t x, int32_t y, const char* text, int32_t colour);

int32_t measureText(const char* text);      // TextFont width in pixels
int32_t measurePlainText(const char* text); // PlainFont width in pixels
// The text as it fits `width` pixels measured by `measure` (measureText or measurePlainText):
// whole when it fits, else its longest start (without trailing blanks) followed by "..." that
// fits, or only "..." when not even one letter does.
std::string fitText(const std::string& text, int32_t width, int32_t (*measure)(const char*));
// TextFont at baseline y; colour 0 = grey anti-aliased.
void drawText(int32_t x, int32_t y, const char* text, int32_t colour, int32_t edgeColour);
// BigFont at baseline y; returns the x after the last glyph.
int32_t drawBigText(int32_t x, int32_t y, const char* text, int32_t colour, int32_t edgeColour);
// Sets the BigFont character size in 1/64 pixel (the star map scales its region words).
void setBigFontCharSize(int32_t height64);

int32_t countPlainTextLines(int32_t width, const char* text);
// Word-wrapped PlainFont text in the column left..right, the first baseline at top + the size,
// drawn scroll pixels lower and only between bandTop and bandTop + bandHeight. Returns the last
// baseline (without the scroll), or, when a line break or a wrap finds the text past the band
// bottom (or a paragraph break past the frame's bottom), that baseline + scroll. Without
// PlainFont the bitmap font stands in and the result is top + the size.
int32_t drawPlainTextBox(int32_t left, int32_t top, int32_t bandTop, int32_t right,
                         int32_t bandHeight, int32_t scroll, const char* text, int32_t level);
