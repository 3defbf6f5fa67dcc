// The feature buttons above the toolbar. A lit button shows its feature at work on the map.
#include "app/featurebar.h"

#include "app/content.h"
#include "app/features.h"
#include "base/viewstate.h"
#include "gfx/framebuffer.h"
#include "gfx/primitives.h"

const char FeatureKeys[5] = "JBOU";

namespace {

struct FeatureButton {
    char key;
    bool (*lit)();
};
// Each button's index k picks both its key here and the k-th 48 x 48 picture in FeatureIcons, so
// this order must match that data and FeatureKeys.
const FeatureButton Buttons[4] = {
    {'J', routeShown},
    {'B', advisorRingsShown},
    {'O', colourModeOn},
    {'U', filterOn},
};

} // namespace

bool isFeatureKey(int32_t key) {
    for (const FeatureButton& b : Buttons)
        if (b.key == key) return true;
    return false;
}

int32_t drawFeatureBar(int32_t slot) {
    // The route's hotspots are registered first, even when the column is hidden or another screen
    // shows.
    slot = addRouteHotspots(slot);
    if (!View.showFeatureBar || View.screen != StarMap) return slot;
    int32_t x = Frame.width - 48;
    for (int32_t k = 0; k < 4; k++) {
        // The column stacks upward: k = 0 gives a top edge of height - 240, k = 3 gives height -
        // 96. Each hotspot is inset 2 pixels on every side, 44 x 44.
        int32_t y = Frame.height - 96 - 48 * (3 - k);
        setHotspotAt(slot++, x + 2, y + 2, 44, 44, Buttons[k].key);
        blitIntensity(x, y, 48, 48, FeatureIcons + k * 48 * 48, Buttons[k].lit() ? 3 : 4);
    }
    return slot;
}
