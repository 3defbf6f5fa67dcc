// Keys and their commands: what each key does on each screen, the start positions, and the
// pages the keys open.
#include "app/entry.h"
#include "app/featurebar.h"
#include "app/features.h"
#include "app/history.h"
#include "app/input.h"
#include "app/savegames.h"
#include "app/screens.h"
#include "app/shell.h"
#include "base/viewstate.h"
#include "commander/clipboard.h"
#include "commander/report.h"
#include "commander/savegame.h"
#include "galaxy/bodies.h"
#include "galaxy/planetpage.h"
#include "galaxy/survey.h"
#include "galaxy/tradepage.h"
#include "gfx/framebuffer.h"
#include "gfx/primitives.h"
#include "model/orbitobjects.h"
#include "model/orbitview.h"

// ---- Pages ------------------------------------------------------------------------------------

int32_t tradePageStar = NoSystem;

namespace {

// The star of the planet tree last built. With tradePageStar it is the star that "V" rebuilds
// the open page for, which need not be the centred star (a clicked label, a star of a route).
SystemId planetPageStar;

// Sets tradePageStar before building, so that "V" can later rebuild this same star's page after
// the variant changes. The trade centre passed in is the stored star and its stored position, not
// the centred star.
void buildTradePage(SystemId id) {
    tradePageStar = static_cast<int32_t>(id);
    // The position comes from tradeCentrePos, which useStartPosition and
    // makeCentredStarTheTradeCentre keep in step with View.tradeCentre; it is not worked out again
    // here.
    TradeCentre centre = {View.tradeCentre, View.tradeCentrePos[0], View.tradeCentrePos[1],
                          View.tradeCentrePos[2]};
    tradeScreenText(id, centre, View.page);
}

void buildPlanetPage(SystemId id) {
    planetScreenText(id, View.page);
    // Recorded after the tree is built; "V" rebuilds the planet page for this star, even once the
    // map has been centred elsewhere.
    planetPageStar = id;
}

} // namespace

void showTradePage(SystemId id) {
    buildTradePage(id);
    View.screen = TradeInfo;
    // A newly shown page always opens at its top, whatever the previous page's scroll was.
    View.pageScrollY = 0;
}

void showPlanetPage(SystemId id) {
    buildPlanetPage(id);
    View.screen = PlanetInfo;
    View.pageScrollY = 0;
}

void showCommanderReport() {
    View.screen = CommanderReport;
    View.pageScrollY = 0; // the report opens at its top, also after a scrolled save-game list
    buildCommanderReport(View.page);
}

