#include "gfx/framebuffer.h"

#include "base/viewstate.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>

FrameBuffer Frame = {nullptr, 0, 0, 0, 0, 0, 0, 0, plotInFrame};
PaletteColour Palette[256];
uint8_t LuminanceTable[256];

const uint8_t BasePaletteTable[128][3] = {
    {0, 0, 0},
    {4, 4, 4},
    {8, 8, 8},
    {12, 12, 12},
    {16, 16, 16},
    {20, 20, 20},
    {24, 24, 24},
    {28, 28, 28},
    {32, 32, 32},
    {36, 36, 36},
    {40, 40, 40},
    {44, 44, 44},
    {48, 48, 48},
    {52, 52, 52},
    {56, 56, 56},
    {60, 60, 60},
    // 16-23
    {60, 0, 0},
    {0, 60, 0},
    {60, 60, 0},
    {4, 8, 4},
    {10, 2, 6},
    {18, 4, 6},
    {10, 10, 8},
    {26, 2, 2},
    // 24-31
    {10, 10, 16},
    {18, 10, 10},
    {34, 2, 2},
    {4, 8, 28},
    {12, 18, 16},
    {42, 2, 2},
    {26, 10, 12},
    {34, 10, 10},
    // 32-39
    {50, 2, 2},
    {14, 26, 16},
    {12, 32, 12},
    {6, 10, 42},
    {20, 18, 20},
    {42, 10, 8},
    {8, 44, 8},
    {12, 38, 12},
    // 40-47
    {26, 18, 20},
    {8, 48, 8},
    {58, 4, 4},
    {20, 26, 20},
    {34, 18, 14},
    {14, 44, 10},
    {50, 10, 8},
    {18, 32, 20},
    // 48-55
    {18, 38, 14},
    {24, 32, 16},
    {42, 18, 14},
    {24, 38, 12},
    {26, 26, 22},
    {34, 20, 22},
    {34, 26, 16},
    {58, 10, 8},
    // 56-63
    {30, 32, 14},
    {52, 18, 6},
    {24, 32, 22},
    {42, 26, 12},
    {50, 26, 4},
    {30, 38, 14},
    {18, 22, 42},
    {20, 38, 24},
    // 64-71
    {42, 20, 20},
    {16, 50, 16},
    {36, 34, 14},
    {12, 18, 54},
    {60, 18, 8},
    {50, 18, 18},
    {34, 26, 26},
    {24, 38, 24},
    // 72-79
    {30, 32, 24},
    {22, 46, 20},
    {42, 34, 14},
    {26, 26, 38},
    {52, 32, 8},
    {22, 34, 36},
    {60, 26, 6},
    {16, 20, 56},
    // 80-87
    {42, 26, 24},
    {30, 38, 26},
    {36, 34, 24},
    {58, 18, 18},
    {20, 52, 22},
    {48, 32, 16},
    {50, 26, 22},
    {50, 42, 6},
    // 88-95
    {60, 34, 4},
    {30, 46, 24},
    {42, 34, 24},
    {30, 32, 38},
    {18, 26, 58},
    {30, 63, 31},
    {63, 48, 24},
    {32, 24, 12},
    // 96-103
    {48, 63, 63},
    {24, 32, 32},
    {63, 48, 24},
    {32, 24, 12},
    {48, 48, 63},
    {24, 24, 32},
    {63, 63, 48},
    {32, 32, 24},
    // 104-111
    {63, 24, 24},
    {32, 12, 12},
    {63, 63, 63},
    {32, 32, 32},
    {48, 48, 63},
    {24, 24, 32},
    {63, 63, 63},
    {32, 32, 32},
    // 112-119
    {63, 63, 0},
    {32, 32, 0},
    {63, 24, 0},
    {32, 12, 0},
    {63, 0, 0},
    {32, 0, 0},
    {42, 0, 0},
    {21, 0, 0},
    // 120-127
    {42, 0, 0},
    {21, 0, 0},
    {63, 63, 63},
    {2, 26, 2},
    {42, 2, 42},
    {14, 22, 14},
    {2, 58, 2},
    {2, 2, 14},
};

const uint8_t OverviewShadeTable[32][3] = {
    {0, 0, 0},       {4, 4, 4},       {8, 8, 8},       {16, 16, 16},    {24, 24, 20},
    {32, 32, 28},    {36, 36, 32},    {44, 44, 40},    {52, 52, 48},    {60, 60, 52},
    {68, 68, 60},    {72, 72, 64},    {80, 80, 72},    {88, 88, 76},    {96, 96, 84},
    {100, 100, 92},  {108, 108, 96},  {116, 116, 104}, {124, 124, 108}, {128, 128, 116},
    {136, 136, 120}, {144, 144, 128}, {152, 152, 136}, {156, 156, 140}, {164, 164, 148},
    {172, 172, 152}, {180, 180, 160}, {188, 188, 168}, {192, 192, 172}, {200, 200, 180},
    {208, 208, 184}, {216, 216, 192},
};

void plotInFrame(int32_t x, int32_t y, int32_t colour) {
    if (x >= 0 && x < Frame.width && y >= 0 && y < Frame.height)
        Frame.pixels[y * Frame.pitch + x] = static_cast<uint8_t>(colour);
}

