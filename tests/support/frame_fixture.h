// A small frame to draw into in tests: made through resizeFrameBuffer like a size message makes
// it, filled with a background, with the bytes past each row's end set to a marker so that a test
// can see that nothing was written outside the frame.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Makes the frame width x height, fills every pixel with background, sets the row padding to the
// marker, and restores the normal clip rectangle and plot routine. False when no store was made.
bool useFrame(int32_t width, int32_t height, uint8_t background = 0);

// Narrows the clip rectangle (right and bottom exclusive); resetClip restores it.
void setClip(int32_t left, int32_t top, int32_t right, int32_t bottom);

uint8_t pixelAt(int32_t x, int32_t y);
void setPixel(int32_t x, int32_t y, uint8_t colour);
// Every pixel of the frame in row order (no padding).
std::vector<uint8_t> framePixels();
int32_t countPixels(uint8_t colour);

// The frame as text, one line per row and one character per pixel: '.' for the background and
// '#' for any other colour. Small shapes read well as such pictures.
std::string framePicture(uint8_t background = 0);
// The part of the picture in columns x .. x + w - 1 of rows y .. y + h - 1.
std::string framePicture(int32_t x, int32_t y, int32_t w, int32_t h, uint8_t background = 0);

// True when the bytes between width and pitch of every row still hold the marker.
bool paddingIntact();

// The default palette of start-up, completed as after an empty configuration.
void useDefaultPalette();
