// The star map screen: the map, then its status line — the entry prompt, the flight's message,
// or the centred star's information in a tinted box.
#include "app/entry.h"
#include "app/features.h"
#include "app/history.h"
#include "app/overlays.h"
#include "app/pages.h"
#include "app/starmap.h"
#include "app/suggestions.h"
#include "base/pagetext.h"
#include "base/viewstate.h"
#include "galaxy/economy.h"
#include "galaxy/tradepage.h"
#include "gfx/framebuffer.h"
#include "gfx/primitives.h"
#include "platform/i_platform.h"
#include "text/text.h"

#include <algorithm>

namespace {

bool cursorShown() {
    // Bit 7 of the millisecond clock, so the cursor shows for 128 ms, then hides for 128 ms.
    return platformMilliseconds() & 0x80;
}

int32_t relativeX() {
    // Sector coordinates are shown relative to the home sector.
    return View.sectorX - HomeSectorX;
}
int32_t relativeY() {
    return View.sectorY - HomeSectorY;
}

void drawPrompt(const PageText& line) {
    // The line is drawn 1.5 text sizes above the frame's bottom.
    drawText(2, Frame.height - (3 * TextFont.size) / 2, line.text, 0, 0);
}

void appendCursor(PageText& line) {
    if (cursorShown()) appendChar(line, '_');
}

void appendDistance(PageText& text, int32_t d) {
    // d is in hundredths: 627 appends "6.27 light years". "(Out of range)" is added only when a
    // range is set and is below d.
    appendFormat(text, "%d.%02d light years", d / 100, d % 100);
    if (View.hyperspaceRange >= 0 && View.hyperspaceRange < d) appendText(text, " (Out of range)");
}

} // namespace

void entryPromptText(PageText& line) {
    // Any entry kind other than the three named ones gets the Find prompt.
    const char* prompt = Entry.kind == EntryRange           ? "Enter current hyperspace range: "
                         : Entry.kind == EntryNewSector     ? "New Sector: "
                         : Entry.kind == EntryAdvisorRadius ? "Enter trade advisor radius: "
                                                            : "Find: ";
    clearPage(line);
    appendFormat(line, "Sector: %d,%d\r%s%s", relativeX(), relativeY(), prompt, Entry.text);
    appendCursor(line);
}

void flightMessageText(PageText& line) {
    clearPage(line);
    appendFormat(line, "Sector: %d,%d\r", relativeX(), relativeY());
    if (Flight.wander) {
        // The wandering flight cycles its three lines every 16384 ms: the first line up to 10240
        // ms, the second up to 14336, the third for the rest.
        uint32_t c = platformMilliseconds() & 0x3FFF;
        appendText(line, c < 10241   ? "Scanning for the Black Hole"
                         : c < 14337 ? "I think I saw it around here"
                                     : "Nah, it's not ... Maybe it's that way");
    } else {
        appendFormat(line, "Scanning for %s", Entry.text);
    }
    appendCursor(line);
}

// The star must come from the view's current sector, as the stars of CurrentSectorList do, since
// its name and distance use View.sectorX and View.sectorY. A distance of 0, as for the trade
// centre itself, adds no distance text. galaxyVariant picks between the two layouts.
void starInformationText(const StarRecord& star, SystemId id, PageText& text) {
    char name[20], centreName[20];
    starName(View.sectorX, View.sectorY, star.index, name);
    clearPage(text);
    appendFormat(text, "Sector: %d,%d\r%s", relativeX(), relativeY(), name);
    int32_t d =
        distanceFromTradeCentre(View.sectorX * 128 + star.x, View.sectorY * 128 + star.y, star.z);
    const char* kind = StarTypeNames[star.type & 15];
    const char* prefix = MultiplicityPrefixes[star.multiplicity & 7];
    const char* summary = summaryText(economyRow(id).summaryText);
    if (galaxyVariant) {
        if (d > 0) {
            starNameById(static_cast<SystemId>(View.tradeCentre), centreName);
            appendFormat(text, " - Dist. from %s: ", centreName);
            appendDistance(text, d);
        }
        appendFormat(text, "\r%s%s", prefix, kind);
        if (summary) appendFormat(text, ": %s", summary);
    } else {
        appendFormat(text, "\r%s%s", prefix, kind);
        if (summary) appendFormat(text, "\r%s", summary);
        if (d > 0) {
            appendText(text, "\rDist. ");
            appendDistance(text, d);
        }
    }
}

