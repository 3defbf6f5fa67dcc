// The toolbar at the bottom right: seven buttons that act as their keys. The trade-page and
// planet-tree buttons slide in while a star is centred.
#include "app/content.h"
#include "app/featurebar.h"
#include "app/pages.h"
#include "app/screens.h"
#include "base/viewstate.h"
#include "gfx/framebuffer.h"
#include "gfx/primitives.h"

// Indexed by icon number. A button's hotspot code is the letter at its icon's place, so a click on
// it acts as that key would.
const char ToolbarKeys[8] = "DPSGTNM";

namespace {

// Slot k from the left shows icon SlotOrder[k]. Icons 0 and 1 take the last two slots, which lie
// past the frame's right edge until the slide brings them in.
const int32_t SlotOrder[7] = {2, 3, 4, 5, 6, 0, 1};

// Moves the slide 8 pixels a call toward 95 while a star is centred, and toward 0 otherwise,
// clamping at both ends (88 gives 96, cut to 95). The sliding flag stays set while a star is
// centred, even once the slide rests at 95.
void slide() {
    if (View.centredStar != NoSystem) {
        if (View.toolbarSlide < 96) {
            View.toolbarSlide += 8;
            if (View.toolbarSlide > 95) View.toolbarSlide = 95;
        }
        View.toolbarSliding = 1;
    } else if (View.toolbarSlide > 0) {
        View.toolbarSlide -= 8;
        if (View.toolbarSlide < 0) View.toolbarSlide = 0;
        View.toolbarSliding = 1;
    } else {
        View.toolbarSliding = 0;
    }
}

// Which icons get a hotspot on the current screen. Every icon is clickable on the star map, and
// none is clickable on the help screen.
bool clickable(int32_t icon) {
    switch (View.screen) {
    case HelpScreen: return false;
    case StarMap: return true;
    case TradeInfo:
    case PlanetInfo:
    case DatabaseInfo:
    case RouteInfo:
    case TradeAdvisor: return icon <= 1 || icon == 6;
    case GalaxyOverview: return icon == 5 || icon == 6;
    default: return icon == 6;
    }
}

bool toggleOn(int32_t icon) {
    switch (icon) {
    case 2: return View.showStalks;
    case 3: return View.showGrid;
    case 4: return View.showTradeRoutes;
    case 5: return View.showNames;
    default: return true;
    }
}

// The tests run in order, and the first that holds dims the icon. An unset toggle is dimmed on
// every screen, and icon 6 is lit only on the galaxy overview.
bool dimmed(int32_t icon) {
    int32_t s = View.screen;
    if (s == HelpScreen) return true;
    if (icon >= 2 && icon <= 4 && s != StarMap) return true;
    if (icon == 5 && (s == TradeInfo || s == PlanetInfo || s == DatabaseInfo || s == RouteInfo ||
                      s == TradeAdvisor))
        return true;
    if (s == GalaxyOverview && icon != 5 && icon != 6) return true;
    if (icon <= 1 && View.centredStar == NoSystem) return true;
    if (!toggleOn(icon)) return true;
    if (icon == 6 && s != GalaxyOverview) return true;
    return false;
}

} // namespace

void drawToolbar() {
    slide();
    // Seven 48-pixel buttons start 240 pixels left of the right edge. At slide 0 the last two lie
    // off screen. At 95 they are in, with one pixel still past the edge.
    int32_t left = Frame.width - 240 - View.toolbarSlide, top = Frame.height - 48;
    int32_t slot = 0;
    for (int32_t k = 0; k < 7; k++) {
        int32_t icon = SlotOrder[k];
        int32_t x = left + 48 * k;
        // Set at the front of the list, the buttons win over what the screen registered.
        if (clickable(icon))
            setHotspotAt(slot++, x + 2, Frame.height - 46, 44, 44, ToolbarKeys[icon]);
        // Dimmed icons are drawn with shift 4 and the others with 3.
        blitIntensity(x, top, 48, 48, ToolbarIcons + icon * 48 * 48, dimmed(icon) ? 4 : 3);
    }
    // The feature bar gets the next free hotspot slot, so its hotspots follow the toolbar's.
    drawFeatureBar(slot);
}
