// What the program's screens look like with the default colours: the colours that tell them
// apart and checks on screenshots.
#pragma once

#include "x11_harness.h"

#include <cstdint>
#include <string>
#include <vector>

// The window's title before any save game is loaded.
extern const char* const ProgramTitle;
// The caption of the program's error box.
extern const char* const ErrorCaption;

// Entry 176 starts the ramp from the space colour (8, 8, 56) towards white in 31 steps; entry
// 176 + k is (8 + 247 k / 31, 8 + 247 k / 31, 56 + 199 k / 31).
constexpr uint32_t SpaceColour = 0x080838;     // 176 and 127: the map's and the pages' background
constexpr uint32_t RuleColour = 0x272751;      // 180: the page's rules
constexpr uint32_t OuterFrame = 0x47476B;      // 184
constexpr uint32_t InnerFrame = 0x87879E;      // 192
constexpr uint32_t LightGridColour = 0x08E808; // 126: grid lines and the centred star's disc
constexpr uint32_t DarkGridColour = 0x385838;  // 125: half-sector lines and sector numbers

// The ruled page of a w-wide frame: the page background in the margin, the outer frame from
// (19, 7) to x = w - 20 and the inner one from (20, 8) to x = w - 21. Row 100 crosses no rule.
bool showsPageOfWidth(const Screenshot& shot, int w);
bool showsRuledPage(const Screenshot& shot);
// The commander report: a ruled page with a rule below its frame.
bool showsReportPage(const Screenshot& shot);
// The orbit view: the report's page with its vertical rules moved 8 pixels to the right (they
// scroll with the view), the first of them over the inner frame.
bool showsOrbitViewPage(const Screenshot& shot);
// The title screen, at any pixel scale, once the program takes keys (after its first tenth of a
// second): the credit line, which scrolls in from the right by two pixels a tick, has come more
// than 21 pixels in. Nothing else is drawn below the page's frame.
bool titleScreenTakesKeys(const Screenshot& shot);
// Mostly the space colour, and no ruled page.
bool showsStarMap(const Screenshot& shot);
// The share of the picture's pixels with the colour, 0 to 1.
double shareOf(const Screenshot& shot, uint32_t colour);

// The star map above its info box and toolbar (the toolbar slides in by itself).
Screenshot mapArea(const Screenshot& shot);
// Where the light grid's lines run in a picture of the map: the columns (rows) that the grid
// colour fills for more than a third of the picture's height (width), left to right (top down).
std::vector<int> gridColumns(const Screenshot& area);
std::vector<int> gridRows(const Screenshot& area);
// How far a lattice of lines `spacing` apart moved when a line at `from` came to lie at `to`:
// the shift modulo the spacing, between -spacing / 2 and spacing / 2.
int latticeShift(int from, int to, int spacing);
// Pixels in the greys of anti-aliased text (colour 0): red, green and blue equal, black and the
// brightest white left out.
long countTextGreys(const Screenshot& shot);

// The frame the headless program draws for the input script, started in the folder the window
// starts in (so with the same configuration and fonts): what the window must show after the
// same keys. Empty (width 0) when the headless program could not run the script.
Screenshot headlessFrame(const std::string& script, const std::string& folder = defaultRunFolder());
