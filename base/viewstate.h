// The shell's navigation state, read by every screen: which screen is open, where the star map
// looks, the trade centre, the toggles, the page scroll and the shared page text.
// All of it is changed only by the window procedure and the builders it calls.
#pragma once

#include "base/pagetext.h"

#include <cstdint>

enum ScreenMode : int32_t {
    StartMenu = 0,
    SaveGameList = 1,
    CommanderReport = 2,
    OrbitView = 3,
    StarMap = 4,
    GalaxyOverview = 5,
    TradeInfo = 6,
    PlanetInfo = 7,
    DatabaseInfo = 8,
    HelpScreen = 9,
    RouteInfo = 10,    // the hops of the jump route
    TradeAdvisor = 11, // the best cargo and round trips from a star
};

// A SystemId that names no star: no trade centre, no centred star.
constexpr int32_t NoSystem = -1;

struct ViewState {
    ScreenMode screen;
    int32_t sectorX, sectorY; // the sector holding the star map's view centre
    int32_t offsetX, offsetY; // -128..127: centre = sector + 0.5 - offset / 256 on each axis
    int32_t mapDistance;
    int32_t tradeCentre;       // SystemId, or NoSystem
    int32_t tradeCentrePos[3]; // x, y in 1/128 sector (sector * 128 + offset), z the height byte
    int32_t centredStar;       // SystemId or NoSystem, set by every star-map frame
    int32_t hyperspaceRange;   // 1/100 light year, -1 = none
    int32_t overviewScale;     // 1..255 sectors per two pixels
    int32_t overviewCentreX, overviewCentreY;
    int32_t pageScrollY, pageScrollX; // at most 0
    ScreenMode previousScreen;        // what the help page returns to
    int32_t savedPageScroll;
    int32_t settleCount;
    uint8_t showStalks, showGrid, showNames, showTradeRoutes, showAllShips;
    uint8_t showFeatureBar; // the feature buttons, shown once a feature was first used
    uint8_t colourMode;     // what a star's colour means on the map: 0 its spectral type
    uint8_t starFilter;     // which stars the map shows: 0 all
    int32_t toolbarSlide;   // 0..95
    uint8_t toolbarSliding;
    PageText page; // the shared page text of the text screens
};

extern ViewState View;

// Count of 10 ms ticks and 20 ms timer ticks since start.
extern uint32_t tickCount;

// The initial state that start-up sets.
void resetViewState();
// Its view, which any key on the title screen returns to: the map's place and distance, the trade
// centre, the range, the centred star, the overview and the toggles. The screen and the pages'
// state stay as they are.
void setInitialView();
