// Colour modes and star filters of the star map: the keys that cycle them, the colours and the
// filters' rules the map draws by, the legend and the filter's words on the status line.
#include "app/overlays.h"

#include "app/features.h"
#include "app/pages.h"
#include "base/viewstate.h"
#include "galaxy/economy.h"
#include "gfx/framebuffer.h"
#include "gfx/primitives.h"
#include "platform/i_platform.h"
#include "text/text.h"

#include <algorithm>
#include <cstdio>

namespace {

// Shift with the key goes the other way round.
void cycle(uint8_t* value, int32_t count) {
    if (View.screen != StarMap) return;
    int32_t step = platformKeyHeld(KeyShift) ? count - 1 : 1;
    *value = static_cast<uint8_t>((*value + step) % count);
}

} // namespace

// Nine kinds of rule, few enough to tell apart.
const uint8_t GovernmentGroups[16] = {
    0, // None
    1, // None (Anarchy)
    2, // Rule by force of local Barons
    3, // Policed by the local corporations
    3, // Corporate State
    4, // Federal Democracy
    5, // Federal Colonial Rule
    6, // Dictatorship
    7, // Communist
    6, // Religious Dictatorship
    4, // Independent Democracy
    8, // Imperial Rule
    5, // Imperial Colonial Rule
    1, // No Stable Government
    6, // Martial Law
    4, // Alliance Democracy
};

// The population bands spread over the level ramp's 13 steps.
const uint8_t PopulationSteps[10] = {0, 1, 3, 4, 5, 7, 8, 9, 11, 12};

namespace {

const char* const GovernmentGroupNames[GovernmentColourCount] = {
    "None",          "Anarchy, unstable", "Feudal",    "Corporate",     "Democracy",
    "Colonial rule", "Dictatorship",      "Communist", "Imperial rule",
};

const char* const PopulationLegend[10] = {
    "None",       "Under 1,000", "1,000+",       "10,000+",    "100,000+",
    "1 million+", "10 million+", "100 million+", "1 billion+", "10 billion+",
};

const char* const ModeTitles[ColourModeCount] = {"", "Allegiance", "Government", "Tech level",
                                                 "Population"};

// ---- Legend --------------------------------------------------------------------------------

// One line of the legend: the disc of its colour pair and its words.
struct LegendRow {
    int32_t base;
    const char* label;
};

// The height of a line of TextFont text, the bitmap font's cell when no outline font is loaded.
int32_t textHeight() {
    return TextFont.fileName[0] ? TextFont.size : 18;
}

struct LegendBox {
    int32_t left, top, width, height;
};

// The names of stars under the legend can no longer be read, so they no longer take clicks:
// a click on the legend must not open a page the player cannot see.
void coverStarLabels(int32_t left, int32_t top, int32_t right, int32_t bottom) {
    for (int32_t i = 0; i < HotspotCount; i++) {
        Hotspot& h = Hotspots[i];
        int32_t x = (h.left + h.right) / 2, y = (h.top + h.bottom) / 2;
        bool starLabel = static_cast<uint32_t>(h.code) >= 128 && h.code != -1;
        if (starLabel && x >= left && x < right && y >= top && y < bottom) h.code = 0;
    }
}

// The box at the top right with the map darkened under it, as under the status line.
LegendBox openLegendBox(int32_t innerWidth, int32_t innerHeight) {
    constexpr int32_t Pad = 6, Margin = 4;
    LegendBox b;
    b.width = innerWidth + 2 * Pad;
    b.height = innerHeight + 2 * Pad;
    b.left = Frame.width - b.width - Margin;
    b.top = Margin;
    coverStarLabels(b.left, b.top, b.left + b.width, b.top + b.height);
    darkenMap(b.left + 2, b.top + 2, b.left + b.width - 2, b.top + b.height - 2);
    drawRect(b.left, b.top, b.width, b.height, 184);
    drawRect(b.left + 1, b.top + 1, b.width - 2, b.height - 2, 192);
    b.left += Pad;
    b.top += Pad;
    return b;
}

int32_t discRadius() {
    return std::max(3, textHeight() / 3);
}

void drawLegendRows(const char* title, const LegendRow* rows, int32_t count) {
    int32_t th = textHeight(), rh = th + 2, r = discRadius();
    int32_t labelX = 2 * r + 8;
    int32_t width = measureText(title);
    for (int32_t i = 0; i < count; i++)
        width = std::max(width, labelX + measureText(rows[i].label));
    LegendBox b = openLegendBox(width, rh * (count + 1));
    drawText(b.left, b.top + th - 2, title, 0, 0);
    for (int32_t i = 0; i < count; i++) {
        int32_t y = b.top + rh * (i + 1);
        drawWholeShadedDisc(b.left + r + 2, y + rh / 2, r, rows[i].base, 1);
        drawText(b.left + labelX, y + th - 2, rows[i].label, 0, 0);
    }
}

// The tech levels as a bar of discs, 0 at the left, 12 at the right.
void drawTechLegend() {
    int32_t th = textHeight(), rh = th + 2, r = discRadius(), step = 2 * r + 4;
    constexpr int32_t Levels = LevelRampEntries - 1;
    int32_t width = std::max(measureText(ModeTitles[ColourByTechLevel]), Levels * step);
    LegendBox b = openLegendBox(width, 3 * rh);
    drawText(b.left, b.top + th - 2, ModeTitles[ColourByTechLevel], 0, 0);
    for (int32_t k = 0; k < Levels; k++)
        drawWholeShadedDisc(b.left + k * step + step / 2, b.top + rh + rh / 2, r, LevelRamp + k, 1);
    int32_t baseline = b.top + 2 * rh + th - 2;
    const char* const marks[3] = {"0", "6", "12"};
    const int32_t at[3] = {0, Levels / 2, Levels - 1};
    for (int32_t m = 0; m < 3; m++) {
        int32_t centre = b.left + at[m] * step + step / 2;
        int32_t x = std::clamp(centre - measureText(marks[m]) / 2, b.left,
                               b.left + width - measureText(marks[m]));
        drawText(x, baseline, marks[m], 0, 0);
    }
}

} // namespace

