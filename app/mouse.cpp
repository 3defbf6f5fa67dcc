// The mouse: clicks on hotspots, right-button drags in each screen, hovering and the wheel.
#include "app/entry.h"
#include "app/input.h"
#include "app/savegames.h"
#include "app/screens.h"
#include "app/shell.h"
#include "app/suggestions.h"
#include "base/viewstate.h"
#include "commander/savegame.h"
#include "galaxy/planetpage.h"
#include "galaxy/survey.h"
#include "gfx/primitives.h"
#include "model/orbitview.h"

namespace {

// Toggles a bit of one tree row's flags. On the database screen, the low 12 bits of the code name
// a survey node by its number, and only the first node with that number is changed. Elsewhere, the
// low 8 bits index BodyTree, and an index past MaxBodies is ignored. `details` picks bit 2 over
// bit 1.
void toggleTreeRow(int32_t code, bool details) {
    if (View.screen == DatabaseInfo) {
        for (SurveyNode* n = SurveyList; n; n = n->next)
            if (n->number == (code & 0xFFF)) {
                n->flags ^= details ? 2 : 1;
                break;
            }
        return;
    }
    // 0x8105 and 0x9105 both name row 5. The top bits only chose between the row's two flags.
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
    // A row's branch is the run of following rows that sit deeper than it. With row 4 at depth 1,
    // rows 5 and 6 at depths 2 and 3, and row 7 at depth 1, only rows 5 and 6 take the new state.
    for (int32_t i = r + 1; i < MaxBodies && BodyTree[i].depth > BodyTree[r].depth; i++) {
        if (expanded)
            BodyTree[i].flags |= 1;
        else
            BodyTree[i].flags &= ~1;
    }
}

} // namespace

// The order of the tests matters. Orbit focus codes and the map's suggestions are taken before
// star codes, and anything left over is sent as a key command.
void leftButtonUp(int32_t x, int32_t y) {
    int32_t code = hitTest(x, y);
    if (code == 0) {
        setCursor(CursorArrow);
        return;
    }
    setCursor(CursorHand);
    // On the orbit view, a code with its 0xF000 bits all set names a focus by its low 7 bits.
    if (View.screen == OrbitView && (code & 0xF000) == 0xF000) {
        orbitFocus = code & 127;
        platformRequestRepaint();
    } else if (View.screen == StarMap && clickSuggestion(code, x, y)) {
        platformRequestRepaint();
    } else if (View.screen == StarMap && static_cast<uint32_t>(code) >= 128) {
        if (code == -2) {
            startEntry(EntryNewSector);
        } else {
            showTradePage(static_cast<SystemId>(code));
            // The cursor goes back to the arrow, since the hotspot it showed the hand for is now
            // on another page.
            setCursor(CursorArrow);
        }
        platformRequestRepaint();
    } else if ((View.screen == RouteInfo || View.screen == TradeAdvisor) &&
               static_cast<uint32_t>(code) >= 128) {
        // The feature pages name stars by their SystemId: a click opens the star's trade page.
        // A hop of the route also takes the map there, so that Space shows it and "[" returns.
        if (View.screen == RouteInfo) takeMapToStar(static_cast<SystemId>(code));
        showTradePage(static_cast<SystemId>(code));
        setCursor(CursorArrow);
        platformRequestRepaint();
    } else if (View.screen == SaveGameList && code >= SaveEntryHotspot) {
        // Every entry of the list has its own code, however many saves the folder holds.
        int32_t i = code - SaveEntryHotspot;
        // A code past the current list is ignored, though the screen is still repainted.
        if (i < SaveFiles.count) {
            openSaveGame(SaveFiles.entries[i].fileName);
            orbitViewShowsGenerated = false;
            // The list is freed only after openSaveGame has used the entry's file name.
            freeSaveFileList();
            showCommanderReport();
        }
        platformRequestRepaint();
    } else if ((code & 0xF000) == 0x8000 || (code & 0xF000) == 0x9000) {
        toggleTreeRow(code, (code & 0xF000) == 0x9000);
        platformRequestRepaint();
    } else {
        // Any other code acts as a key press of its low 7 bits, so 0x1C1 acts as 0x41.
        keyCommand(code & 127);
    }
}

// Takes the position from the platform rather than from a message, so it also works after a frame
// is composed. With no hotspot under the cursor, the cursor shape is left as it was.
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

