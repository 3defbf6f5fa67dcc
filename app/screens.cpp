// Frame composition: every frame is drawn from scratch for the current screen.
#include "app/shell.h"
#include "app/viewstate.h"
#include "gfx/framebuffer.h"
#include "gfx/primitives.h"

namespace {

// The remainder that takes the sign of the dividend.
int32_t mod(int32_t a, int32_t b) {
    return a % b;
}

// The lined paper behind every screen but the maps; its rules scroll at half the text's speed.
void drawRuledPage() {
    int32_t w = Frame.width, h = Frame.height;
    fillRect(0, 0, w, h, 176);
    drawRect(20, 8, w - 40, h - 60, 192);
    drawRect(19, 7, w - 38, h - 58, 184);
    if (View.screen == CommanderReport || View.screen == OrbitView)
        fillSpan(19, h - 51, w - 38, 180);
    for (int32_t y = mod(View.pageScrollY >> 1, 24) + 32; y < h - 55; y += 24) {
        fillSpan(21, y, w - 42, 179);
        fillSpan(21, y + 2, w - 42, 178);
    }
    for (int32_t y = mod(View.pageScrollY >> 1, 24) + 33; y < h - 53; y += 24)
        fillSpan(21, y, w - 42, 180);
    if (View.screen == OrbitView) {
        for (int32_t x = mod(View.pageScrollX >> 1, 24) + 20; x < w - 21; x += 24)
            fillColumn(x, 9, h - 62, 180);
    } else {
        for (int32_t x = 36; x < w - 20; x += 24) fillColumn(x, 9, h - 62, 180);
    }
}

} // namespace

void composeFrame() {
    if (!frameReady()) return;
    clearHotspots();
    drawRuledPage();
    presentFrame();
}
