// The features beyond the map's first keys, each in a module of its own. The window procedure
// and the screens reach them through these calls.
#pragma once

#include <cstdint>

// Jump route (route.cpp): J on the star map plots the fewest-jump route from the trade centre
// to the centred star; RouteInfo lists its hops.
void routeKey();
bool routeShown();
void drawRoutePage();

// Trade advisor (advisor.cpp): B opens the best cargo and round trips from the trade centre (on
// the map) or from the page's star (on a trade page); TradeAdvisor shows them; Shift+B hides or
// shows the rings around the best destinations on the map.
void advisorKey();
bool advisorRingsShown();
void drawAdvisorPage();
// The keys of the advisor's page (B back to the map, R its radius, Ctrl+C copy); false for a key
// the page leaves to the others.
bool advisorPageKey(int32_t key);
// The R entry of the page was accepted: the radius in 1/100 light year, -1 for none.
void advisorRadiusEntered(int32_t radius);
// On every tick: takes the lists of a finished search, searches again after the variant changed.
// True when the frame should be drawn again.
bool advisorTick();
bool advisorSearching();
// Escape on the advisor's page: stops a running search; false when none runs.
bool stopAdvisorSearch();
// After the star map: the rings, and the progress of a search.
void drawAdvisorOnMap();
// Start-up: stops a search and forgets the last one.
void resetAdvisor();

// Colour modes and filters (overlays.cpp): O cycles what a star's colour means, U what is shown.
void colourModeKey();
bool colourModeOn();
void filterKey();
bool filterOn();
