// Frame composition: every frame is drawn from scratch for the current screen, then the toolbar,
// then it is copied to the window.
#include "app/screens.h"
#include "app/content.h"
#include "app/features.h"
#include "app/overview.h"
#include "app/pages.h"
#include "app/shell.h"
#include "base/viewstate.h"
#include "commander/savegame.h"
#include "galaxy/planetpage.h"
#include "galaxy/survey.h"
#include "gfx/framebuffer.h"
#include "gfx/primitives.h"
#include "model/orbitview.h"
#include "text/text.h"

// When true, drawOrbitViewScreen reads no player index from the commander block, and passes -1 to
// the orbit view.
bool orbitViewShowsGenerated;

bool scrollsAsAPage(int32_t screen) {
    return screen == TradeInfo || screen == PlanetInfo || screen == DatabaseInfo ||
           screen == HelpScreen || screen == RouteInfo || screen == TradeAdvisor ||
           screen == CommanderReport || screen == SaveGameList;
}

// Draws the lined page: a background, a double frame, and horizontal rules 24 pixels apart that
// move with half the vertical scroll. With pageScrollY 100, the shift is 50 mod 24 = 2, so the
// first rule lies at y 34.
void drawRuledPage() {
    int32_t w = Frame.width, h = Frame.height;
    fillRect(0, 0, w, h, 176);
    drawRect(20, 8, w - 40, h - 60, 192);
    drawRect(19, 7, w - 38, h - 58, 184);
    // Only these two screens get the extra span just below the frame.
    if (View.screen == CommanderReport || View.screen == OrbitView)
        fillSpan(19, h - 51, w - 38, 180);
    // The rules scroll at half the speed of the text.
    for (int32_t y = signedMod(View.pageScrollY >> 1, 24) + 32; y < h - 55; y += 24) {
        fillSpan(21, y, w - 42, 179);
        fillSpan(21, y + 2, w - 42, 178);
    }
    for (int32_t y = signedMod(View.pageScrollY >> 1, 24) + 33; y < h - 53; y += 24)
        fillSpan(21, y, w - 42, 180);
    // The orbit view's vertical rules follow its horizontal scroll. Other pages keep fixed columns
    // every 24 pixels from x 36.
    if (View.screen == OrbitView) {
        for (int32_t x = signedMod(View.pageScrollX >> 1, 24) + 20; x < w - 21; x += 24)
            fillColumn(x, 9, h - 62, 180);
    } else {
        for (int32_t x = 36; x < w - 20; x += 24) fillColumn(x, 9, h - 62, 180);
    }
}

namespace {

void drawPageText(const char* text) {
    drawPlainTextBox(28, 9, 9, Frame.width - 28, Frame.height - 62, View.pageScrollY, text, 31);
}

// The help shown depends on the screen help was opened from: the start menu, a text page, or any
// map.
const char* helpText() {
    switch (View.previousScreen) {
    case StartMenu: return HelpTitleText;
    case TradeInfo:
    case PlanetInfo:
    case DatabaseInfo:
    case RouteInfo:
    case TradeAdvisor: return HelpPagesText;
    default: return HelpMapsText;
    }
}

void drawCommanderReport() {
    int32_t ts = TextFont.size;
    drawRuledPage();
    drawText(24, ts + 10, "Commander Status Report", 0, 0);
    // The heading takes the top. The box starts at ts+20 and is ts+11 shorter, so it still ends at
    // h-53 like the other pages.
    drawPlainTextBox(24, ts + 20, ts + 20, Frame.width - 28, Frame.height - 62 - (ts + 11),
                     View.pageScrollY, View.page.text, 24);
}

void drawOrbitViewScreen() {
    drawRuledPage();
    int32_t player = -1;
    // The player's object index comes from offset 192 of the commander block, when a block is
    // loaded.
    if (CommanderBlock && !orbitViewShowsGenerated)
        player = static_cast<int32_t>(readU32(CommanderBlock + 192));
    drawOrbitView(player);
    // The ship type of the object under the mouse, as a tool tip. A toolbar button's code can
    // lie in the same range, so only the objects' own hotspots count.
    int32_t hover = currentHoverCode();
    // The object's model number is read at offset 130 of its record. A model of 0, or a type
    // without a name, shows no tip.
    if (hoverIsOrbitObject() && hover >= 0 && hover <= 114) {
        int32_t model = static_cast<int32_t>(readU32(objectRecord(hover) + 130));
        if (model != 0) {
            const ShipType* type = shipTypeOf(model);
            if (type && type->name[0]) {
                int x, y;
                platformCursorPosition(&x, &y);
                drawText(x + 5, y, type->name, 0, 0);
            }
        }
    }
}

void drawTextScreen() {
    drawRuledPage();
    switch (View.screen) {
    case PlanetInfo:
        if (BodyTree[0].title)
            drawPlanetTree();
        else
            drawPageText(View.page.text);
        break;
    case HelpScreen: drawPageText(helpText()); break;
    case RouteInfo: drawRoutePage(); break;
    case TradeAdvisor: drawAdvisorPage(); break;
    case DatabaseInfo:
        if (SurveyList)
            drawDatabaseTree();
        else
            drawPageText(View.page.text);
        break;
    default: drawPageText(View.page.text); break;
    }
}

} // namespace

void composeFrame() {
    if (!frameReady()) return; // a minimised window has no store to draw into
    noteFrameState();
    // Hotspots are rebuilt every frame, so only what this frame draws can be clicked.
    clearHotspots();
    switch (View.screen) {
    case StartMenu: drawStartMenu(); break;
    case SaveGameList: drawSaveGameList(); break;
    case CommanderReport: drawCommanderReport(); break;
    case OrbitView: drawOrbitViewScreen(); break;
    case StarMap: drawStarMapScreen(); break;
    case GalaxyOverview: drawGalaxyOverview(); break;
    default: drawTextScreen(); break;
    }
    // The toolbar is drawn last so it lies over the screen, on every screen but the start menu.
    if (View.screen != StartMenu) drawToolbar();
    presentFrame();
}
