// The window procedure: every key, click, drag, wheel turn and tick arrives here, and this is the
// one place where the shell's state changes.
#include "app/config.h"
#include "app/entry.h"
#include "app/screens.h"
#include "app/shell.h"
#include "app/viewstate.h"
#include "commander/clipboard.h"
#include "commander/report.h"
#include "commander/savegame.h"
#include "galaxy/bodies.h"
#include "galaxy/planetpage.h"
#include "galaxy/survey.h"
#include "galaxy/tradepage.h"
#include "gfx/framebuffer.h"
#include "gfx/primitives.h"
#include "model/orbitview.h"
#include "model/shipmodel.h"
#include "text/text.h"

namespace {

// Arrow keys held down on the maps; the tick scrolls while they are.
struct HeldArrows {
    uint8_t down, up, left, right;
};
HeldArrows held;

uint8_t dragging;    // between right button down and up
uint8_t dragScrolls; // a right-button drag may move the view
int32_t lastMouseX, lastMouseY;
int32_t hoverCode = -1; // the hotspot under the mouse (code & 0xFFF), or -1
bool hoverOnObject;     // that hotspot is an object of the orbit view (0xF000 + index)

void setHover(int32_t code) {
    hoverCode = code & 0xFFF;
    hoverOnObject = (code & 0xF000) == 0xF000;
}

void clearHover() {
    hoverCode = -1;
    hoverOnObject = false;
}

int32_t plainLineHeight() {
    return PlainFont.size >> 6;
}

// A page is the window's height less one line; a window lower than a line pages by nothing
// (rather than backwards, which would scroll past the top of the page).
int32_t pageStep() {
    int32_t step = Frame.height - plainLineHeight();
    return step > 0 ? step : 0;
}

bool isDraggableScreen(int32_t screen) {
    return screen != StartMenu && screen != SaveGameList;
}

void setCursor(CursorShape shape) {
    platformSetCursor(shape);
}

// Drags go by the positions the mouse messages carry: when moves pile up while the program is
// busy, the pointer is already further on, and each move must count from the one before it.
void rememberMouse(int32_t x, int32_t y) {
    lastMouseX = x;
    lastMouseY = y;
}

void clearHeldArrows() {
    held = HeldArrows{0, 0, 0, 0};
}

void backToMap() {
    View.screen = StarMap;
}

// ---- Pages ------------------------------------------------------------------------------------

void showTradePage(SystemId id) {
    TradeCentre centre = {View.tradeCentre, View.tradeCentrePos[0], View.tradeCentrePos[1],
                          View.tradeCentrePos[2]};
    tradeScreenText(id, centre, View.page);
    View.screen = TradeInfo;
    View.pageScrollY = 0;
}

void showPlanetPage(SystemId id) {
    planetScreenText(id, View.page);
    View.screen = PlanetInfo;
    View.pageScrollY = 0;
}

void showCommanderReport() {
    View.screen = CommanderReport;
    buildCommanderReport(View.page);
}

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
    static SystemBodies bodies;
    if (View.centredStar == NoSystem) return;
    if (generateSystemOrFail(static_cast<SystemId>(View.centredStar), bodies) <= 0) return;
    buildOrbitObjects(bodies);
    orbitViewShowsGenerated = true;
    orbitFocus = 0;
    View.screen = OrbitView;
}

// ---- Start positions ---------------------------------------------------------------------------

struct StartPosition {
    int32_t sectorX, sectorY, starIndex, offsetX, offsetY, posX, posY, posZ, range;
};
const StartPosition StartPositions[3] = {
    {5911, 5412, 1, 22, 78, 5911 * 128 - 11, 5412 * 128 - 39, -26, 800},
    {5912, 5412, 0, 0, -32, 5912 * 128, 5412 * 128 + 16, -54, 0},
    {5909, 5406, 0, -96, -96, 5909 * 128 + 48, 5406 * 128 + 48, 0, 800},
};

void useStartPosition(const StartPosition& p) {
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
    View.hyperspaceRange = p.range;
}

// The view that start-up sets, for any key on the title screen.
void useInitialView() {
    View.screen = StarMap;
    View.sectorX = HomeSectorX;
    View.sectorY = HomeSectorY;
    View.offsetX = 0;
    View.offsetY = -32;
    View.mapDistance = 300;
    View.tradeCentre = static_cast<int32_t>(makeSystemId(HomeSectorX, HomeSectorY, 0));
    View.tradeCentrePos[0] = HomeSectorX * 128;
    View.tradeCentrePos[1] = HomeSectorY * 128 + 16;
    View.tradeCentrePos[2] = -54;
    View.hyperspaceRange = -1;
}

