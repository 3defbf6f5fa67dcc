/*
 * Builds and reads a test frame through the shared Frame global. useFrame sizes it through
 * resizeFrameBuffer, fills each row's pixels with the background and the bytes from width to pitch
 * with a marker, then resets the clip. The readers index pixels as y * pitch + x, and
 * paddingIntact later checks that the marker survived.
 */
#include "support/frame_fixture.h"

#include "gfx/framebuffer.h"

#include <cstring>

static const uint8_t PaddingMarker = 0xA5;

bool useFrame(int32_t width, int32_t height, uint8_t background) {
    if (!resizeFrameBuffer(width, height) || !frameReady()) return false;
    for (int32_t y = 0; y < Frame.height; y++) {
        uint8_t* row = Frame.pixels + y * Frame.pitch;
        std::memset(row, background, Frame.width);
        // The marker in the row ends is what lets paddingIntact spot a write past a row's end;
        // when pitch equals width this writes nothing.
        std::memset(row + Frame.width, PaddingMarker, Frame.pitch - Frame.width);
    }
    resetClip();
    return true;
}

void setClip(int32_t left, int32_t top, int32_t right, int32_t bottom) {
    Frame.clipLeft = left;
    Frame.clipTop = top;
    Frame.clipRight = right;
    Frame.clipBottom = bottom;
}

uint8_t pixelAt(int32_t x, int32_t y) {
    // Nothing is checked here: x must lie in 0..width-1 and y in 0..height-1.
    return Frame.pixels[y * Frame.pitch + x];
}

void setPixel(int32_t x, int32_t y, uint8_t colour) {
    Frame.pixels[y * Frame.pitch + x] = colour;
}

std::vector<uint8_t> framePixels() {
    std::vector<uint8_t> all;
    for (int32_t y = 0; y < Frame.height; y++)
        for (int32_t x = 0; x < Frame.width; x++) all.push_back(pixelAt(x, y));
    return all;
}

int32_t countPixels(uint8_t colour) {
    int32_t n = 0;
    // Adds the comparison's 0 or 1 for each pixel, so padding bytes are never counted.
    for (uint8_t p : framePixels()) n += p == colour;
    return n;
}

std::string framePicture(uint8_t background) {
    return framePicture(0, 0, Frame.width, Frame.height, background);
}

std::string framePicture(int32_t x, int32_t y, int32_t w, int32_t h, uint8_t background) {
    std::string picture;
    for (int32_t row = y; row < y + h; row++) {
        for (int32_t column = x; column < x + w; column++)
            picture += pixelAt(column, row) == background ? '.' : '#';
        picture += '\n';
    }
    return picture;
}

bool paddingIntact() {
    for (int32_t y = 0; y < Frame.height; y++)
        for (int32_t x = Frame.width; x < Frame.pitch; x++)
            if (Frame.pixels[y * Frame.pitch + x] != PaddingMarker) return false;
    return true;
}

void useDefaultPalette() {
    buildPalette();
    completePalette();
}