namespace {

void showSaveGameList() {
    // When no list can be made, the screen and its scroll stay as they were.
    if (!listSaveGames()) return;
    View.screen = SaveGameList;
    View.pageScrollY = 0;
}

// Works as a toggle. Opening saves the screen and its scroll, and a second press restores both.
// Space and Escape also leave help, but they use their own rules.
void openHelp() {
    setCursor(CursorArrow);
    if (View.screen == HelpScreen) {
        View.screen = View.previousScreen;
        View.pageScrollY = View.savedPageScroll;
        return;
    }
    View.previousScreen = View.screen;
    View.savedPageScroll = View.pageScrollY;
    View.screen = HelpScreen;
    View.pageScrollY = 0;
}

// The orbit view of the centred star's generated system, from the planet page.
void showGeneratedOrbitView() {
    // Static, so each call reuses and overwrites the same storage for the generated bodies.
    static SystemBodies bodies;
    if (View.centredStar == NoSystem) return;
    // A result of zero or less leaves the planet page showing and the orbit objects untouched.
    if (generateSystemOrFail(static_cast<SystemId>(View.centredStar), bodies) <= 0) return;
    buildOrbitObjects(bodies);
    // Key '4' clears this flag when it loads a save game, so the orbit view can tell a generated
    // system from a saved one.
    orbitViewShowsGenerated = true;
    orbitFocus = 0;
    View.screen = OrbitView;
}

// ---- Start positions ---------------------------------------------------------------------------

struct StartPosition {
    int32_t sectorX, sectorY, starIndex, offsetX, offsetY, posX, posY, posZ, range;
};
// Keys '1' to '3' pick these by key - '1'. Each offset is -2 times the star's place within its
// sector, as takeMapToStar sets it. For example, posX 5911 * 128 - 11 gives offsetX 22, and posY +
// 16 gives offsetY -32.
const StartPosition StartPositions[3] = {
    {5911, 5412, 1, 22, 78, 5911 * 128 - 11, 5412 * 128 - 39, -26, 800},
    {5912, 5412, 0, 0, -32, 5912 * 128, 5412 * 128 + 16, -54, 0},
    {5909, 5406, 0, -96, -96, 5909 * 128 + 48, 5406 * 128 + 48, 0, 800},
};

void useStartPosition(const StartPosition& p) {
    SystemId star = makeSystemId(p.sectorX, p.sectorY, p.starIndex);
    char name[20];
    starNameById(star, name);
    // The place is remembered before the view moves, so it joins the back and forward history.
    rememberPlace(p.sectorX, p.sectorY, p.offsetX, p.offsetY, name);
    View.screen = StarMap;
    View.mapDistance = 300;
    View.sectorX = p.sectorX;
    View.sectorY = p.sectorY;
    View.offsetX = p.offsetX;
    View.offsetY = p.offsetY;
    View.tradeCentre = static_cast<int32_t>(makeSystemId(p.sectorX, p.sectorY, p.starIndex));
    View.tradeCentrePos[0] = p.posX;
    View.tradeCentrePos[1] = p.posY;
    View.tradeCentrePos[2] = p.posZ;
    // A range of 0, as the second position has, makes the advisor fall back on its default radius,
    // since that range reaches no star.
    View.hyperspaceRange = p.range;
}

// The whole view that start-up sets, for any key on the title screen: the map's place, the trade
// centre, the range, the overview, the centred star, the toggles and the galaxy's variant.
void useInitialView() {
    // The variant is reset before setInitialView, so the first frame uses the start-up prices.
    galaxyVariant = 1;
    char name[20];
    starNameById(makeSystemId(HomeSectorX, HomeSectorY, 0), name);
    rememberPlace(HomeSectorX, HomeSectorY, 0, -32, name);
    setInitialView();
    View.screen = StarMap;
}

// ---- The map's commands ------------------------------------------------------------------------

void makeCentredStarTheTradeCentre() {
    // With no centred star, the trade centre stays as it is.
    if (View.centredStar == NoSystem) return;
    SystemId id = static_cast<SystemId>(View.centredStar);
    View.tradeCentre = View.centredStar;
    // The sector list must be loaded before CurrentSectorList is indexed by the star's index.
    loadCurrentSectorList(systemSectorX(id), systemSectorY(id));
    const StarRecord& star = CurrentSectorList[systemStarIndex(id)];
    // The position is the sector times 128 plus the star's place in it. For example, sector 5911
    // with star.x 40 gives 756648.
    View.tradeCentrePos[0] = static_cast<int32_t>(systemSectorX(id)) * 128 + star.x;
    View.tradeCentrePos[1] = static_cast<int32_t>(systemSectorY(id)) * 128 + star.y;
    View.tradeCentrePos[2] = star.z;
}

// Any nonzero value becomes 0, and 0 becomes 1.
void toggle(uint8_t* flag) {
    *flag = *flag ? 0 : 1;
}

} // namespace

// The scroll is 0 at the top and grows negative downward. Only the top is clamped here, so
// scrolling up never passes the page's first line.
void scrollPage(int32_t by) {
    View.pageScrollY += by;
    if (View.pageScrollY > 0) View.pageScrollY = 0;
}

// ---- Keys -------------------------------------------------------------------------------------

