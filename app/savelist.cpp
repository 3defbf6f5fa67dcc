// The list of save games to choose from, in columns. When the next column would not fit the
// page's width, the columns go on in a new block a page further down: the list scrolls as the
// text pages do (arrows, Page Up and Page Down, Home, the wheel, a right-button drag), so that
// every save game can be reached however many there are.
#include "app/input.h"
#include "app/pages.h"
#include "app/savegames.h"
#include "base/viewstate.h"
#include "commander/savegame.h"
#include "gfx/framebuffer.h"
#include "gfx/primitives.h"
#include "text/text.h"

#include <algorithm>
#include <string>

void drawSaveGameList() {
    drawRuledPage();
    int32_t w = Frame.width, h = Frame.height, ts = TextFont.size, scroll = View.pageScrollY;
    // A block is a page further down (a Page Down brings the next one to where the first was),
    // and never less than the height its columns take.
    int32_t blockStep = std::max(pageStep(), h - 60);
    // The list shows between the page's frames only, and only there can an entry be clicked.
    const int32_t pageTop = 9, pageBottom = h - 53;
    Frame.clipLeft = 21;
    Frame.clipRight = w - 21;
    Frame.clipTop = pageTop;
    Frame.clipBottom = pageBottom;
    Frame.plot = plotClipped;
    int32_t blockTop = 0, x = 24, y = ts + 10, columnWidth = 0;
    for (int32_t i = 0; i < SaveFiles.count; i++) {
        const SaveFileEntry& e = SaveFiles.entries[i];
        // A name wider than the page is shortened with "...": every save game can be chosen.
        std::string name = fitText(e.fileName, w - 46, measureText);
        int32_t nameWidth = measureText(name.c_str()), dateWidth = measurePlainText(e.dateText);
        int32_t tw = nameWidth > dateWidth ? nameWidth : dateWidth;
        if (24 + tw >= w - 21) continue; // not even the date fits: too narrow a window
        if (x + tw >= w - 21) {
            blockTop += blockStep;
            x = 24;
            y = blockTop + ts + 10;
            columnWidth = 0;
        }
        // Where the entry is on the screen (far scrolls stay within 64 bits); only what lies
        // on the page is drawn and clickable.
        int64_t at = static_cast<int64_t>(y) + scroll;
        int64_t top = std::max<int64_t>(at - ts, pageTop);
        int64_t bottom = std::min<int64_t>(at + ts, pageBottom);
        if (top < bottom) {
            int32_t baseline = static_cast<int32_t>(at);
            drawText(x, baseline, name.c_str(), 0, 0);
            drawPlainTextBox(x, baseline, 10, w - 21, h - 50, 0, e.dateText, 20);
            addHotspot(x, static_cast<int32_t>(top), tw, static_cast<int32_t>(bottom - top),
                       SaveEntryHotspot + i);
        }
        if (tw > columnWidth) columnWidth = tw;
        y += 2 * ts + 3;
        if (y + 2 * ts - 3 > blockTop + h - 50) {
            y = blockTop + ts + 10;
            x += columnWidth + 32;
            columnWidth = 0;
        }
    }
    resetClip();
}
