// Loading a save game from the shell: the loader only reads the file; the shell then takes what
// it found into the star map's view, the orbit view and the window title.
#pragma once

#include "commander/savegame.h"

#include <cstdint>

// The hotspot of the save list's entry i: SaveEntryHotspot + i, above the codes of every other
// hotspot on that page (the toolbar's lie below 128).
constexpr int32_t SaveEntryHotspot = 0xA000;

// Moves the map, the trade centre and the range to the loaded commander, focuses the orbit view
// on the player's ship and names the file in the window title.
void placeCommander(const CommanderPlacement& placed);

// The shell's loads: each places the commander when its file loaded, and returns whether it did.
// A file that does not load changes nothing.
bool openSaveGame(const char* fileName); // a file of the save folder, by name
bool openMostRecentSaveGame();
bool openSaveGameFile(const char* path); // any file, by its full path