// ---- The map's commands ------------------------------------------------------------------------

void centreOnTradeCentre() {
    if (View.tradeCentre == NoSystem) return;
    SystemId id = static_cast<SystemId>(View.tradeCentre);
    View.sectorX = static_cast<int32_t>(systemSectorX(id));
    View.sectorY = static_cast<int32_t>(systemSectorY(id));
    loadCurrentSectorList(systemSectorX(id), systemSectorY(id));
    const StarRecord& star = CurrentSectorList[systemStarIndex(id)];
    View.offsetX = -2 * star.x;
    View.offsetY = -2 * star.y;
}

void makeCentredStarTheTradeCentre() {
    if (View.centredStar == NoSystem) return;
    SystemId id = static_cast<SystemId>(View.centredStar);
    View.tradeCentre = View.centredStar;
    loadCurrentSectorList(systemSectorX(id), systemSectorY(id));
    const StarRecord& star = CurrentSectorList[systemStarIndex(id)];
    View.tradeCentrePos[0] = static_cast<int32_t>(systemSectorX(id)) * 128 + star.x;
    View.tradeCentrePos[1] = static_cast<int32_t>(systemSectorY(id)) * 128 + star.y;
    View.tradeCentrePos[2] = star.z;
}

void toggle(uint8_t* flag) {
    *flag = *flag ? 0 : 1;
}

void scrollPage(int32_t by) {
    View.pageScrollY += by;
    if (View.pageScrollY > 0) View.pageScrollY = 0;
}

// ---- Keys
// ----------------------------------------------------------------------------------------

void keyDown(int32_t key) {
    if (Flight.active) stopFlyTo();
    int32_t screen = View.screen;
    bool shift = platformKeyHeld(KeyShift);
    switch (key) {
    case KeyPadPlus:
        if (screen == GalaxyOverview && View.overviewScale >= 2) {
            View.overviewScale--;
            View.settleCount = 12;
        } else if (screen == StarMap && View.mapDistance >= 101) {
            View.mapDistance -= 10;
        } else if (screen == OrbitView) {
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
            if (View3D.viewDepth < 64.0) View3D.viewDepth = 64.0;
        }
        break;
    case KeyLeft:
        if (screen == StarMap || screen == GalaxyOverview) held.left = 1;
        break;
    case KeyRight:
        if (screen == StarMap || screen == GalaxyOverview) held.right = 1;
        break;
    case KeyUp:
        if (isTextPage(screen))
            scrollPage((plainLineHeight() + 2) >> 1);
        else
            held.up = 1;
        break;
    case KeyDown:
        if (isTextPage(screen))
            View.pageScrollY -= (plainLineHeight() + 2) >> 1;
        else
            held.down = 1;
        break;
    case KeyPageUp:
        if (isTextPage(screen)) scrollPage(pageStep());
        break;
    case KeyPageDown:
        if (isTextPage(screen)) View.pageScrollY -= pageStep();
        break;
    case KeyHome:
        if (isTextPage(screen)) View.pageScrollY = 0;
        break;
    case KeyEscape:
        if (screen == StarMap) {
            platformStopTimer(TimerId);
            platformDestroyWindow();
            return;
        }
        if (screen == HelpScreen) {
            int32_t before = View.previousScreen;
            View.screen = before == TradeInfo || before == StartMenu || before == PlanetInfo
                              ? static_cast<ScreenMode>(before)
                              : StarMap;
        } else {
            View.screen = StarMap;
        }
        break;
    default: break;
    }
    normaliseOffset(&View.offsetX, &View.sectorX);
    normaliseOffset(&View.offsetY, &View.sectorY);
    composeFrame();
}

