// Find a star by name and fly the map to it.
#include "app/entry.h"
#include "app/history.h"
#include "base/viewstate.h"
#include "galaxy/findname.h"

#include <cstdio>
#include <cstring>

void flyToStar(const FoundStar& star, int32_t jump) {
    rememberPlace(star.sectorX, star.sectorY, star.offsetX, star.offsetY, star.name);
    std::snprintf(Entry.text, sizeof Entry.text, "%s", star.name);
    Entry.length = static_cast<int32_t>(std::strlen(Entry.text));
    Flight.active = 1;
    Flight.wander = 0;
    Flight.targetX = star.sectorX;
    Flight.targetY = star.sectorY;
    Flight.targetOffsetX = star.offsetX;
    Flight.targetOffsetY = star.offsetY;
    if (jump) {
        View.sectorX = star.sectorX;
        View.sectorY = star.sectorY;
        View.offsetX = star.offsetX;
        View.offsetY = star.offsetY;
    }
}

void findSystemByName(const char* text, int32_t cx, int32_t cy, int32_t jump) {
    FoundStar found;
    if (findStarByName(text, cx, cy, &found)) flyToStar(found, jump);
    // A miss: the entry keeps what was typed.
}
