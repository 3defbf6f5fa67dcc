// The window procedure: every key, click, drag, wheel turn and tick arrives here, and this is the
// one place where the shell's state changes. Keys are in commands.cpp, the mouse in mouse.cpp.

#include "app/entry.h"
#include "app/features.h"
#include "app/history.h"
#include "app/input.h"
#include "app/pages.h"
#include "app/screens.h"
#include "app/shell.h"
#include "app/starmap.h"
#include "app/suggestions.h"
#include "base/viewstate.h"
#include "gfx/framebuffer.h"
#include "gfx/primitives.h"
#include "model/shipmodel.h"

namespace {

// A search on its own thread changed what a frame shows: the next paint composes.
void searchMoved() {
    invalidateFrame();
    platformRequestRepaint();
}

// The software tick, every 10 ms while the program is active: the searches' progress, settling,
// the toolbar's slide, the flight and held arrows.
void tick() {
    if (advisorTick()) searchMoved();
    if (routeTick()) searchMoved();          // the route's search went on, or ended
    if (suggestionsArrived()) searchMoved(); // the list fills as its search goes on
    bool changed = false;
    if (View.settleCount > 0) {
        View.settleCount--;
        changed = true;
    }
    if (View.screen == StartMenu || Entry.active || Input.dragging || changed) {
        platformRequestRepaint();
        return;
    }
    // The sliding flag stays set while a star is centred: only a slide that still moves needs
    // new frames.
    if ((View.toolbarSliding && toolbarSlideMoves()) || tickCount < 151) changed = true;
    if (Flight.active) {
        changed = true;
        flyToStep();
    }
    bool shift = platformKeyHeld(KeyShift);
    int32_t step = View.mapDistance / 50;
    if (Input.held.down && !Input.held.up) {
        if (shift)
            View.sectorY--;
        else
            View.offsetY += step;
        changed = true;
    }
    if (Input.held.up && !Input.held.down) {
        if (shift)
            View.sectorY++;
        else
            View.offsetY -= step;
        changed = true;
    }
    if (Input.held.left && !Input.held.right) {
        if (shift)
            View.sectorX--;
        else
            View.offsetX += step;
        changed = true;
    }
    if (Input.held.right && !Input.held.left) {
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

// Messages that may change anything a frame shows. The others change only what the frame key
// of repaint.cpp holds (ticks, the timer and mouse moves) or nothing that is drawn.
bool mayChangeAnything(MessageKind kind) {
    switch (kind) {
    case MsgPaint:
    case MsgTick:
    case MsgTimer:
    case MsgMouseMove:
    case MsgActivate:
    case MsgActivateApp: return false;
    default: return true;
    }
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

namespace {

int32_t handleMessage(const WindowMessage& m) {
    switch (m.kind) {
    case MsgSize: {
        int32_t handled = resizeFrameBuffer(m.x, m.y);
        fitSectorCacheToFrame();
        return handled;
    }
    case MsgPaint: paintWindow(m.code != 0); return 0;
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
        clearHistoryNotice(); // a step back or forward is told until the next action
        if (Entry.active) {
            if (Flight.active) stopFlyTo();
            suggestionKey(m.code);
            return 0;
        }
        keyDown(m.code, isKeyRepeat(m));
        return 0;
    case MsgKeyUp:
        // An entry line takes no commands, but an arrow held before it opened is let go.
        if (Entry.active)
            releaseHeldArrow(m.code);
        else
            keyCommand(m.code);
        return 0;
    case MsgChar:
        if (Entry.active && !suggestionCharacter(m.code)) entryCharacter(m.code);
        return 0;
    case MsgLeftDown: setCursor(hitTest(m.x, m.y) ? CursorHand : CursorArrow); return 0;
    case MsgLeftUp:
        clearHistoryNotice();
        leftButtonUp(m.x, m.y);
        return 0;
    case MsgRightDown:
        if (!isDraggableScreen(View.screen)) return 0;
        clearHistoryNotice();
        clearHeldArrows();
        rememberMouse(m.x, m.y);
        Input.dragging = 1;
        Input.dragScrolls = 1;
        platformCaptureMouse(true);
        setCursor(CursorMove);
        platformRequestRepaint();
        return 0;
    case MsgRightUp:
        platformCaptureMouse(false);
        // A drag ends with its button even when its screen was left for one that does not drag
        // (the title screen); else mouse moves would drag on without it.
        if (!isDraggableScreen(View.screen) && !Input.dragging) return 0;
        Input.dragging = 0;
        Input.dragScrolls = 0;
        setCursor(CursorArrow);
        platformRequestRepaint();
        return 0;
    case MsgMouseMove: mouseMove(m.x, m.y); return 0;
    case MsgWheel:
        clearHistoryNotice();
        wheel(m.code);
        return 0;
    case MsgDropFiles: dropFiles(); return 0;
    default: return 0;
    }
}

} // namespace

int32_t windowProcedure(const WindowMessage& m) {
    if (mayChangeAnything(m.kind)) invalidateFrame();
    int32_t result = handleMessage(m);
    // An entry lives in the status line of its screen (the star map's, the advisor's): whatever
    // left that screen (a click on a star's label or on a button) ends it as Escape would, or it
    // would go on taking the keys unseen.
    if (Entry.active && View.screen != Entry.screen) cancelEntry();
    return result;
}

int32_t currentHoverCode() {
    return Input.hoverCode;
}

bool hoverIsOrbitObject() {
    return Input.hoverOnObject;
}

void resetInputState() {
    clearHeldArrows();
    Input.dragging = Input.dragScrolls = 0;
    Input.lastMouseX = Input.lastMouseY = 0;
    clearHover();
    Entry = EntryLine{};
    Flight = FlyTo{};
    updateSuggestions(); // none while no entry is open
    clearHistory();
    resetRoute();
    orbitViewShowsGenerated = false;
}
