// The star map's colour modes and star filters (overlays.cpp): what a star's disc colour means
// and which stars the map shows, from each star's facts (galaxy/starfacts.h); the legend of the
// colours and the filter's words on the status line. O and U cycle them (app/features.h).
#pragma once

#include "galaxy/sector.h"
#include "galaxy/starfacts.h"
#include "gfx/framebuffer.h"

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

// The government groups of the colour mode: the sixteen government types in nine kinds of rule
// (a type past the table counts as none); and the level ramp's step of each population band.
extern const uint8_t GovernmentGroups[16];
extern const uint8_t PopulationSteps[10];

// The two below are asked for every star of a frame, so they are inline.

// True when the star is shown: its facts pass the filter, or it is the trade centre.
inline bool overlayShows(const StarOverlay& o, const StarFacts& f, SystemId id) {
    switch (o.filter) {
    case ShowInhabited: return f.population > 0 || static_cast<int32_t>(id) == o.keptStar;
    case ShowStarports: return f.starport || static_cast<int32_t>(id) == o.keptStar;
    case ShowAllegiance:
        return o.allegiance < 0 || f.allegiance == o.allegiance ||
               static_cast<int32_t>(id) == o.keptStar;
    default: return true;
    }
}

// The first entry of the palette pair of the star's disc; `spectral` (the star type's) without a
// colour mode. Values past the names' tables take the last colour (allegiance None) or the first
// (government none); population bands past 9 that of band 9.
inline int32_t overlayDiscBase(const StarOverlay& o, const StarFacts& f, int32_t spectral) {
    switch (o.mode) {
    case ColourByAllegiance:
        return AllegiancePairs + 2 * (f.allegiance < AllegianceColourCount
                                          ? f.allegiance
                                          : AllegianceColourCount - 1);
    case ColourByGovernment:
        return GovernmentPairs + 2 * (f.government < 16 ? GovernmentGroups[f.government] : 0);
    case ColourByTechLevel:
        return LevelRamp +
               (f.techLevel < LevelRampEntries - 1 ? f.techLevel : LevelRampEntries - 2);
    case ColourByPopulation:
        return LevelRamp + PopulationSteps[f.population < 10 ? f.population : 9];
    default: return spectral;
    }
}

// The legend of the colour mode, in the map's top right corner; nothing without a colour mode
// or with the names hidden.
void drawOverlayLegend();
// What the filter shows, for the status line; null without a filter.
const char* filterStatusText();
