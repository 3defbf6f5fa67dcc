/*
 * Holds the one shared ViewState and the tick counter. setInitialView puts the map, trade centre,
 * toggles and overview at home, and resetViewState also opens the title screen, zeroes the page
 * state and empties the page.
 */
#include "base/viewstate.h"

ViewState View;
uint32_t tickCount;

void setInitialView() {
    View.sectorX = 5912;
    View.sectorY = 5412;
    View.offsetX = 0;
    View.offsetY = -32;
    View.mapDistance = 300;
    // The trade centre packs y above the 13 bits that hold x: (5412 << 13) | 5912 = 44,341,016.
    // Its position is 5912 × 128 across and 5412 × 128 + 16 down.
    View.tradeCentre = (5412 << 13) | 5912;
    View.tradeCentrePos[0] = 5912 * 128;
    View.tradeCentrePos[1] = 5412 * 128 + 16;
    View.tradeCentrePos[2] = -54;
    View.centredStar = 0;
    View.hyperspaceRange = -1;
    View.overviewScale = 1;
    View.overviewCentreX = 5912;
    View.overviewCentreY = 5412;
    View.showStalks = View.showGrid = View.showNames = View.showTradeRoutes = 1;
    View.showAllShips = 1;
}

void resetViewState() {
    View.screen = StartMenu;
    setInitialView();
    View.pageScrollY = 0;
    View.pageScrollX = 0;
    View.previousScreen = StartMenu;
    View.savedPageScroll = 0;
    View.settleCount = 0;
    View.showFeatureBar = 0;
    View.colourMode = 0;
    View.starFilter = 0;
    View.toolbarSlide = 0;
    View.toolbarSliding = 0;
    clearPage(View.page);
}
