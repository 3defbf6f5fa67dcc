// The Find entry's suggestions: the search behind them, the keys that pick and complete, and the
// list above the status line.
#include "app/suggestions.h"

#include "app/entry.h"
#include "app/shell.h"
#include "app/starmap.h"
#include "base/viewstate.h"
#include "gfx/framebuffer.h"
#include "gfx/primitives.h"
#include "platform/i_platform.h"
#include "text/text.h"

#include <cstdio>
#include <cstring>

namespace {

struct SuggestionState {
    SuggestionSearch search;
    int32_t fromX = 0, fromY = 0; // the sector the search started from
    int32_t picked = -1;
    // The suggestions the frames show: as many as the search had found at the last tick (or at
    // its start), not as many as it has found while a frame is drawn.
    int32_t ready = 0;
    int32_t drawn = 0; // rows it showed (fewer in a window too low for them all)
    int32_t top = 0, width = 0, rowHeight = 0; // where they stood
};
SuggestionState List;

bool findEntryOpen() {
    return Entry.active && Entry.kind == EntryFind;
}

// The list belongs to the text in the entry (a list for an older text is never shown).
bool listIsTheEntrys() {
    return findEntryOpen() && std::strcmp(List.search.text, Entry.text) == 0;
}

int32_t suggestionRowHeight() {
    int32_t ts = TextFont.size;
    return ts + ts / 4 + 1;
}

// Where the list ends: above the prompt's first line, whose glyphs reach up to its baseline less
// the size.
int32_t listBottom() {
    int32_t ts = TextFont.size;
    return Frame.height - (3 * ts) / 2 - ts - 2;
}

// The rows shown: those found so far, as many as fit above the prompt. Picking, Tab and Enter
// go by these, so a row the window has no room for can never be chosen unseen.
int32_t shownCount() {
    int32_t count = listIsTheEntrys() ? List.ready : 0;
    while (count > 0 && listBottom() - count * suggestionRowHeight() - 4 < 0) count--;
    return count;
}

int32_t foundNow() {
    return listIsTheEntrys() ? suggestionsReady(&List.search) : 0;
}

void flyToSuggestion(int32_t row) {
    Entry.active = 0;
    flyToStar(List.search.found[row].star, platformKeyHeld(KeyControl) ? 1 : 0);
    updateSuggestions();
    composeFrame();
}

char lowerAscii(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c;
}

// The longest start that the shown names share, ignoring case, in the first name's letters.
int32_t sharedLength(int32_t count) {
    const char* first = List.search.found[0].star.name;
    int32_t n = static_cast<int32_t>(std::strlen(first));
    for (int32_t i = 1; i < count; i++) {
        const char* other = List.search.found[i].star.name;
        int32_t k = 0;
        while (k < n && other[k] && lowerAscii(first[k]) == lowerAscii(other[k])) k++;
        n = k;
    }
    return n;
}

void completeSharedStart() {
    int32_t count = shownCount();
    if (count == 0) return;
    int32_t n = sharedLength(count);
    if (n <= Entry.length) return;
    std::memcpy(Entry.text, List.search.found[0].star.name, static_cast<size_t>(n));
    Entry.text[n] = 0;
    Entry.length = n;
    updateSuggestions();
}

// ---- The list -----------------------------------------------------------------------------------

struct Row {
    char name[20], sector[24], distance[24];
};

Row describe(const Suggestion& s) {
    Row r;
    std::snprintf(r.name, sizeof r.name, "%s", s.star.name);
    std::snprintf(r.sector, sizeof r.sector, "%d,%d", s.star.sectorX - HomeSectorX,
                  s.star.sectorY - HomeSectorY);
    r.distance[0] = 0;
    if (View.tradeCentre != NoSystem) {
        // The view offsets are -2 x the star's offsets in the sector.
        int32_t d = distanceFromTradeCentre(s.star.sectorX * 128 - s.star.offsetX / 2,
                                            s.star.sectorY * 128 - s.star.offsetY / 2, s.height);
        std::snprintf(r.distance, sizeof r.distance, "%d.%02d ly", d / 100, d % 100);
    }
    return r;
}

int32_t larger(int32_t a, int32_t b) {
    return a > b ? a : b;
}

} // namespace

