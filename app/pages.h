// Drawing shared by the screens (internal to app/).
#pragma once

#include "base/pagetext.h"
#include "galaxy/sector.h"

#include <cstdint>

// The lined paper behind every screen but the maps.
void drawRuledPage();
void drawStartMenu();
void drawSaveGameList();
void drawStarMapScreen();
void drawPlanetTree();
void drawDatabaseTree();
void drawToolbar();
// The texts of the star map's status line: the entry prompt, the flight's message, and the
// centred star's information (its name, distance, kind and description).
void entryPromptText(PageText& line);
void flightMessageText(PageText& line);
void starInformationText(const StarRecord& star, SystemId id, PageText& text);
// The status line's box at the bottom left, its bottom edge at `bottom`, darkening the map under
// it; returns its top edge (`bottom` when the frame is too narrow for it).
int32_t drawInformationBox(const char* text, int32_t bottom);

// The remainder that takes the sign of the dividend.
inline int32_t signedMod(int32_t a, int32_t b) {
    return a % b;
}
