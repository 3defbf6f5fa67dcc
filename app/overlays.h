// The star map's colour modes and star filters (overlays.cpp): what a star's disc colour means
// and which stars the map shows, from each star's facts (galaxy/starfacts.h); the legend of the
// colours and the filter's words on the status line. O and U cycle them (app/features.h).
#pragma once

#include "galaxy/sector.h"
#include "galaxy/starfacts.h"

#include <cstdint>

enum ColourMode : uint8_t {
    ColourBySpectrum, // the star type's colours: the map without a colour mode
    ColourByAllegiance,
    ColourByGovernment,
    ColourByTechLevel,
    ColourByPopulation,
    ColourModeCount,
};

enum StarFilter : uint8_t {
    ShowAllStars,
    ShowInhabited,  // population band above 0
    ShowStarports,  // a starport or a city, as the trade page's "Major starports"
    ShowAllegiance, // the trade centre's allegiance, from its own economy row
    StarFilterCount,
};

// What a frame's colour mode and filter do, fixed for the frame; plain values, so that the
// workers that pack the far view's stars can read it.
struct StarOverlay {
    uint8_t mode;        // ColourMode
    uint8_t filter;      // StarFilter
    int8_t allegiance;   // ShowAllegiance: the trade centre's; -1 without one (nothing is hidden)
    int32_t keptStar;    // the trade centre, which no filter hides
    bool needsStarports; // the facts must tell starports
};

// The overlay of the frame about to be drawn.
StarOverlay frameOverlay();
// True when the overlay changes anything (a colour mode, or a filter).
bool overlayActive(const StarOverlay& o);
// True when the star is shown.
bool overlayShows(const StarOverlay& o, const StarFacts& f, SystemId id);
// The first entry of the palette pair of the star's disc; `spectral` (the star type's) without a
// colour mode.
int32_t overlayDiscBase(const StarOverlay& o, const StarFacts& f, int32_t spectral);

// The government groups of the colour mode, by government type 0..15 (types past the table
// count as none).
int32_t governmentGroup(uint32_t government);
// The level ramp's step of a population band.
int32_t populationStep(uint32_t band);

// The legend of the colour mode, in the map's top right corner; nothing without a colour mode
// or with the names hidden.
void drawOverlayLegend();
// What the filter shows, for the status line; null without a filter.
const char* filterStatusText();