void darkenMap(int32_t left, int32_t top, int32_t right, int32_t bottom) {
    // The box is clamped to the frame. Each pixel becomes 176 plus an eighth of its LuminanceTable
    // entry.
    left = std::max(left, 0), right = std::min(right, Frame.width);
    // Through the plot routine; plotInFrame would only check what lies in the frame anyway.
    bool direct = Frame.plot == plotInFrame;
    for (int32_t y = std::max(top, 0); y < bottom && y < Frame.height; y++) {
        uint8_t* row = Frame.pixels + static_cast<int64_t>(y) * Frame.pitch;
        for (int32_t x = left; x < right; x++) {
            uint8_t tinted = static_cast<uint8_t>(176 + (LuminanceTable[row[x]] >> 3));
            if (direct)
                row[x] = tinted;
            else
                Frame.plot(x, y, tinted);
        }
    }
}

// The box darkens the map under it onto the page ramp, so the stars show through.
int32_t drawInformationBox(const char* text, int32_t bottom) {
    // Returns bottom unchanged, drawing nothing, when the width left of the 336-pixel right strip
    // is 8 plain lines or less. The box is one line taller than the text, capped at h - 16. It
    // returns its top edge, so the next box can sit above it.
    int32_t w = Frame.width, h = bottom, ps = PlainFont.size >> 6;
    if (w - 336 <= 8 * ps) return bottom;
    int32_t lines = countPlainTextLines(w - 344, text) + 1;
    int32_t bh = lines * ps;
    if (bh > h - 16) bh = h - 16;
    darkenMap(2, h - bh - 2, w - 336, h - 2);
    drawRect(0, h - bh - 4, w - 336, bh + 4, 184);
    drawRect(1, h - bh - 3, w - 338, bh + 2, 192);
    drawPlainTextBox(4, h - bh - 2, h - bh - 2, w - 340, bh - 2, 0, text, 31);
    return h - bh - 4;
}

namespace {

// The active filter's words in a box of their own above the status line, its bottom edge at
// `bottom`; returns its top edge (`bottom` without a filter or without room).
int32_t drawFilterStatus(int32_t bottom) {
    const char* filter = filterStatusText();
    // Nothing is drawn unless more than one plain line fits above the bottom 16 pixels.
    if (!filter || bottom - 16 <= (PlainFont.size >> 6)) return bottom;
    return drawInformationBox(filter, bottom);
}

} // namespace

void drawStarMapScreen() {
    // The map must be drawn first: it fills CurrentSectorList, which v indexes, and the two screen
    // points the dotted line uses.
    int32_t v = drawStarMap();
    drawAdvisorOnMap();
    drawRouteOverlay();
    drawOverlayLegend();
    int32_t h = Frame.height, ts = TextFont.size;
    static PageText line;
    // The branches are exclusive, in priority order: entry prompt, flight, history notice, no
    // centred star, centred star. All of them except the entry prompt update View.centredStar.
    if (Entry.active) {
        fillRect(0, Frame.height - 20, Frame.width, 20, 0);
        entryPromptText(line);
        drawPrompt(line);
        drawSuggestions();
        return;
    }
    SystemId centred = 0;
    if (v >= 0) centred = makeSystemId(View.sectorX, View.sectorY, CurrentSectorList[v].index);
    if (Flight.active) {
        View.centredStar = v >= 0 ? static_cast<int32_t>(centred) : NoSystem;
        flightMessageText(line);
        drawPrompt(line);
        return;
    }
    if (const char* notice = historyNotice()) {
        View.centredStar = v >= 0 ? static_cast<int32_t>(centred) : NoSystem;
        clearPage(line);
        appendFormat(line, "Sector: %d,%d\r%s", relativeX(), relativeY(), notice);
        drawPrompt(line);
        return;
    }
    if (v < 0) {
        View.centredStar = NoSystem;
        static PageText label;
        clearPage(label);
        appendFormat(label, "Sector: %d,%d", relativeX(), relativeY());
        drawText(2, h - ts / 2, label.text, 0, 0);
        // The sector label's hotspot carries -2.
        addHotspot(2, h - ts - ts / 2, measureText(label.text), ts, -2);
        // The filter, advisor and route statuses are laid from just above the label upward, each
        // call getting the edge returned by the call inside it.
        drawRouteStatus(drawAdvisorStatus(drawFilterStatus(h - ts - ts / 2 - 2)));
        return;
    }
    View.centredStar = static_cast<int32_t>(centred);
    // The dotted line needs both points drawn this frame, and the centred star must not be the
    // trade centre.
    if (View.centredStar != View.tradeCentre && tradeCentreScreen.x != -1 &&
        centredStarScreen.x != -1)
        drawPatternLine(centredStarScreen.x, centredStarScreen.y, tradeCentreScreen.x,
                        tradeCentreScreen.y, 0x9999, 126);
    starInformationText(CurrentSectorList[v], centred, line);
    // With a star centred, the information box takes the frame's bottom, and the filter, advisor
    // and route statuses follow above its top edge.
    drawRouteStatus(drawAdvisorStatus(drawFilterStatus(drawInformationBox(line.text, h))));
}
