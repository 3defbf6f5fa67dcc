// The frame buffer of palette indices that every screen draws into, and the fixed palette.
#pragma once

#include "platform/i_platform.h"

#include <cstdint>

typedef void (*PlotRoutine)(int32_t x, int32_t y, int32_t colour);

struct FrameBuffer {
    uint8_t* pixels; // pixel (x, y) is pixels[y * pitch + x]; row 0 is the top row
    int32_t width, height;
    int32_t pitch;                                    // width rounded up to a multiple of 4
    int32_t clipLeft, clipRight, clipTop, clipBottom; // right and bottom exclusive
    PlotRoutine plot;
};

extern FrameBuffer Frame;

// The two routines that Frame.plot may hold.
void plotInFrame(int32_t x, int32_t y, int32_t colour);
void plotClipped(int32_t x, int32_t y, int32_t colour);

// Restores the state between frames: clip rectangle = whole frame, plot = plotInFrame.
void resetClip();

extern PaletteColour Palette[256];
// Brightness 0..85 of every palette entry: (39 R + 50 G + 11 B) / 300.
extern uint8_t LuminanceTable[256];

// The default colours before configuration: 128 triples of 6-bit values (red, green, blue).
extern const uint8_t BasePaletteTable[128][3];
// The galaxy overview's density shades, entries 144..175, as 8-bit triples.
extern const uint8_t OverviewShadeTable[32][3];

// The features' own colours, which no drawing of the first screens uses: the jump route's line
// and hop marks (configuration key RouteColor), the trade advisor's rings (AdvisorColor).
constexpr int RouteColour = 208;
constexpr int AdvisorColour = 209;

// Part one, before the configuration: entries 0..127 from the base table, 128..255 half-bright,
// but for the features' own colours.
void buildPalette();
// Part two, after the configuration: overview shades, the ramp 176..207 from entry 127 up to
// white, and the luminance table.
void completePalette();

// Configuration overrides: three hexadecimal numbers read from the text.
void setPaletteColour(int entry, const char* text);
// A star-type pair: the colour goes to base + 1, three quarters of it to base.
void setStarColourPair(int base, const char* text);

// Follows a new client size: re-creates the store when the size really changed, sets the clip
// to the whole frame and the overview's settle count to 12. Returns 1 when handled, 0 when no
// store could be made. A frame of zero width or height has no store; nothing is drawn into it.
int32_t resizeFrameBuffer(int32_t width, int32_t height);

// True when there is a store to draw into.
bool frameReady();

// Copies the frame to the window.
void presentFrame();
