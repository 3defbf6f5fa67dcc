// The title screen: the turning ship, the scrolling credit and the start-position menu.
#include "app/config.h"
#include "app/content.h"
#include "app/pages.h"
#include "base/viewstate.h"
#include "gfx/framebuffer.h"
#include "gfx/pixelmath.h"
#include "gfx/primitives.h"
#include "model/shipmodel.h"
#include "text/text.h"

#include <cmath>
#include <initializer_list>

namespace {

const char* const Options[5] = {
    "1. Ross 154 System (Recommended Start Position)",
    "2. Mars in the Sol System",
    "3. Dunvar System",
    "4. Last Saved Position",
    "5. Select Position from disk",
};

// The largest coordinate of the model, which sets how far away the eye stands. A model file may
// hold any number, so coordinates past the 32-bit range count as its ends.
int32_t modelExtent(const ShipModel& model) {
    // Only positive coordinates raise the extent, so a model lying wholly at negative coordinates
    // gives 0.
    int32_t extent = 0;
    for (int32_t i = 0; i < model.vertexCount; i++) {
        const ModelVertex& v = model.vertices[i];
        for (double c : {v.x, v.y, v.z}) {
            int32_t t = truncToInt32(c);
            if (t > extent) extent = t;
        }
    }
    return extent;
}

// An empty model draws nothing. The clip is narrowed to the page margins for the ship and reset
// afterwards, and the eye stands 150 times the extent away, saturated to 32 bits. Yaw steps one
// degree on each call; roll steps only on calls where tick bit 1 is set. Both stay in 0..359.
void drawTurningShip() {
    if (TitleShip.vertexCount == 0) return;
    int32_t w = Frame.width, h = Frame.height;
    Frame.clipLeft = 21;
    Frame.clipRight = w - 21;
    Frame.clipTop = 9;
    Frame.clipBottom = h - 53;
    Frame.plot = plotClipped;
    View3D.viewOffset[0] = 0;
    View3D.viewOffset[1] = 0;
    View3D.viewOffset[2] = saturateToInt32(150 * static_cast<int64_t>(modelExtent(TitleShip)));
    View3D.pitchAngle = 0;
    if (tickCount & 2) View3D.rollAngle = (View3D.rollAngle + 1) % 360;
    View3D.yawAngle = (View3D.yawAngle + 1) % 360;
    const int32_t origin[3] = {0, 0, 0};
    drawShipModel(TitleShip, origin);
    resetClip();
}

// The credit line scrolls in from the right in three pieces; once it has left, it starts again.
void drawScrollingCredit() {
    int32_t w = Frame.width, baseline = Frame.height - 8;
    static const int32_t colours[3][2] = {{184, 180}, {186, 181}, {184, 180}};
    // The line moves 2 pixels left per tick from the right edge. Each piece starts where
    // drawBigText left the one before, and drawing stops at a piece still right of the frame.
    int32_t x = w - 2 * static_cast<int32_t>(tickCount);
    for (int i = 0; i < 3; i++) {
        if (x >= w) return;
        x = drawBigText(x, baseline, CreditLine[i], colours[i][0], colours[i][1]);
    }
    // Setting tickCount back to 0 restarts the credit, and it also brings the fading notes back.
    if (x < 0) tickCount = 0;
}

void drawFadingNotes() {
    if (tickCount >= 150) return;
    int32_t ts = TextFont.size;
    // Over the first 150 ticks the colour falls from 15 to 1 and the edge from 8 to 1; at tick 149
    // both are 1.
    int32_t colour = 15 - static_cast<int32_t>(tickCount) / 10;
    int32_t edge = 8 - static_cast<int32_t>(tickCount) / 20;
    drawText(21, ts + 10, CreditNote, colour, edge);
    const char* freetype = "This program uses FreeType";
    drawText(Frame.width - 21 - measureText(freetype), Frame.height - 50 - ts / 2, freetype, colour,
             edge);
}

void drawMenu() {
    int32_t w = Frame.width, h = Frame.height, ts = TextFont.size;
    int32_t t = measureText(Options[0]);
    int32_t top = (h - 7 * ts) / 2;
    // The layout centres on the first option's width t. With width 640, t 400 and ts 16, (640 -
    // 400) / 2 = 120 is at least 5 * 16 + 22 = 102, so the header starts at 40 and the boxes at
    // 100.
    int32_t headerX = (w - t) / 2 >= 5 * ts + 22 ? (w - t) / 2 - 5 * ts : 22;
    drawText(headerX, top, "Select Start Position:", 0, 0);
    drawText(headerX, top + 8 * ts, "Press F1 for Help", 8, 4);
    int32_t bx = (w - t) / 2 - ts - 4;
    if (bx < 22) bx = 22;
    for (int32_t k = 1; k <= 5; k++) {
        bool available = k <= 3 || SaveGameDirectory[0] != 0;
        int32_t y = top + k * ts + 3;
        // Each box's hotspot carries its digit's key code, '1' to '5'. An unavailable option gets
        // a grey box and no hotspot.
        if (available) addHotspot(bx, y, ts - 2, ts - 2, '0' + k);
        drawRect(bx, y, ts - 2, ts - 2, available ? 15 : 6);
        if (available)
            drawText(bx + ts + 4, top + (k + 1) * ts, Options[k - 1], 0, 0);
        else
            drawText(bx + ts + 4, top + (k + 1) * ts, Options[k - 1], 6, 3);
    }
}

} // namespace

void drawStartMenu() {
    // The order sets the layers: the page, the ship, the credit, the notes, and the menu on top.
    drawRuledPage();
    drawTurningShip();
    setBigFontCharSize(3072);
    drawScrollingCredit();
    drawFadingNotes();
    drawMenu();
}