namespace {

// The width of one sector on the screen at the map's distance: mouse drags move the map by it.
int32_t sectorScreenWidth() {
    // The points 256 units apart make one sector. The distance is at least 1, because mouseMove
    // divides by it.
    int32_t x0, y0, x1, y1;
    projectPoint(-128, 0, View.mapDistance, &x0, &y0);
    projectPoint(128, 0, View.mapDistance, &x1, &y1);
    int32_t s = x0 > x1 ? x0 - x1 : x1 - x0;
    return s < 1 ? 1 : s;
}

} // namespace

// When not dragging, a hotspot under the mouse only sets the hover and returns; the page does not
// scroll. dx and dy are positive when the mouse moves left or up from the last remembered
// position.
void mouseMove(int32_t x, int32_t y) {
    if (!Input.dragging) {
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
    int32_t dx = Input.lastMouseX - x, dy = Input.lastMouseY - y;
    // On the orbit view, a drag both scrolls and turns the model: vertical motion rolls it,
    // horizontal motion yaws it.
    if (View.screen == OrbitView && Input.dragScrolls) {
        View.pageScrollY += dy;
        View.pageScrollX += dx;
        View3D.rollAngle -= dy;
        View3D.yawAngle += dx;
        platformRequestRepaint();
    } else if (isDraggableScreen(View.screen) && Input.dragScrolls) {
        View.pageScrollY -= dy;
        View.pageScrollX -= dx;
        // Scroll is clamped at 0, so a page cannot be dragged past its top-left corner.
        if (View.pageScrollY > 0) View.pageScrollY = 0;
        if (View.pageScrollX > 0) View.pageScrollX = 0;
        if (scrollsAsAPage(View.screen)) {
            composeFrame();
        } else if (View.screen == StarMap && !platformKeyHeld(KeyShift)) {
            int32_t s = sectorScreenWidth();
            // Pixels become offset units, with 256 units to a sector. With s = 64 and dx = 16,
            // offsetX drops by 64, a quarter of a sector. Y takes the opposite sign because screen
            // y grows downward.
            View.offsetX -= (dx * 256) / s;
            View.offsetY += (dy * 256) / s;
            // Called again until it returns false, so a single large move is worked off fully.
            while (normaliseOffset(&View.offsetX, &View.sectorX)) {
            }
            while (normaliseOffset(&View.offsetY, &View.sectorY)) {
            }
        } else if (View.screen == StarMap) {
            // With Shift, the map moves by whole sectors, one sector per pixel.
            View.sectorX += dx;
            View.sectorY -= dy;
        } else if (View.screen == GalaxyOverview) {
            // A settle count of 12 puts the overview back to its coarsest blocks. The centre moves
            // scale/2 sectors per pixel: at scale 4, a 10-pixel drag moves it 20.
            View.settleCount = 12;
            View.overviewCentreX += (dx * View.overviewScale) / 2;
            View.overviewCentreY -= (dy * View.overviewScale) / 2;
        }
        platformRequestRepaint();
    }
    // The position is also remembered while dragging, so the next delta starts from here.
    if (x != Input.lastMouseX || y != Input.lastMouseY) {
        rememberMouse(x, y);
        platformRequestRepaint();
    }
}

// A delta of zero counts as a step outward. Bounds are kept on every screen: the overview scale
// stays within 1..255, the map distance is lowered only from 131 up, and the orbit depth never
// goes below 64.
void wheel(int32_t delta) {
    int32_t screen = View.screen;
    bool shift = platformKeyHeld(KeyShift);
    if (delta >= 0) {
        if (screen == OrbitView)
            View3D.viewDepth = shift ? View3D.viewDepth + 1000.0 : View3D.viewDepth * 1.1;
        else if (scrollsAsAPage(screen))
            scrollPage(plainLineHeight());
        else if (screen == GalaxyOverview && View.overviewScale < 255) {
            View.overviewScale++;
            View.settleCount = 12;
        } else if (screen == StarMap)
            View.mapDistance += 20;
    } else {
        if (screen == OrbitView) {
            // Shift steps by 1000 units, otherwise by a factor of 1.1. The floor of 64 catches
            // both ways.
            View3D.viewDepth = shift ? View3D.viewDepth - 1000.0 : View3D.viewDepth * (1 / 1.1);
            if (View3D.viewDepth < 64.0) View3D.viewDepth = 64.0;
        } else if (scrollsAsAPage(screen))
            View.pageScrollY -= plainLineHeight();
        else if (screen == GalaxyOverview && View.overviewScale >= 2) {
            View.overviewScale--;
            View.settleCount = 12;
        } else if (screen == StarMap && View.mapDistance >= 131)
            View.mapDistance -= 20;
    }
    platformRequestRepaint();
}