bool isStartMenuKey(int32_t key) {
    return key == KeyEscape || key == 'H' || key == KeyF1 || (key >= '1' && key <= '5');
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
    switch (key) {
    case KeySpace:
        setCursor(CursorArrow);
        if (screen == CommanderReport || screen == TradeInfo || screen == PlanetInfo ||
            screen == DatabaseInfo) {
            backToMap();
        } else if (screen == HelpScreen) {
            View.screen = View.previousScreen;
            View.pageScrollY = View.savedPageScroll;
        }
        break;
    case KeyLeft: held.left = 0; break;
    case KeyRight: held.right = 0; break;
    case KeyUp: held.up = 0; break;
    case KeyDown: held.down = 0; break;
    case '1':
    case '2':
    case '3':
        if (screen == StartMenu) useStartPosition(StartPositions[key - '1']);
        break;
    case '4':
        if (screen == StartMenu) {
            loadMostRecentSaveGame();
            orbitViewShowsGenerated = false;
            clearHeldArrows();
            showCommanderReport();
        }
        break;
    case '5':
        if (screen == StartMenu && listSaveGames()) View.screen = SaveGameList;
        break;
    case 'C':
        if (screen == StarMap && !ctrl)
            centreOnTradeCentre();
        else if (screen == StarMap)
            makeCentredStarTheTradeCentre();
        else if (screen == GalaxyOverview) {
            View.overviewCentreX = View.sectorX;
            View.overviewCentreY = View.sectorY;
        } else if (screen == TradeInfo && ctrl)
            copyTextToClipboard(View.page.text);
        else if (screen == PlanetInfo && ctrl)
            copyPlanetTree();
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
        if (screen != StartMenu && listSaveGames()) View.screen = SaveGameList;
        break;
    case 'M':
        if (screen == StarMap) {
            View.screen = GalaxyOverview;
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
        else if (screen != StartMenu) {
            showCommanderReport();
            View.pageScrollY = 0;
        }
        break;
    case 'R':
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
    case 'V':
        if (screen == StartMenu) break;
        galaxyVariant = galaxyVariant ? 0 : 1;
        if (screen == PlanetInfo && View.centredStar != NoSystem)
            planetScreenText(static_cast<SystemId>(View.centredStar), View.page);
        else if (screen == TradeInfo && View.centredStar != NoSystem) {
            TradeCentre centre = {View.tradeCentre, View.tradeCentrePos[0], View.tradeCentrePos[1],
                                  View.tradeCentrePos[2]};
            tradeScreenText(static_cast<SystemId>(View.centredStar), centre, View.page);
        }
        break;
    default: break;
    }
    composeFrame();
}

// ---- Mouse
// ----------------------------------------------------------------------------------------

void toggleTreeRow(int32_t code, bool details) {
    if (View.screen == DatabaseInfo) {
        for (SurveyNode* n = SurveyList; n; n = n->next)
            if (n->number == (code & 0xFFF)) {
                n->flags ^= details ? 2 : 1;
                break;
            }
        return;
    }
    int32_t r = code & 255;
    if (r >= MaxBodies) return;
    if (details) {
        BodyTree[r].flags ^= 2;
        return;
    }
    BodyTree[r].flags ^= 1;
    if (!platformKeyHeld(KeyControl)) return;
    // Ctrl carries the new state down the whole branch.
    bool expanded = BodyTree[r].flags & 1;
    for (int32_t i = r + 1; i < MaxBodies && BodyTree[i].depth > BodyTree[r].depth; i++) {
        if (expanded)
            BodyTree[i].flags |= 1;
        else
            BodyTree[i].flags &= ~1;
    }
}

void leftButtonUp(int32_t x, int32_t y) {
    int32_t code = hitTest(x, y);
    if (code == 0) {
        setCursor(CursorArrow);
        return;
    }
    setCursor(CursorHand);
    if (View.screen == OrbitView && (code & 0xF000) == 0xF000) {
        orbitFocus = code & 127;
        platformRequestRepaint();
    } else if (View.screen == StarMap && static_cast<uint32_t>(code) >= 128) {
        if (code == -2) {
            startEntry(EntryNewSector);
        } else {
            showTradePage(static_cast<SystemId>(code));
            setCursor(CursorArrow);
        }
        platformRequestRepaint();
    } else if (View.screen == SaveGameList && (code & 0xF000) == 0xA000) {
        int32_t i = code & 0xFFF;
        if (i < SaveFiles.count) {
            loadSaveGame(SaveFiles.entries[i].fileName);
            orbitViewShowsGenerated = false;
            freeSaveFileList();
            showCommanderReport();
        }
        platformRequestRepaint();
    } else if ((code & 0xF000) == 0x8000 || (code & 0xF000) == 0x9000) {
        toggleTreeRow(code, (code & 0xF000) == 0x9000);
        platformRequestRepaint();
    } else {
        keyCommand(code & 127);
    }
}

void updateHover() {
    clearHover();
    int x, y;
    platformCursorPosition(&x, &y);
    int32_t code = hitTest(x, y);
    if (code != 0) {
        setCursor(CursorHand);
        setHover(code);
    }
}

// The width of one sector on the screen at the map's distance: mouse drags move the map by it.
int32_t sectorScreenWidth() {
    int32_t x0, y0, x1, y1;
    projectPoint(-128, 0, View.mapDistance, &x0, &y0);
    projectPoint(128, 0, View.mapDistance, &x1, &y1);
    int32_t s = x0 > x1 ? x0 - x1 : x1 - x0;
    return s < 1 ? 1 : s;
}

void mouseMove(int32_t x, int32_t y) {
    if (!dragging) {
        clearHover();
        int32_t code = hitTest(x, y);
        if (code != 0) {
            rememberMouse(x, y);
            setCursor(CursorHand);
            setHover(code);
            platformRequestRepaint();
            return;
        }
        setCursor(CursorArrow);
    }
    int32_t dx = lastMouseX - x, dy = lastMouseY - y;
    if (View.screen == OrbitView && dragScrolls) {
        View.pageScrollY += dy;
        View.pageScrollX += dx;
        View3D.rollAngle -= dy;
        View3D.yawAngle += dx;
        platformRequestRepaint();
    } else if (isDraggableScreen(View.screen) && dragScrolls) {
        View.pageScrollY -= dy;
        View.pageScrollX -= dx;
        if (View.pageScrollY > 0) View.pageScrollY = 0;
        if (View.pageScrollX > 0) View.pageScrollX = 0;
        if (isTextPage(View.screen) || View.screen == CommanderReport) {
            composeFrame();
        } else if (View.screen == StarMap && !platformKeyHeld(KeyShift)) {
            int32_t s = sectorScreenWidth();
            View.offsetX -= (dx * 256) / s;
            View.offsetY += (dy * 256) / s;
            while (normaliseOffset(&View.offsetX, &View.sectorX)) {
            }
            while (normaliseOffset(&View.offsetY, &View.sectorY)) {
            }
        } else if (View.screen == StarMap) {
            View.sectorX += dx;
            View.sectorY -= dy;
        } else if (View.screen == GalaxyOverview) {
            View.settleCount = 12;
            View.overviewCentreX += (dx * View.overviewScale) / 2;
            View.overviewCentreY -= (dy * View.overviewScale) / 2;
        }
        platformRequestRepaint();
    }
    if (x != lastMouseX || y != lastMouseY) {
        rememberMouse(x, y);
        platformRequestRepaint();
    }
}

void wheel(int32_t delta) {
    int32_t screen = View.screen;
    bool shift = platformKeyHeld(KeyShift);
    if (delta >= 0) {
        if (screen == OrbitView)
            View3D.viewDepth = shift ? View3D.viewDepth + 1000.0 : View3D.viewDepth * 1.1;
        else if (isTextPage(screen))
            scrollPage(plainLineHeight());
        else if (screen == GalaxyOverview && View.overviewScale < 255) {
            View.overviewScale++;
            View.settleCount = 12;
        } else if (screen == StarMap)
            View.mapDistance += 20;
    } else {
        if (screen == OrbitView) {
            View3D.viewDepth = shift ? View3D.viewDepth - 1000.0 : View3D.viewDepth * (1 / 1.1);
            if (View3D.viewDepth < 64.0) View3D.viewDepth = 64.0;
        } else if (isTextPage(screen))
            View.pageScrollY -= plainLineHeight();
        else if (screen == GalaxyOverview && View.overviewScale >= 2) {
            View.overviewScale--;
            View.settleCount = 12;
        } else if (screen == StarMap && View.mapDistance >= 131)
            View.mapDistance -= 20;
    }
    platformRequestRepaint();
}

// ---- Ticks
// ------------------------------------------------------------------------------------------

void tick() {
    bool changed = false;
    if (View.settleCount > 0) {
        View.settleCount--;
        changed = true;
    }
    if (View.screen == StartMenu || Entry.active || dragging || changed) {
        platformRequestRepaint();
        return;
    }
    if (View.toolbarSliding || tickCount < 151) changed = true;
    if (Flight.active) {
        changed = true;
        flyToStep();
    }
    bool shift = platformKeyHeld(KeyShift);
    int32_t step = View.mapDistance / 50;
    if (held.down && !held.up) {
        if (shift)
            View.sectorY--;
        else
            View.offsetY += step;
        changed = true;
    }
    if (held.up && !held.down) {
        if (shift)
            View.sectorY++;
        else
            View.offsetY -= step;
        changed = true;
    }
    if (held.left && !held.right) {
        if (shift)
            View.sectorX--;
        else
            View.offsetX += step;
        changed = true;
    }
    if (held.right && !held.left) {
        if (shift)
            View.sectorX++;
        else
            View.offsetX -= step;
        changed = true;
    }
    // A held arrow moves up to a sector a tick until the distance reaches 12800; farther out
    // it moves more, and the offsets are still brought all the way back into their range.
    while (normaliseOffset(&View.offsetX, &View.sectorX)) changed = true;
    while (normaliseOffset(&View.offsetY, &View.sectorY)) changed = true;
    if (changed) platformRequestRepaint();
}

void timer() {
    tickCount++;
    timerTicked = 1;
    if (View.screen == StartMenu) platformRequestRepaint();
    if (View.settleCount >= 1) {
        View.settleCount--;
        if (View.screen == GalaxyOverview) platformRequestRepaint();
    }
}

void dropFiles() {
    char name[261];
    if (!platformDroppedFile(name, sizeof name)) return;
    loadShipModel(name, &TitleShip);
    composeFrame();
}

} // namespace

