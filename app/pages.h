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
// True while the next frame moves the toolbar's slide. (Its sliding flag stays set as long as a
// star is centred; the ticks repaint only while the slide really moves.)
bool toolbarSlideMoves();
// The texts of the star map's status line: the entry prompt, the flight's message, and the
// centred star's information (its name, distance, kind and description).
void entryPromptText(PageText& line);
void flightMessageText(PageText& line);
void starInformationText(const StarRecord& star, SystemId id, PageText& text);
// Darkens the map in the rectangle (right and bottom exclusive) onto the page ramp, so that what
// lies under a box shows through it.
void darkenMap(int32_t left, int32_t top, int32_t right, int32_t bottom);
// The status line's box at the bottom left, its bottom edge at `bottom`, darkening the map under
// it; returns its top edge (`bottom` when the frame is too narrow for it).
int32_t drawInformationBox(const char* text, int32_t bottom);

// The remainder that takes the sign of the dividend.
inline int32_t signedMod(int32_t a, int32_t b) {
    return a % b;
}
