// The status-line entry and the animated flight of the view.
#include "app/entry.h"

#include "app/features.h"
#include "app/history.h"
#include "app/shell.h"
#include "app/suggestions.h"
#include "base/viewstate.h"
#include "galaxy/sector.h"
#include "platform/i_platform.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <strings.h>

EntryLine Entry;
FlyTo Flight;
uint32_t runtimeRandomState = 1;

int32_t runtimeRandom() {
    runtimeRandomState = runtimeRandomState * 22695477u + 1u;
    return static_cast<int32_t>((runtimeRandomState >> 16) & 0x7FFF);
}

namespace {

void clearText() {
    Entry.text[0] = 0;
    Entry.length = 0;
}

// Whole light years, then at most two decimals, in 1/100 light year; 0 means no range.
int32_t readRange(const char* s) {
    while (*s && !std::isdigit(static_cast<unsigned char>(*s))) s++;
    int64_t whole = 0;
    while (std::isdigit(static_cast<unsigned char>(*s))) {
        whole = whole * 10 + (*s++ - '0');
        if (whole > 21474836) whole = 21474836; // a range beyond the galaxy's reach stays finite
    }
    int32_t hundredths = 0;
    if (s[0] == '.' && std::isdigit(static_cast<unsigned char>(s[1]))) {
        hundredths = (s[1] - '0') * 10;
        if (std::isdigit(static_cast<unsigned char>(s[2]))) hundredths += s[2] - '0';
    }
    // The largest whole number with its decimals could pass the 32-bit range: it stays at its end.
    int64_t range = whole * 100 + hundredths;
    if (range > INT32_MAX) range = INT32_MAX;
    return range == 0 ? -1 : static_cast<int32_t>(range);
}

// A typed sector number. Numbers far beyond the galaxy are held at a million sectors, so that
// the sector arithmetic of the map and of a later flight stays well inside 32 bits.
int32_t sectorNumber(const char* s) {
    constexpr long Farthest = 1000000;
    long n = std::strtol(s, nullptr, 10);
    return static_cast<int32_t>(n < -Farthest ? -Farthest : n > Farthest ? Farthest : n);
}

// Two numbers relative to the home sector, as the status line shows them.
void goToSector(const char* s) {
    const char* p = s;
    while (*p == '-' || std::isdigit(static_cast<unsigned char>(*p))) p++;
    while (*p && *p != '-' && !std::isdigit(static_cast<unsigned char>(*p))) p++;
    if (!*p) return;
    int32_t x = sectorNumber(s) + HomeSectorX, y = sectorNumber(p) + HomeSectorY;
    rememberPlace(x, y, 0, 0, nullptr);
    View.sectorX = x;
    View.sectorY = y;
    View.offsetX = 0;
    View.offsetY = 0;
}

void startBlackHoleSearch() {
    Flight.wander = 1;
    Flight.active = 1;
    Flight.targetX = runtimeRandom() & 0x1FFF;
    Flight.targetY = runtimeRandom() & 0x1FFF;
    Flight.targetOffsetX = (runtimeRandom() & 255) - 128;
    Flight.targetOffsetY = (runtimeRandom() & 255) - 128;
}

void accept() {
    Entry.active = 0;
    switch (Entry.kind) {
    case EntryRange: View.hyperspaceRange = readRange(Entry.text); break;
    case EntryAdvisorRadius: advisorRadiusEntered(readRange(Entry.text)); break;
    case EntryNewSector: goToSector(Entry.text); break;
    case EntryFind:
        if (Entry.length == 0) break;
        if (strcasecmp(Entry.text, "Black Hole") == 0)
            startBlackHoleSearch();
        else
            findSystemByName(Entry.text, View.sectorX, View.sectorY,
                             platformKeyHeld(KeyControl) ? 1 : 0);
        break;
    }
    updateSuggestions();
    composeFrame();
}

// Title case as the player types: capitals only at the start of each word.
char titleCase(char c) {
    bool wordStart = Entry.length == 0 || Entry.text[Entry.length - 1] == ' ';
    if (c >= 'A' && c <= 'Z' && Entry.length > 0) return static_cast<char>(c + 32);
    if (c >= 'a' && c <= 'z' && wordStart) return static_cast<char>(c - 32);
    return c;
}

// One axis of a flight step: the offset moves toward its target once the sector is reached;
// across sectors it moves by the step and carries into the sector.
void stepAxis(int32_t* sector, int32_t* offset, int32_t target, int32_t targetOffset,
              int32_t step) {
    if (*sector == target) {
        if (targetOffset - 9 > *offset)
            *offset += 9;
        else if (targetOffset + 9 >= *offset)
            *offset = targetOffset;
        else
            *offset -= 9;
    } else {
        *offset += step;
        normaliseOffset(offset, sector);
    }
}

int32_t magnitude(int32_t v) {
    return v < 0 ? -v : v;
}

} // namespace

