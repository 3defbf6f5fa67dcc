/*
 * Takes what a save-game loader found into the shell's state. Each open function loads into a
 * local placement and passes it to placeCommander only when the load succeeded. placeCommander
 * then moves the star map, sets the trade centre and range, clears the centred star, resets the
 * orbit view to its starting offsets and depth, and puts the file's name in the window title.
 */
#include "app/savegames.h"

#include "app/history.h"
#include "app/shell.h"
#include "base/viewstate.h"
#include "gfx/primitives.h"
#include "model/orbitview.h"
#include "platform/i_platform.h"

#include <cstdio>

void placeCommander(const CommanderPlacement& placed) {
    if (placed.mapCentreKnown) {
        char name[20];
        starNameById(placed.currentSystem, name);
        rememberPlace(placed.sectorX, placed.sectorY, placed.offsetX, placed.offsetY, name);
    }
    // The trade centre is always taken, but the map centre and the trade centre's position only
    // when the save game knew them. Otherwise the map keeps its present centre.
    View.tradeCentre = static_cast<int32_t>(placed.currentSystem);
    if (placed.mapCentreKnown) {
        View.sectorX = placed.sectorX;
        View.sectorY = placed.sectorY;
        View.offsetX = placed.offsetX;
        View.offsetY = placed.offsetY;
    }
    if (placed.tradeCentrePosKnown)
        for (int k = 0; k < 3; k++) View.tradeCentrePos[k] = placed.tradeCentrePos[k];
    View.centredStar = NoSystem;
    View.hyperspaceRange = placed.hyperspaceRange;

    // The orbit view starts again on the player's ship, at its first distance.
    orbitFocus = placed.orbitFocus;
    for (int32_t& v : View3D.viewOffset) v = 0;
    for (int32_t& v : orbitViewCentre) v = 0;
    View3D.viewDepth = 2000.0;

    // A name too long for the title is cut at the title's room.
    char title[640];
    // snprintf cuts the title at 639 characters plus the terminator. A negative return (an
    // encoding error) leaves the old title.
    if (std::snprintf(title, sizeof title, "%s - [%s]", WindowTitle, placed.fileName) >= 0)
        platformSetTitle(title);
}

namespace {

// A failed load may leave the placement partly filled. It is never read then, so nothing in the
// view changes.
bool placeIfLoaded(bool loaded, const CommanderPlacement& placed) {
    if (loaded) placeCommander(placed);
    return loaded;
}

} // namespace

bool openSaveGame(const char* fileName) {
    CommanderPlacement placed;
    return placeIfLoaded(loadSaveGame(fileName, &placed), placed);
}

bool openMostRecentSaveGame() {
    CommanderPlacement placed;
    return placeIfLoaded(loadMostRecentSaveGame(&placed), placed);
}

bool openSaveGameFile(const char* path) {
    CommanderPlacement placed;
    return placeIfLoaded(loadSaveGameFile(path, &placed), placed);
}
