// The list of clickable rectangles of the last frame; the first match wins.
#include "gfx/pixelmath.h"
#include "gfx/primitives.h"

#include <cstdint>

static constexpr Hotspot Terminator = {-1, -1, -1, -1, -1};

// Empty until the first frame clears it.
Hotspot Hotspots[HotspotRoom + 1] = {Terminator};
int32_t HotspotCount;

void clearHotspots() {
    Hotspots[0] = Terminator;
    HotspotCount = 0;
}

// The far edge of a hotspot; one that would pass the end of the 32-bit range stops there.
static int32_t farEdge(int32_t start, int32_t size) {
    return saturateToInt32(static_cast<int64_t>(start) + size);
}

static void appendRecord(const Hotspot& record) {
    if (HotspotCount >= HotspotRoom) return;
    Hotspots[HotspotCount] = record;
    HotspotCount++;
    Hotspots[HotspotCount] = Terminator;
}

void addHotspot(int32_t x, int32_t y, int32_t w, int32_t h, int32_t code) {
    appendRecord(Hotspot{x, y, farEdge(x, w), farEdge(y, h), code});
}

void setHotspotAt(int32_t slot, int32_t x, int32_t y, int32_t w, int32_t h, int32_t code) {
    if (slot < 0 || slot > HotspotCount) return;
    if (slot < HotspotCount) {
        // The displaced hotspot moves to the end, or is dropped from a full list.
        appendRecord(Hotspots[slot]);
    } else {
        // The slot is the terminator: the call appends, and a full list refuses it so that the
        // terminator stays in place.
        if (HotspotCount >= HotspotRoom) return;
        HotspotCount++;
        Hotspots[HotspotCount] = Terminator;
    }
    Hotspots[slot] = Hotspot{x, y, farEdge(x, w), farEdge(y, h), code};
}

int32_t hitTest(int32_t x, int32_t y) {
    for (int32_t i = 0; i < HotspotRoom && Hotspots[i].code != -1; i++) {
        const Hotspot& h = Hotspots[i];
        if (x >= h.left && x < h.right && y >= h.top && y < h.bottom && h.code != 0) return h.code;
    }
    return 0;
}