void keyDown(int32_t key, bool repeat) {
    // Any pressed key cancels a fly-to that is under way.
    if (Flight.active) stopFlyTo();
    int32_t screen = View.screen;
    bool shift = platformKeyHeld(KeyShift);
    switch (key) {
    case KeyPadPlus:
        // The overview's scale stays within 1 to 254. The settle count of 12 is set on each
        // change.
        if (screen == GalaxyOverview && View.overviewScale >= 2) {
            View.overviewScale--;
            View.settleCount = 12;
        } else if (screen == StarMap && View.mapDistance >= 101) {
            View.mapDistance -= 10;
        } else if (screen == OrbitView) {
            // Shift moves the depth by a fixed 1000; otherwise it is scaled by 1.1.
            View3D.viewDepth = shift ? View3D.viewDepth + 1000.0 : View3D.viewDepth * 1.1;
        }
        break;
    case KeyPadMinus:
        if (screen == GalaxyOverview && View.overviewScale < 254) {
            View.overviewScale++;
            View.settleCount = 12;
        } else if (screen == StarMap) {
            View.mapDistance += 10;
        } else if (screen == OrbitView) {
            View3D.viewDepth = shift ? View3D.viewDepth - 1000.0 : View3D.viewDepth * (1 / 1.1);
            // The depth never goes below 64, whether it was divided or had 1000 taken off.
            if (View3D.viewDepth < 64.0) View3D.viewDepth = 64.0;
        }
        break;
    case KeyLeft:
        if (screen == StarMap && platformKeyHeld(KeyAlt))
            goBack(); // and the map does not scroll
        else if (screen == StarMap || screen == GalaxyOverview)
            Input.held.left = 1;
        break;
    case KeyRight:
        if (screen == StarMap && platformKeyHeld(KeyAlt))
            goForward();
        else if (screen == StarMap || screen == GalaxyOverview)
            Input.held.right = 1;
        break;
    case KeyBracketLeft:
        if (screen == StarMap) goBack();
        break;
    case KeyBracketRight:
        if (screen == StarMap) goForward();
        break;
    // Held arrows move the maps only; on the orbit view they would scroll the star map unseen.
    case KeyUp:
        if (scrollsAsAPage(screen))
            scrollPage((plainLineHeight() + 2) >> 1);
        else if (screen == StarMap || screen == GalaxyOverview)
            Input.held.up = 1;
        break;
    case KeyDown:
        if (scrollsAsAPage(screen))
            View.pageScrollY -= (plainLineHeight() + 2) >> 1;
        else if (screen == StarMap || screen == GalaxyOverview)
            Input.held.down = 1;
        break;
    case KeyPageUp:
        // pageStep gives how far one press of Page Up or Page Down moves.
        if (scrollsAsAPage(screen)) scrollPage(pageStep());
        break;
    case KeyPageDown:
        if (scrollsAsAPage(screen)) View.pageScrollY -= pageStep();
        break;
    case KeyHome:
        if (scrollsAsAPage(screen)) View.pageScrollY = 0;
        break;
    case KeyEscape:
        // On the advisor's page the first Escape stops its search.
        if (screen == TradeAdvisor && stopAdvisorSearch()) break;
        // On the map Escape first stops the route's search or clears the route, then stops the
        // advisor's search.
        if (screen == StarMap && (routeEscape() || stopAdvisorSearch())) break;
        if (screen == StarMap) {
            // The auto-repeat of a held Escape does not close the window; only a fresh press does.
            if (repeat) return;
            // The timer is stopped before the window goes, so no tick arrives for a window that no
            // longer exists.
            platformStopTimer(TimerId);
            platformDestroyWindow();
            return;
        }
        if (screen == HelpScreen) {
            int32_t before = View.previousScreen;
            // Help goes back only to the trade page, the title screen or the planet page. From any
            // other screen, Escape on help lands on the star map.
            View.screen = before == TradeInfo || before == StartMenu || before == PlanetInfo
                              ? static_cast<ScreenMode>(before)
                              : StarMap;
        } else {
            View.screen = StarMap;
        }
        break;
    default: break;
    }
    // The offsets are normalised after every key, carrying any overflow of the offset into the
    // sector number.
    normaliseOffset(&View.offsetX, &View.sectorX);
    normaliseOffset(&View.offsetY, &View.sectorY);
    composeFrame();
}

namespace {

bool isStartMenuKey(int32_t key) {
    // These keys keep their own meaning on the title screen. Any other key leaves it for the
    // initial view.
    return key == KeyEscape || key == 'H' || key == KeyF1 || (key >= '1' && key <= '5');
}

} // namespace

void takeMapToStar(SystemId id) {
    // The star is remembered before the view moves, for the back and forward history.
    rememberStar(id);
    View.sectorX = static_cast<int32_t>(systemSectorX(id));
    View.sectorY = static_cast<int32_t>(systemSectorY(id));
    loadCurrentSectorList(systemSectorX(id), systemSectorY(id));
    const StarRecord& star = CurrentSectorList[systemStarIndex(id)];
    // The offsets are -2 times the star's place, which puts the star at the map's centre. For
    // example, star.x 48 gives offsetX -96.
    View.offsetX = -2 * star.x;
    View.offsetY = -2 * star.y;
}

