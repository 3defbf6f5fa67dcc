// Back and forward through the places the star map was taken to.
#include "app/history.h"

#include "app/entry.h"
#include "base/viewstate.h"

#include <cstdio>
#include <cstring>

namespace {

// A list with a cursor: current indexes the place the view was last taken to, the places after it
// are the Forward steps, and count never passes MaxPlaces.
struct History {
    Place places[MaxPlaces];
    int32_t count;
    int32_t current; // -1 while empty
    char notice[32]; // empty when none is shown
};
// Empty at start, with current -1, so both goBack and goForward index out of range and return
// false.
History Visited = {{}, 0, -1, {0}};

Place makePlace(int32_t sectorX, int32_t sectorY, int32_t offsetX, int32_t offsetY,
                const char* name) {
    Place p;
    p.sectorX = sectorX;
    p.sectorY = sectorY;
    p.offsetX = offsetX;
    p.offsetY = offsetY;
    copyName(p.name, name);
    return p;
}

bool viewIsAt(const Place& p) {
    return View.sectorX == p.sectorX && View.sectorY == p.sectorY && View.offsetX == p.offsetX &&
           View.offsetY == p.offsetY;
}

bool samePlace(const Place& a, const Place& b) {
    return a.sectorX == b.sectorX && a.sectorY == b.sectorY && a.offsetX == b.offsetX &&
           a.offsetY == b.offsetY;
}

// A place without a star is called by its sector, as the status line shows sectors.
void sectorName(int32_t sectorX, int32_t sectorY, char out[20]) {
    char full[40];
    // Relative to home, as the status line counts: sector 5,3 with home 2,1 is named "Sector 3,2".
    std::snprintf(full, sizeof full, "Sector %d,%d", sectorX - HomeSectorX, sectorY - HomeSectorY);
    copyName(out, full);
}

void append(const Place& p) {
    // Taking the view to the current place again adds nothing.
    if (Visited.current >= 0 && samePlace(Visited.places[Visited.current], p)) return;
    Visited.count = Visited.current + 1; // the places stepped back over are dropped
    // When full, the oldest place is shifted out so the new one still goes at the end.
    if (Visited.count == MaxPlaces) {
        std::memmove(&Visited.places[0], &Visited.places[1], sizeof(Place) * (MaxPlaces - 1));
        Visited.count--;
    }
    Visited.places[Visited.count++] = p;
    Visited.current = Visited.count - 1;
}

// The view the player moved to by hand since the last place, named by its centred star.
void keepTheViewLeft() {
    // Nothing is kept while the list is empty or while the view still sits at the current place.
    if (Visited.current < 0 || viewIsAt(Visited.places[Visited.current])) return;
    char name[20];
    if (View.centredStar != NoSystem)
        starNameById(static_cast<SystemId>(View.centredStar), name);
    else
        sectorName(View.sectorX, View.sectorY, name);
    append(makePlace(View.sectorX, View.sectorY, View.offsetX, View.offsetY, name));
}

// An index outside the list returns false and changes nothing. Otherwise the flight stops first,
// so flyToStep cannot carry the view away, and the notice reads "Back: name" or "Forward: name".
bool stepTo(int32_t index, const char* word) {
    if (index < 0 || index >= Visited.count) return false;
    Visited.current = index;
    const Place& p = Visited.places[index];
    stopFlyTo();
    View.sectorX = p.sectorX;
    View.sectorY = p.sectorY;
    View.offsetX = p.offsetX;
    View.offsetY = p.offsetY;
    std::snprintf(Visited.notice, sizeof Visited.notice, "%s: %s", word, p.name);
    return true;
}

} // namespace

void rememberPlace(int32_t sectorX, int32_t sectorY, int32_t offsetX, int32_t offsetY,
                   const char* name) {
    // The view the player left is appended first, so Back returns there before the previous
    // remembered place.
    keepTheViewLeft();
    char fallback[20];
    if (!name || !*name) {
        sectorName(sectorX, sectorY, fallback);
        name = fallback;
    }
    append(makePlace(sectorX, sectorY, offsetX, offsetY, name));
}

void rememberStar(SystemId id) {
    uint32_t x = systemSectorX(id), y = systemSectorY(id), index = systemStarIndex(id);
    int32_t offsetX = 0, offsetY = 0;
    // The offsets come from the star's position only when its index lies inside the loaded sector
    // list (a star at x = 10 gives offsetX -20). Otherwise the place is the sector's centre.
    if (static_cast<int32_t>(index) < loadCurrentSectorList(x, y)) {
        offsetX = -2 * CurrentSectorList[index].x;
        offsetY = -2 * CurrentSectorList[index].y;
    }
    char name[20];
    starNameById(id, name);
    rememberPlace(static_cast<int32_t>(x), static_cast<int32_t>(y), offsetX, offsetY, name);
}

bool goBack() {
    return stepTo(Visited.current - 1, "Back");
}

bool goForward() {
    return stepTo(Visited.current + 1, "Forward");
}

const char* historyNotice() {
    return Visited.notice[0] ? Visited.notice : nullptr;
}

void clearHistoryNotice() {
    Visited.notice[0] = 0;
}

int32_t placeCount() {
    return Visited.count;
}

int32_t currentPlace() {
    return Visited.current;
}

// Unchecked: i must lie in 0 to placeCount() - 1.
const Place& placeAt(int32_t i) {
    return Visited.places[i];
}

void clearHistory() {
    // The stored places stay in the array, but a count of 0 hides them.
    Visited.count = 0;
    Visited.current = -1;
    Visited.notice[0] = 0;
}
