// The window procedure's state and the small helpers its handlers share.
#include "app/input.h"

#include "base/viewstate.h"
#include "gfx/framebuffer.h"
#include "text/text.h"

InputState Input = {{0, 0, 0, 0}, 0, 0, 0, 0, -1, false};

void setHover(int32_t code) {
    Input.hoverCode = code & 0xFFF;
    Input.hoverOnObject = (code & 0xF000) == 0xF000;
}

void clearHover() {
    Input.hoverCode = -1;
    Input.hoverOnObject = false;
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
    return screen != StartMenu;
}

void setCursor(CursorShape shape) {
    platformSetCursor(shape);
}

// Drags go by the positions the mouse messages carry: when moves pile up while the program is
// busy, the pointer is already further on, and each move must count from the one before it.
void rememberMouse(int32_t x, int32_t y) {
    Input.lastMouseX = x;
    Input.lastMouseY = y;
}

void clearHeldArrows() {
    Input.held = HeldArrows{0, 0, 0, 0};
}

bool releaseHeldArrow(int32_t key) {
    switch (key) {
    case KeyLeft: Input.held.left = 0; return true;
    case KeyRight: Input.held.right = 0; return true;
    case KeyUp: Input.held.up = 0; return true;
    case KeyDown: Input.held.down = 0; return true;
    default: return false;
    }
}

void backToMap() {
    View.screen = StarMap;
}