void updateSuggestions() {
    if (!findEntryOpen() || !suggestionTextAccepted(Entry.text)) {
        if (List.search.text[0]) clearSuggestionSearch(&List.search);
        List.picked = -1;
        List.ready = List.drawn = 0;
        return;
    }
    if (std::strcmp(List.search.text, Entry.text) == 0 && List.fromX == View.sectorX &&
        List.fromY == View.sectorY)
        return;
    List.picked = -1;
    List.fromX = View.sectorX;
    List.fromY = View.sectorY;
    startSuggestionSearch(&List.search, Entry.text, View.sectorX, View.sectorY);
    List.ready = foundNow(); // the hand-made names, found at once
}

bool suggestionsArrived() {
    updateSuggestions();
    int32_t found = foundNow();
    if (found == List.ready) return false;
    List.ready = found;
    return true;
}

bool suggestionKey(int32_t key) {
    if (!findEntryOpen() || (key != KeyUp && key != KeyDown)) return false;
    int32_t count = shownCount();
    if (count == 0) return true;
    // None sits between the last row and the first: the typed text is one step of the cycle.
    int32_t step = key == KeyDown ? 1 : -1;
    int32_t next = List.picked + step;
    List.picked = next < -1 ? count - 1 : next >= count ? -1 : next;
    composeFrame();
    return true;
}

bool suggestionCharacter(int32_t c) {
    if (!findEntryOpen()) return false;
    if (c == 9) {
        completeSharedStart();
        composeFrame();
        return true;
    }
    if ((c == 13 || c == 10) && List.picked >= 0 && List.picked < shownCount()) {
        flyToSuggestion(List.picked);
        return true;
    }
    return false;
}

bool clickSuggestion(int32_t code, int32_t x, int32_t y) {
    if (code > 0 && code < 128) return false; // the toolbar's buttons lie on top
    int32_t row = code - SuggestionHotspot;
    // The rows lie over the map, so they win over the star names under them.
    if ((row < 0 || row >= List.drawn) && x >= 0 && x < List.width && y >= List.top &&
        List.rowHeight > 0)
        row = (y - List.top - 2) / List.rowHeight;
    if (y < List.top + 2 || row < 0 || row >= List.drawn || row >= shownCount()) return false;
    flyToSuggestion(row);
    return true;
}

void drawSuggestions() {
    int32_t count = shownCount();
    List.drawn = 0;
    if (count == 0) return;
    if (List.picked >= count) List.picked = -1;
    int32_t ts = TextFont.size, rowHeight = suggestionRowHeight(), bottom = listBottom();
    List.drawn = count;

    Row rows[MaxSuggestionsShown];
    int32_t nameWidth = 0, sectorWidth = 0, distanceWidth = 0;
    for (int32_t i = 0; i < count; i++) {
        rows[i] = describe(List.search.found[i]);
        nameWidth = larger(nameWidth, measureText(rows[i].name));
        sectorWidth = larger(sectorWidth, measureText(rows[i].sector));
        distanceWidth = larger(distanceWidth, measureText(rows[i].distance));
    }
    int32_t gap = ts;
    int32_t sectorX = 6 + nameWidth + gap;
    int32_t distanceRight = sectorX + sectorWidth + gap + distanceWidth;
    int32_t width = distanceRight + 6;
    int32_t height = count * rowHeight + 4;
    int32_t top = bottom - height;
    List.top = top;
    List.width = width;
    List.rowHeight = rowHeight;

    fillRect(0, top, width, height, 0);
    drawRect(0, top, width, height, 184);
    for (int32_t i = 0; i < count; i++) {
        int32_t y = top + 2 + i * rowHeight;
        if (i == List.picked) {
            fillRect(1, y, width - 2, rowHeight, 180);
            drawRect(1, y, width - 2, rowHeight, 192);
        }
        int32_t baseline = y + ts;
        drawText(6, baseline, rows[i].name, 0, 0);
        drawText(sectorX, baseline, rows[i].sector, 0, 0);
        drawText(distanceRight - measureText(rows[i].distance), baseline, rows[i].distance, 0, 0);
        addHotspot(0, y, width, rowHeight, SuggestionHotspot + i);
    }
}

const SuggestionSearch& currentSuggestions() {
    return List.search;
}

int32_t pickedSuggestion() {
    return List.picked;
}