// ---- The keys -------------------------------------------------------------------------------

void colourModeKey() {
    cycle(&View.colourMode, ColourModeCount);
}

bool colourModeOn() {
    return View.colourMode != ColourBySpectrum;
}

void filterKey() {
    cycle(&View.starFilter, StarFilterCount);
}

bool filterOn() {
    return View.starFilter != ShowAllStars;
}

// ---- The rules ------------------------------------------------------------------------------

StarOverlay frameOverlay() {
    StarOverlay o;
    o.mode = View.colourMode < ColourModeCount ? View.colourMode : 0;
    o.filter = View.starFilter < StarFilterCount ? View.starFilter : 0;
    o.allegiance = -1;
    o.keptStar = View.tradeCentre;
    if (o.filter == ShowAllegiance && View.tradeCentre != NoSystem)
        o.allegiance = static_cast<int8_t>(
            (economyRow(static_cast<SystemId>(View.tradeCentre)).government >> 6) & 7);
    o.needsStarports = o.filter == ShowStarports;
    return o;
}

bool overlayActive(const StarOverlay& o) {
    return o.mode != ColourBySpectrum || o.filter != ShowAllStars;
}

// ---- What the player reads ------------------------------------------------------------------

void drawOverlayLegend() {
    if (View.screen != StarMap || !View.showNames) return;
    LegendRow rows[10];
    int32_t count = 0;
    switch (View.colourMode) {
    case ColourByAllegiance:
        for (int32_t a = 0; a < AllegianceColourCount; a++)
            rows[count++] = LegendRow{AllegiancePairs + 2 * a, allegianceName(a << 6)};
        break;
    case ColourByGovernment:
        for (int32_t g = 0; g < GovernmentColourCount; g++)
            rows[count++] = LegendRow{GovernmentPairs + 2 * g, GovernmentGroupNames[g]};
        break;
    case ColourByTechLevel: drawTechLegend(); return;
    case ColourByPopulation:
        for (int32_t band = 0; band < 10; band++)
            rows[count++] = LegendRow{LevelRamp + PopulationSteps[band], PopulationLegend[band]};
        break;
    default: return;
    }
    drawLegendRows(ModeTitles[View.colourMode], rows, count);
}

const char* filterStatusText() {
    static char text[80];
    switch (View.starFilter) {
    case ShowInhabited: return "Filter: inhabited systems";
    case ShowStarports: return "Filter: systems with a starport";
    case ShowAllegiance:
        if (View.tradeCentre == NoSystem)
            return "Filter: trade centre's allegiance (no trade centre)";
        std::snprintf(
            text, sizeof text, "Filter: trade centre's allegiance (%s)",
            allegianceName(economyRow(static_cast<SystemId>(View.tradeCentre)).government));
        return text;
    default: return nullptr;
    }
}