bool normaliseOffset(int32_t* offset, int32_t* sector) {
    if (*offset < -128) {
        *offset += 256;
        ++*sector;
        return true;
    }
    if (*offset > 127) {
        *offset -= 256;
        --*sector;
        return true;
    }
    return false;
}

int32_t windowProcedure(const WindowMessage& m) {
    switch (m.kind) {
    case MsgSize: return resizeFrameBuffer(m.x, m.y);
    case MsgPaint:
        composeFrame();
        if (!dragging) updateHover();
        return 0;
    case MsgActivate:
        if (m.code) platformRequestRepaint();
        return 0;
    case MsgActivateApp:
        applicationActive = m.code ? 1 : 0;
        if (m.code) platformRequestRepaint();
        return 0;
    case MsgClose: platformDestroyWindow(); return 0;
    case MsgDestroy: platformPostQuit(0); return 0;
    case MsgTimer:
        if (m.code == TimerId) timer();
        return 0;
    case MsgTick: tick(); return 0;
    case MsgKeyDown:
        if (Entry.active) {
            if (Flight.active) stopFlyTo();
            return 0;
        }
        keyDown(m.code);
        return 0;
    case MsgKeyUp:
        if (!Entry.active) keyCommand(m.code);
        return 0;
    case MsgChar:
        if (Entry.active) entryCharacter(m.code);
        return 0;
    case MsgLeftDown: setCursor(hitTest(m.x, m.y) ? CursorHand : CursorArrow); return 0;
    case MsgLeftUp: leftButtonUp(m.x, m.y); return 0;
    case MsgRightDown:
        if (!isDraggableScreen(View.screen)) return 0;
        clearHeldArrows();
        rememberMouse(m.x, m.y);
        dragging = 1;
        dragScrolls = 1;
        platformCaptureMouse(true);
        setCursor(CursorMove);
        platformRequestRepaint();
        return 0;
    case MsgRightUp:
        platformCaptureMouse(false);
        // A drag ends with its button even when its screen was left for one that does not drag
        // (the save-game list, the title screen); else mouse moves would drag on without it.
        if (!isDraggableScreen(View.screen) && !dragging) return 0;
        dragging = 0;
        dragScrolls = 0;
        setCursor(CursorArrow);
        platformRequestRepaint();
        return 0;
    case MsgMouseMove: mouseMove(m.x, m.y); return 0;
    case MsgWheel: wheel(m.code); return 0;
    case MsgDropFiles: dropFiles(); return 0;
    default: return 0;
    }
}

int32_t currentHoverCode() {
    return hoverCode;
}

bool hoverIsOrbitObject() {
    return hoverOnObject;
}

void resetInputState() {
    clearHeldArrows();
    dragging = dragScrolls = 0;
    lastMouseX = lastMouseY = 0;
    clearHover();
    Entry = EntryLine{};
    Flight = FlyTo{};
    orbitViewShowsGenerated = false;
}
