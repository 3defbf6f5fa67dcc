// The list of clickable rectangles of the last frame; the first match wins.
#include "gfx/primitives.h"

Hotspot Hotspots[HotspotRoom + 1];
int32_t HotspotCount;

static const Hotspot Terminator = {-1, -1, -1, -1, -1};

void clearHotspots() {
    Hotspots[0] = Terminator;
    HotspotCount = 0;
}

void addHotspot(int32_t x, int32_t y, int32_t w, int32_t h, int32_t code) {
    if (HotspotCount >= HotspotRoom) return;
    Hotspots[HotspotCount] = Hotspot{x, y, x + w, y + h, code};
    HotspotCount++;
    Hotspots[HotspotCount] = Terminator;
}

void setHotspotAt(int32_t slot, int32_t x, int32_t y, int32_t w, int32_t h, int32_t code) {
    if (slot < 0 || slot > HotspotCount) return;
    Hotspot old = Hotspots[slot];
    // The displaced hotspot moves to the end; a displaced terminator simply stays last.
    if (slot < HotspotCount)
        addHotspot(old.left, old.top, old.right - old.left, old.bottom - old.top, old.code);
    else if (HotspotCount >= HotspotRoom)
        return;
    Hotspots[slot] = Hotspot{x, y, x + w, y + h, code};
    if (slot == HotspotCount) {
        HotspotCount++;
        Hotspots[HotspotCount] = Terminator;
    }
}

int32_t hitTest(int32_t x, int32_t y) {
    for (int32_t i = 0; i < HotspotRoom && Hotspots[i].code != -1; i++) {
        const Hotspot& h = Hotspots[i];
        if (x >= h.left && x < h.right && y >= h.top && y < h.bottom && h.code != 0) return h.code;
    }
    return 0;
}
