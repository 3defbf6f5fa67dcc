// What the soak checks after every message: the program ends only when it should, the mouse
// moves the view only in a drag, the frame store and its row ends, the hotspot list, the view
// state's ranges and the status-line entry.
#include "support/soak_run.h"

#include "app/entry.h"
#include "app/features.h"
#include "app/shell.h"
#include "base/viewstate.h"
#include "commander/savegame.h"
#include "galaxy/sector.h"
#include "gfx/framebuffer.h"
#include "gfx/primitives.h"
#include "platform/i_memory.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

namespace soak {

namespace {

constexpr uint8_t PaddingMarker = 0xA5;
constexpr uint8_t MapBackground = 127;

const char* const MessageNames[] = {
    "None",      "Size",    "Paint",     "Activate", "ActivateApp", "Close",    "Destroy",
    "Quit",      "Timer",   "KeyDown",   "KeyUp",    "Char",        "LeftDown", "LeftUp",
    "RightDown", "RightUp", "MouseMove", "Wheel",    "DropFiles",
};

bool isTextScreen(int32_t screen) {
    return screen == TradeInfo || screen == PlanetInfo || screen == DatabaseInfo ||
           screen == HelpScreen || screen == RouteInfo || screen == TradeAdvisor;
}

bool sameView(const Snapshot& a, const Snapshot& b) {
    return a.sectorX == b.sectorX && a.sectorY == b.sectorY && a.offsetX == b.offsetX &&
           a.offsetY == b.offsetY && a.scrollX == b.scrollX && a.scrollY == b.scrollY &&
           a.overviewX == b.overviewX && a.overviewY == b.overviewY && a.roll == b.roll &&
           a.yaw == b.yaw;
}

void checkRange(const char* name, int64_t value, int64_t low, int64_t high) {
    if (failed() || (value >= low && value <= high)) return;
    fail(std::string(name) + " left its range: " + std::to_string(value));
}

// The store holds exactly the frame; the clip and plot routine are back to the whole frame;
// nothing was written into the bytes past each row's end.
void checkFrame() {
    if (failed()) return;
    const MemoryRecord& r = memoryRecord();
    if (Frame.pixels != State.markedPixels || Frame.width != State.markedWidth ||
        Frame.height != State.markedHeight)
        return fail("the frame store changed without a size message");
    if (Frame.pixels) {
        if (Frame.width < 1 || Frame.height < 1 || Frame.pitch != ((Frame.width + 3) & ~3))
            return fail("the frame's size and pitch disagree");
    } else if (Frame.width > 0 && Frame.height > 0) {
        return fail("a frame size without a store");
    }
    if (Frame.clipLeft != 0 || Frame.clipTop != 0 || Frame.clipRight != Frame.width ||
        Frame.clipBottom != Frame.height || Frame.plot != plotInFrame)
        return fail("the clip rectangle was left narrowed after a frame");
    if (r.presents == State.presentsSeen) return;
    State.presentsSeen = r.presents;
    State.out.frames++;
    if (static_cast<int64_t>(r.frameWidth) * r.frameHeight >= 1000000) State.out.bigFrames++;
    if (HotspotCount == HotspotRoom) State.out.fullHotspotLists++;
    if (r.frameWidth != Frame.width || r.frameHeight != Frame.height)
        return fail("the presented frame does not have the frame's size");
    // The star map clears the whole store, row ends included, before it draws; every other
    // screen leaves them alone.
    uint8_t expected = View.screen == StarMap ? MapBackground : PaddingMarker;
    for (int32_t y = 0; y < Frame.height; y++)
        for (int32_t x = Frame.width; x < Frame.pitch; x++)
            if (Frame.pixels[static_cast<size_t>(y) * Frame.pitch + x] != expected) {
                char at[80];
                std::snprintf(at, sizeof at, "a pixel was written past the row's end at (%d, %d)",
                              x, y);
                return fail(at);
            }
    markPadding();
}

void checkHotspots() {
    if (failed()) return;
    if (HotspotCount < 0 || HotspotCount > HotspotRoom)
        return fail("the hotspot count left its room: " + std::to_string(HotspotCount));
    if (Hotspots[HotspotCount].code != -1) return fail("the hotspot list lost its end");
    for (int32_t i = 0; i < HotspotCount; i++)
        if (Hotspots[i].code == -1) return fail("a hotspot reads as the list's end");
}

void checkView(const WindowMessage& m) {
    checkRange("the screen", View.screen, StartMenu, TradeAdvisor);
    checkRange("the screen before the help", View.previousScreen, StartMenu, TradeAdvisor);
    // Centring the map on a star (C, a loaded save game) sets the offsets to -2 x the star's
    // offsets in its sector, 128 for a star on the sector's edge; it stays until the next key
    // down, tick or drag brings it back into range.
    bool centring = m.kind == MsgKeyUp || m.kind == MsgLeftUp;
    State.edgeX = View.offsetX == 128 && (centring || State.edgeX);
    State.edgeY = View.offsetY == 128 && (centring || State.edgeY);
    checkRange("offset x", View.offsetX, -128, State.edgeX ? 128 : 127);
    checkRange("offset y", View.offsetY, -128, State.edgeY ? 128 : 127);
    // The keypad subtracts only from 101 up, the wheel from 131 up.
    checkRange("the map distance", View.mapDistance, 91, INT32_MAX);
    checkRange("the overview scale", View.overviewScale, 1, 255);
    checkRange("the settle count", View.settleCount, 0, 12);
    checkRange("the toolbar slide", View.toolbarSlide, 0, 95);
    checkRange("the hyperspace range", View.hyperspaceRange, -1, INT32_MAX);
    for (uint8_t flag : {View.showStalks, View.showGrid, View.showNames, View.showTradeRoutes,
                         View.showAllShips, View.toolbarSliding, galaxyVariant, applicationActive})
        checkRange("a toggle", flag, 0, 1);
    // The text pages keep their scroll at or above the top; the orbit view's drag moves it
    // freely (it moves the ruled background there).
    if (isTextScreen(View.screen)) checkRange("the page scroll", View.pageScrollY, INT32_MIN, 0);
    checkRange("the hover code", currentHoverCode(), -1, 0xFFF);
    // The list is opened only when it has entries, and loading one leaves it.
    if (View.screen == SaveGameList && SaveFiles.count < 1 && !failed())
        fail("the save-game list is open without save games");
    if (!failed() && !(std::isfinite(View3D.viewDepth) && View3D.viewDepth >= 64.0))
        fail("the orbit view's depth left its range: " + std::to_string(View3D.viewDepth));
}

void checkEntry() {
    checkRange("the entry's length", Entry.length, 0, 64);
    checkRange("the entry's kind", Entry.kind, EntryFind, EntryAdvisorRadius);
    if (!failed() && std::strlen(Entry.text) != static_cast<size_t>(Entry.length))
        fail("the entry's text and length disagree");
}

} // namespace

std::string describe(const WindowMessage& m) {
    char text[96];
    const char* name = m.kind == MsgTick                                     ? "Tick"
                       : m.kind < sizeof MessageNames / sizeof *MessageNames ? MessageNames[m.kind]
                                                                             : "?";
    std::snprintf(text, sizeof text, "%s code %d at (%d, %d)", name, m.code, m.x, m.y);
    return text;
}

Snapshot takeSnapshot() {
    const MemoryRecord& r = memoryRecord();
    Snapshot s;
    s.screen = View.screen;
    s.entryActive = Entry.active != 0;
    s.routeActive = routeActive();
    s.advisorSearching = advisorSearching();
    s.destroyed = r.windowDestroyed;
    s.dragExpected = State.dragExpected;
    s.sectorX = View.sectorX, s.sectorY = View.sectorY;
    s.offsetX = View.offsetX, s.offsetY = View.offsetY;
    s.scrollX = View.pageScrollX, s.scrollY = View.pageScrollY;
    s.overviewX = View.overviewCentreX, s.overviewY = View.overviewCentreY;
    s.roll = View3D.rollAngle, s.yaw = View3D.yawAngle;
    s.presents = r.presents;
    return s;
}

void checkMessage(const WindowMessage& m, const Snapshot& before) {
    const MemoryRecord& r = memoryRecord();
    bool escapeOnMap = m.kind == MsgKeyDown && !isKeyRepeat(m) && m.code == KeyEscape &&
                       before.screen == StarMap && !before.entryActive;
    // Escape first clears what J put on the map, then stops the trade advisor's search; only
    // then does it end the program.
    bool quits = escapeOnMap && !before.routeActive && !before.advisorSearching;
    if (!before.destroyed && r.windowDestroyed && !quits && m.kind != MsgClose)
        return fail("the program ended on " + describe(m));
    if (quits && !r.windowDestroyed) return fail("Escape on the star map did not end it");
    if (escapeOnMap && before.routeActive && routeActive())
        return fail("Escape on the star map left the route shown");
    if (escapeOnMap && !before.routeActive && before.advisorSearching && advisorSearching())
        return fail("Escape on the star map left the trade advisor searching");
    // Without a drag under way the mouse points; it never moves what is shown.
    if (m.kind == MsgMouseMove && !before.dragExpected && !sameView(before, takeSnapshot()))
        return fail("a mouse move without a drag moved the view");
    if (r.captured != State.dragExpected)
        return fail(r.captured ? "the mouse is captured without a drag"
                               : "a drag without the mouse captured");
    if (m.kind == MsgSize) {
        if (Frame.width != m.x || Frame.height != m.y ||
            (Frame.pixels != nullptr) != (m.x > 0 && m.y > 0))
            return fail("the frame does not have the size of the window");
        markPadding();
    }
    if (m.kind == MsgPaint && frameReady() && r.presents == before.presents) {
        // A paint that composed nothing found nothing changed: composing now gives the frame
        // the window shows.
        std::vector<uint8_t> shown = r.frame;
        composeFrame();
        if (memoryRecord().frame != shown) return fail("a paint kept a frame that is out of date");
    }
    if (r.title != State.lastTitle) {
        State.lastTitle = r.title;
        if (State.lastTitle.find(" - [") != std::string::npos) State.out.saveGamesLoaded++;
    }
    if (m.kind == MsgChar && before.entryActive && !Entry.active && (m.code == 13 || m.code == 10))
        State.out.entriesAccepted++;
}

void checkState(const WindowMessage& m) {
    if (failed()) return;
    checkFrame();
    checkHotspots();
    checkView(m);
    checkEntry();
}

void markPadding() {
    State.markedPixels = Frame.pixels;
    State.markedWidth = Frame.width;
    State.markedHeight = Frame.height;
    if (!Frame.pixels) return;
    for (int32_t y = 0; y < Frame.height; y++)
        std::memset(Frame.pixels + static_cast<size_t>(y) * Frame.pitch + Frame.width,
                    PaddingMarker, static_cast<size_t>(Frame.pitch - Frame.width));
}

} // namespace soak