// A released key, or a clicked button standing for one: the commands.
void keyCommand(int32_t key) {
    if (tickCount < 10) return; // a key still held at start-up does not leave the title screen
    int32_t screen = View.screen;
    if (screen == StartMenu && !isStartMenuKey(key)) {
        clearHeldArrows();
        useInitialView();
        composeFrame();
        return;
    }
    bool ctrl = platformKeyHeld(KeyControl);
    // The feature bar is switched on and stays on; nothing here switches it off.
    if (isFeatureKey(key)) View.showFeatureBar = 1; // the features' buttons, once one is asked for
    // On the advisor's page, B, R and Ctrl+C are handled first. Any other key falls through to the
    // commands below.
    if (screen == TradeAdvisor && advisorPageKey(key)) {
        composeFrame();
        return;
    }
    switch (key) {
    case KeySpace:
        setCursor(CursorArrow);
        if (screen == CommanderReport || screen == TradeInfo || screen == PlanetInfo ||
            screen == DatabaseInfo || screen == RouteInfo || screen == TradeAdvisor) {
            backToMap();
        } else if (screen == HelpScreen) {
            View.screen = View.previousScreen;
            View.pageScrollY = View.savedPageScroll;
        }
        break;
    case KeyLeft:
    case KeyRight:
    case KeyUp:
    case KeyDown: releaseHeldArrow(key); break;
    case '1':
    case '2':
    case '3':
        // The key picks StartPositions 0 to 2.
        if (screen == StartMenu) useStartPosition(StartPositions[key - '1']);
        break;
    case '4':
        if (screen == StartMenu) {
            // The most recent save is opened, its orbit view is marked as not generated, and held
            // arrows are cleared before the report shows.
            openMostRecentSaveGame();
            orbitViewShowsGenerated = false;
            clearHeldArrows();
            showCommanderReport();
        }
        break;
    case '5':
        if (screen == StartMenu) showSaveGameList();
        break;
    case 'C':
        // Plain C takes the map to the trade centre, while Ctrl+C makes the centred star the trade
        // centre.
        if (screen == StarMap && !ctrl) {
            if (View.tradeCentre != NoSystem)
                takeMapToStar(static_cast<SystemId>(View.tradeCentre));
        } else if (screen == StarMap)
            makeCentredStarTheTradeCentre();
        else if (screen == GalaxyOverview) {
            View.overviewCentreX = View.sectorX;
            View.overviewCentreY = View.sectorY;
        } else if (screen == TradeInfo && ctrl)
            copyTextToClipboard(View.page.text);
        else if (screen == PlanetInfo && ctrl)
            copyPlanetTree();
        else if (screen == RouteInfo && ctrl)
            copyRoutePage();
        break;
    case 'D':
        if (screen == TradeInfo)
            backToMap();
        else if (screen != StartMenu && View.centredStar != NoSystem)
            showTradePage(static_cast<SystemId>(View.centredStar));
        break;
    case 'F':
        if (screen == StarMap) startEntry(EntryFind);
        break;
    case 'G':
        if (screen == StarMap) toggle(&View.showGrid);
        break;
    case 'H':
    case KeyF1: openHelp(); break;
    case 'I':
        if (screen == DatabaseInfo)
            backToMap();
        else if (screen != StartMenu) {
            View.screen = DatabaseInfo;
            View.pageScrollY = 0;
            surveyScreenText(View.page);
        }
        break;
    case 'L':
        if (screen != StartMenu) showSaveGameList();
        break;
    case 'M':
        if (screen == StarMap) {
            View.screen = GalaxyOverview;
            // The overview has no centred star, and it opens centred on the map's current sector.
            View.centredStar = NoSystem;
            View.overviewCentreX = View.sectorX;
            View.overviewCentreY = View.sectorY;
            View.settleCount = 12;
        } else if (screen == GalaxyOverview) {
            backToMap();
        }
        break;
    case 'N':
        if (screen == StarMap || screen == GalaxyOverview) toggle(&View.showNames);
        break;
    case 'P':
        // P switches between the commander report and the orbit view. From other pages it opens or
        // closes the planet page.
        if (screen == CommanderReport)
            View.screen = OrbitView;
        else if (screen == OrbitView) {
            View.pageScrollY = 0;
            View.screen = CommanderReport;
        } else if (screen == PlanetInfo)
            backToMap();
        else if (screen != StartMenu && View.centredStar != NoSystem)
            showPlanetPage(static_cast<SystemId>(View.centredStar));
        break;
    case 'Q':
        if (screen == CommanderReport)
            backToMap();
        else if (screen != StartMenu)
            showCommanderReport();
        break;
    case 'R':
        // R means the range entry on the map, but the generated orbit view on the planet page.
        if (screen == StarMap)
            startEntry(EntryRange);
        else if (screen == PlanetInfo)
            showGeneratedOrbitView();
        break;
    case 'S':
        if (screen == OrbitView)
            toggle(&View.showAllShips);
        else if (screen == StarMap)
            toggle(&View.showStalks);
        break;
    case 'T':
        if (screen == StarMap) toggle(&View.showTradeRoutes);
        break;
    case 'J': routeKey(); break;
    case RoutePageKey: routePageKey(); break;
    case 'B': advisorKey(); break;
    case 'O': colourModeKey(); break;
    case 'U': filterKey(); break;
    case 'V': {
        if (screen == StartMenu) break;
        // Flipping the variant changes every price. The advisor's tick notices and searches again,
        // while the open page is rebuilt here.
        galaxyVariant = galaxyVariant ? 0 : 1;
        // The page rebuilt is the one shown, or the one the help page goes back to.
        int32_t page = screen == HelpScreen ? View.previousScreen : screen;
        if (page == PlanetInfo)
            buildPlanetPage(planetPageStar);
        else if (page == TradeInfo && tradePageStar != NoSystem)
            buildTradePage(static_cast<SystemId>(tradePageStar));
        break;
    }
    default: break;
    }
    composeFrame();
}
