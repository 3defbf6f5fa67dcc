// The window procedure's own state and the handlers it is made of (internal to app/): keys and
// their commands, the mouse, and the small helpers they share.
#pragma once

#include "galaxy/sector.h"
#include "platform/i_platform.h"

#include <cstdint>

// Arrow keys held down on the maps; the tick scrolls while they are.
struct HeldArrows {
    uint8_t down, up, left, right;
};

struct InputState {
    HeldArrows held;
    uint8_t dragging;    // between right button down and up
    uint8_t dragScrolls; // a right-button drag may move the view
    int32_t lastMouseX, lastMouseY;
    int32_t hoverCode;  // the hotspot under the mouse (code & 0xFFF), or -1
    bool hoverOnObject; // that hotspot is an object of the orbit view (0xF000 + index)
};
extern InputState Input;

// Shared helpers (input.cpp).
void setHover(int32_t code);
void clearHover();
int32_t plainLineHeight();
int32_t pageStep();
bool isDraggableScreen(int32_t screen);
void setCursor(CursorShape shape);
void rememberMouse(int32_t x, int32_t y);
void clearHeldArrows();
// A released arrow key stops its scroll (false for any other key).
bool releaseHeldArrow(int32_t key);
void backToMap();

// Keys and the pages they open (commands.cpp).
// Centres the map on the star, remembering it among the places visited.
void takeMapToStar(SystemId id);
void showTradePage(SystemId id);
// The star of the trade page last built, or NoSystem.
extern int32_t tradePageStar;
void showPlanetPage(SystemId id);
void showCommanderReport();
void scrollPage(int32_t by);
// A key pressed, or repeated while held (the auto-repeat of a held Escape must not end the
// program from the map that its first press went back to).
void keyDown(int32_t key, bool repeat);
// A released key, or a clicked button standing for one.
void keyCommand(int32_t key);

// The mouse (mouse.cpp).
void leftButtonUp(int32_t x, int32_t y);
void updateHover();
void mouseMove(int32_t x, int32_t y);
void wheel(int32_t delta);
