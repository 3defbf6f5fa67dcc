// The pieces of frame composition that the window procedure also needs.
#pragma once

#include <cstdint>

// The code of each toolbar icon's key, in icon order: trade page, planet tree, stalks, grid,
// trade routes, names, galaxy overview.
extern const char ToolbarKeys[8]; // "DPSGTNM"

// True for the screens whose arrows, page keys, wheel and right-button drags scroll the page: the
// text pages, the commander report and the save-game list.
bool scrollsAsAPage(int32_t screen);

// The orbit view shows a generated system (from the planet page) rather than the save game's.
extern bool orbitViewShowsGenerated;
