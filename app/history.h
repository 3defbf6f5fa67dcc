// The places the star map was taken to (a found star, a jump, a start position, a loaded save
// game, a typed sector, the trade centre, a hop of the route), so that the player can step back
// and forward through them: Alt+Left and Alt+Right, or "[" and "]", on the star map.
#pragma once

#include "galaxy/sector.h"

#include <cstdint>

constexpr int32_t MaxPlaces = 50;

struct Place {
    int32_t sectorX, sectorY;
    int32_t offsetX, offsetY; // the exact view: -128..127 in 1/256 sector
    char name[20];            // what the status line calls it when the player steps to it
};

// Remembers that the map is being taken to a place; call it before the view moves there. When
// the player has moved the map away from the place remembered last, the view being left is
// kept first, so that stepping back returns to it. Places stepped back over are dropped, and
// beyond MaxPlaces the oldest go. The same place twice in a row is kept once.
void rememberPlace(int32_t sectorX, int32_t sectorY, int32_t offsetX, int32_t offsetY,
                   const char* name);
// A star as the place: the view that centres it, with its name.
void rememberStar(SystemId id);

// Steps back or forward: the view is put exactly where the place was, a flight stops and the
// status line says "Back: NAME" or "Forward: NAME" until the next action. False, and nothing
// changes, when there is no place that way.
bool goBack();
bool goForward();

// The notice of the last step, or null when there is none (or the player acted since).
const char* historyNotice();
void clearHistoryNotice();

int32_t placeCount();
int32_t currentPlace(); // the index of the place the map was taken to last, -1 when none
const Place& placeAt(int32_t i);
void clearHistory();
