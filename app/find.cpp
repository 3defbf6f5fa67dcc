// Find a star by name and fly the map to it.
#include "app/entry.h"
#include "base/viewstate.h"
#include "galaxy/findname.h"

#include <cstdio>
#include <cstring>

void findSystemByName(const char* text, int32_t cx, int32_t cy, int32_t jump) {
    FoundStar found;
    if (!findStarByName(text, cx, cy, &found)) return; // the entry keeps what was typed
    std::snprintf(Entry.text, sizeof Entry.text, "%s", found.name);
    Entry.length = static_cast<int32_t>(std::strlen(Entry.text));
    Flight.active = 1;
    Flight.wander = 0;
    Flight.targetX = found.sectorX;
    Flight.targetY = found.sectorY;
    Flight.targetOffsetX = found.offsetX;
    Flight.targetOffsetY = found.offsetY;
    if (jump) {
        View.sectorX = found.sectorX;
        View.sectorY = found.sectorY;
        View.offsetX = found.offsetX;
        View.offsetY = found.offsetY;
    }
}