void startEntry(EntryKind kind) {
    View.pageScrollY = 0;
    clearPage(View.page);
    clearText();
    Entry.kind = kind;
    Entry.active = 1;
    Entry.screen = View.screen;
    if (kind == EntryRange && View.hyperspaceRange >= 0) {
        std::snprintf(Entry.text, sizeof Entry.text, "%u.%02u",
                      static_cast<unsigned>(View.hyperspaceRange / 100),
                      static_cast<unsigned>(View.hyperspaceRange % 100));
        Entry.length = static_cast<int32_t>(std::strlen(Entry.text));
    }
}

void entryCharacter(int32_t c) {
    switch (c) {
    case 8:
        if (Entry.length > 0) Entry.text[--Entry.length] = 0;
        break;
    case 10:
    case 13: accept(); return;
    case 27: cancelEntry(); break;
    default:
        if (Entry.length >= 64 || c < 32 || c > 126) break;
        Entry.text[Entry.length++] = titleCase(static_cast<char>(c));
        Entry.text[Entry.length] = 0;
        break;
    }
    updateSuggestions();
    composeFrame();
}

void cancelEntry() {
    Entry.active = 0;
    Entry.kind = EntryFind;
    clearText();
}

void stopFlyTo() {
    Flight.active = 0;
    Flight.wander = 0;
}

void flyToStep() {
    int32_t dx = (View.sectorX - Flight.targetX) * 256 + (127 - View.offsetX);
    int32_t dy = (View.sectorY - Flight.targetY) * 256 + (127 - View.offsetY);
    if (magnitude(dx) <= 100 && magnitude(dy) <= 100) {
        // Near: at most 36 a step (18 toward higher y).
        if (dx < -36) {
            while (dx < -36) dx >>= 1, dy >>= 1;
            dx = -36;
        }
        if (dx > 36) {
            while (dx > 36) dx >>= 1, dy >>= 1;
            dx = 36;
        }
        if (dy < -36) {
            while (dy < -36) dx >>= 1, dy >>= 1;
            dy = -18;
        }
        if (dy > 36) {
            while (dy > 36) dx >>= 1, dy >>= 1;
            dy = 36;
        }
    } else {
        while (magnitude(dx) > 100) dx >>= 1, dy >>= 1;
        while (magnitude(dy) > 100) dx >>= 1, dy >>= 1;
    }
    stepAxis(&View.sectorX, &View.offsetX, Flight.targetX, Flight.targetOffsetX, dx);
    stepAxis(&View.sectorY, &View.offsetY, Flight.targetY, Flight.targetOffsetY, dy);
    if (View.sectorX != Flight.targetX || View.sectorY != Flight.targetY ||
        View.offsetX != Flight.targetOffsetX || View.offsetY != Flight.targetOffsetY)
        return;
    if (!Flight.wander) {
        Flight.active = 0;
        return;
    }
    Flight.targetX = (runtimeRandom() & 255) + View.sectorX - 127;
    Flight.targetY = (runtimeRandom() & 255) + View.sectorY - 127;
    Flight.targetOffsetX = (runtimeRandom() & 255) - 128;
    Flight.targetOffsetY = (runtimeRandom() & 255) - 128;
}