// The clip rectangle is set by whoever draws a framed picture; the frame test behind it keeps a
// rectangle that reaches past the frame from writing outside the store.
void plotClipped(int32_t x, int32_t y, int32_t colour) {
    if (x >= Frame.clipLeft && x < Frame.clipRight && y >= Frame.clipTop && y < Frame.clipBottom &&
        x >= 0 && x < Frame.width && y >= 0 && y < Frame.height)
        Frame.pixels[y * Frame.pitch + x] = static_cast<uint8_t>(colour);
}

void resetClip() {
    Frame.clipLeft = 0;
    Frame.clipRight = Frame.width;
    Frame.clipTop = 0;
    Frame.clipBottom = Frame.height;
    Frame.plot = plotInFrame;
}

static void setColour(int entry, int red, int green, int blue) {
    if (entry < 0 || entry > 255) return;
    Palette[entry].red = static_cast<uint8_t>(red);
    Palette[entry].green = static_cast<uint8_t>(green);
    Palette[entry].blue = static_cast<uint8_t>(blue);
    Palette[entry].unused = 0;
}

void buildPalette() {
    for (int i = 0; i < 128; i++) {
        const uint8_t* c = BasePaletteTable[i];
        setColour(i, c[0] * 4, c[1] * 4, c[2] * 4);
        setColour(128 + i, (c[0] * 4) >> 1, (c[1] * 4) >> 1, (c[2] * 4) >> 1);
    }
    // The features' colours, which no drawing of the first screens uses: 208 the jump route's
    // line, a light sky blue, bright on the dark map and unlike the trade colour and the stars;
    // 209 the trade advisor's rings, an amber that reads on the dark map.
    setColour(RouteColour, 0x30, 0xC0, 0xFF);
    setColour(AdvisorColour, 252, 180, 40);
}

void completePalette() {
    for (int i = 0; i < 32; i++)
        setColour(144 + i, OverviewShadeTable[i][0], OverviewShadeTable[i][1],
                  OverviewShadeTable[i][2]);
    int r = Palette[127].red, g = Palette[127].green, b = Palette[127].blue;
    for (int i = 0; i < 32; i++)
        setColour(176 + i, r + (255 - r) * i / 31, g + (255 - g) * i / 31, b + (255 - b) * i / 31);
    for (int i = 0; i < 256; i++)
        LuminanceTable[i] = static_cast<uint8_t>(
            (39 * Palette[i].red + 50 * Palette[i].green + 11 * Palette[i].blue) / 300);
}

// Reads three numbers as the C library's unsigned base-16 conversion does, each starting where
// the previous one stopped; a position where no number can be read yields 0.
static void readHexTriple(const char* text, int out[3]) {
    const char* p = text ? text : "";
    for (int k = 0; k < 3; k++) {
        char* end = nullptr;
        unsigned long v = std::strtoul(p, &end, 16);
        out[k] = static_cast<int>(v & 0xFF);
        p = end;
    }
}

void setPaletteColour(int entry, const char* text) {
    int c[3];
    readHexTriple(text, c);
    setColour(entry, c[0], c[1], c[2]);
}

void setStarColourPair(int base, const char* text) {
    int c[3];
    readHexTriple(text, c);
    setColour(base + 1, c[0], c[1], c[2]);
    setColour(base, (c[0] + (c[0] >> 1)) >> 1, (c[1] + (c[1] >> 1)) >> 1,
              (c[2] + (c[2] >> 1)) >> 1);
}

// Bytes from one row to the next: the width rounded up to a multiple of 4.
static int32_t pitchFor(int32_t width) {
    return ((width * 8 + 31) >> 3) & ~3;
}

// The largest store made: every pixel offset y * pitch + x, and the pitch itself, must fit in
// 32 bits. Larger client areas are refused like a failed allocation.
static bool storeFits(int32_t width, int32_t height) {
    return width <= 65536 && height <= 65536 &&
           static_cast<int64_t>(pitchFor(width)) * height <= INT32_MAX;
}

int32_t resizeFrameBuffer(int32_t width, int32_t height) {
    // A client area never has a negative size; treat one as empty.
    if (width < 0) width = 0;
    if (height < 0) height = 0;
    if (width == Frame.width && height == Frame.height &&
        (Frame.pixels || width < 1 || height < 1)) {
        platformRequestRepaint();
        return 1;
    }
    std::free(Frame.pixels);
    Frame.pixels = nullptr;
    Frame.width = Frame.height = Frame.pitch = 0;
    if (width >= 1 && height >= 1) {
        if (storeFits(width, height))
            Frame.pixels = static_cast<uint8_t*>(
                std::calloc(static_cast<size_t>(pitchFor(width)), static_cast<size_t>(height)));
        if (!Frame.pixels) {
            // No store: an empty frame, so that every drawing operation does nothing.
            resetClip();
            return 0;
        }
    }
    Frame.width = width;
    Frame.height = height;
    Frame.pitch = width <= 65536 ? pitchFor(width) : 0;
    View.settleCount = 12;
    resetClip();
    platformRequestRepaint();
    return 1;
}

bool frameReady() {
    return Frame.pixels != nullptr && Frame.width > 0 && Frame.height > 0;
}

void presentFrame() {
    if (!frameReady()) return;
    platformPresent(Frame.pixels, Frame.width, Frame.height, Frame.pitch, Palette);
}
