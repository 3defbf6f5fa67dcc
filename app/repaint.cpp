// Frames only when something changed. A frame is a function of the state it is composed from:
// when that state is the same as for the last frame, a repaint has nothing new to show, and the
// window keeps the last frame (it is presented again only when the window lost it). Idle on the
// star map, with a star centred, nothing is composed at all.
//
// The state is kept as a key: the view and the fields of the screens, the entry line and the
// flight, the hover, the frame's size, the clock's phases that the status line shows, and a
// count of the messages that may change anything else (keys, clicks, the wheel, drops, size).
// The title screen and the orbit view animate with every frame they compose, so they are always
// composed.
#include "app/entry.h"
#include "app/input.h"
#include "app/shell.h"
#include "base/viewstate.h"
#include "galaxy/sector.h"
#include "gfx/framebuffer.h"

#include <cstring>

namespace {

struct FrameKey {
    const uint8_t* pixels;
    int32_t width, height, pitch;
    uint64_t messages;
    uint64_t animation; // differs for every frame of an animated screen
    int32_t screen, previousScreen;
    int32_t sectorX, sectorY, offsetX, offsetY, mapDistance;
    int32_t tradeCentre, tradeCentrePos[3], centredStar, hyperspaceRange;
    int32_t overviewScale, overviewCentreX, overviewCentreY, overviewDetail;
    int32_t pageScrollY, pageScrollX;
    int32_t toolbarSlide;
    uint8_t showStalks, showGrid, showNames, showTradeRoutes, showAllShips, showFeatureBar;
    uint8_t colourMode, starFilter;
    uint8_t variant;
    uint8_t entryActive, flightActive, flightWander;
    int32_t entryKind, entryLength;
    char entryText[65];
    int32_t cursorShown, wanderMessage;
    int32_t hoverCode, hoverOnObject;
};

uint64_t messagesSeen = 0;
uint64_t animationFrames = 0;

FrameKey composedFrom;
bool composedOnce = false;
bool hoverStale = false; // a frame was composed and the hover not looked at since

// The overview's three levels of detail, which its settle count chooses between.
int32_t overviewDetail() {
    return View.settleCount < 1 ? 0 : View.settleCount < 8 ? 1 : 2;
}

FrameKey frameKey() {
    FrameKey k;
    std::memset(&k, 0, sizeof k); // the padding compares too
    k.pixels = Frame.pixels;
    k.width = Frame.width, k.height = Frame.height, k.pitch = Frame.pitch;
    k.messages = messagesSeen;
    if (View.screen == StartMenu || View.screen == OrbitView) k.animation = ++animationFrames;
    k.screen = View.screen, k.previousScreen = View.previousScreen;
    k.sectorX = View.sectorX, k.sectorY = View.sectorY;
    k.offsetX = View.offsetX, k.offsetY = View.offsetY, k.mapDistance = View.mapDistance;
    k.tradeCentre = View.tradeCentre, k.centredStar = View.centredStar;
    std::memcpy(k.tradeCentrePos, View.tradeCentrePos, sizeof k.tradeCentrePos);
    k.hyperspaceRange = View.hyperspaceRange;
    k.overviewScale = View.overviewScale;
    k.overviewCentreX = View.overviewCentreX, k.overviewCentreY = View.overviewCentreY;
    if (View.screen == GalaxyOverview) k.overviewDetail = overviewDetail();
    k.pageScrollY = View.pageScrollY, k.pageScrollX = View.pageScrollX;
    k.toolbarSlide = View.toolbarSlide;
    k.showStalks = View.showStalks, k.showGrid = View.showGrid, k.showNames = View.showNames;
    k.showTradeRoutes = View.showTradeRoutes, k.showAllShips = View.showAllShips;
    k.showFeatureBar = View.showFeatureBar;
    k.colourMode = View.colourMode, k.starFilter = View.starFilter;
    k.variant = galaxyVariant;
    k.entryActive = Entry.active, k.entryKind = Entry.kind, k.entryLength = Entry.length;
    std::memcpy(k.entryText, Entry.text, sizeof k.entryText);
    k.flightActive = Flight.active, k.flightWander = Flight.wander;
    // The entry's blinking cursor (on the map, or on the trade advisor's page) and the black hole
    // search's changing words.
    if (Entry.active || (View.screen == StarMap && Flight.active)) {
        uint32_t ms = platformMilliseconds();
        k.cursorShown = (ms & 0x80) != 0;
        uint32_t c = ms & 0x3FFF;
        if (Flight.active && Flight.wander) k.wanderMessage = c < 10241 ? 0 : c < 14337 ? 1 : 2;
    }
    k.hoverCode = Input.hoverCode, k.hoverOnObject = Input.hoverOnObject;
    return k;
}

} // namespace

uint64_t framesComposed = 0;

void noteFrameState() {
    framesComposed++;
    composedFrom = frameKey();
    composedOnce = true;
    hoverStale = true;
}

void invalidateFrame() {
    messagesSeen++;
}

bool frameIsCurrent() {
    if (!composedOnce) return false;
    FrameKey now = frameKey();
    return std::memcmp(&now, &composedFrom, sizeof now) == 0;
}

void paintWindow(bool pictureLost) {
    if (frameReady() && frameIsCurrent()) {
        if (pictureLost) presentFrame();
        // The hotspots are the last frame's: only a frame composed since needs the hover.
        if (hoverStale && !Input.dragging) updateHover();
        hoverStale = false;
        return;
    }
    composeFrame();
    hoverStale = false;
    if (!Input.dragging) updateHover();
}
