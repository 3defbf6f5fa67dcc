// The list of save games to choose from, in columns.
#include "app/pages.h"
#include "commander/savegame.h"
#include "gfx/framebuffer.h"
#include "gfx/primitives.h"
#include "text/text.h"

void drawSaveGameList() {
    drawRuledPage();
    int32_t w = Frame.width, h = Frame.height, ts = TextFont.size;
    int32_t x = 24, y = ts + 10, columnWidth = 0;
    for (int32_t i = 0; i < SaveFiles.count; i++) {
        const SaveFileEntry& e = SaveFiles.entries[i];
        int32_t nameWidth = measureText(e.fileName), dateWidth = measurePlainText(e.dateText);
        int32_t tw = nameWidth > dateWidth ? nameWidth : dateWidth;
        if (x + tw >= w - 21) continue; // what does not fit is left out
        drawText(x, y, e.fileName, 0, 0);
        drawPlainTextBox(x, y, 10, w - 21, h - 50, 0, e.dateText, 20);
        addHotspot(x, y - ts, tw, 2 * ts, 0xA000 + i);
        if (tw > columnWidth) columnWidth = tw;
        y += 2 * ts + 3;
        if (y + 2 * ts - 3 > h - 50) {
            y = ts + 10;
            x += columnWidth + 32;
            columnWidth = 0;
        }
    }
}
