// Drawing shared by the screens (internal to app/).
#pragma once

#include <cstdint>

// The lined paper behind every screen but the maps.
void drawRuledPage();
void drawStartMenu();
void drawSaveGameList();
void drawStarMapScreen();
void drawPlanetTree();
void drawDatabaseTree();
void drawToolbar();
// The remainder that takes the sign of the dividend.
inline int32_t signedMod(int32_t a, int32_t b) {
    return a % b;
}
