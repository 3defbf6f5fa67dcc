// The features beyond the map's first keys, each in a module of its own. The window procedure
// and the screens reach them through these calls.
#pragma once

#include "base/pagetext.h"

#include <cstdint>

// Jump route (route.cpp): J on the star map plots the fewest-jump route from the trade centre
// to the centred star; RouteInfo lists its hops. W, or a click on the route's status line, opens
// that page.
constexpr int32_t RoutePageKey = 'W';
void routeKey();
void routePageKey();
bool routeShown();
// Start-up: no route, no search.
void resetRoute();
// A route, its search or a notice about one shows (and Escape on the map clears it first).
bool routeActive();
// Escape on the star map: stops the route's search or clears the route. True when it did.
bool routeEscape();
// The 10 ms tick: follows a running search. True when the map must be drawn again.
bool routeTick();
// Over the star map: the route's line and its hop marks; then its status line, its bottom edge
// at `bottom`.
void drawRouteOverlay();
void drawRouteStatus(int32_t bottom);
// What that status line says: the search's progress, the route's jumps and length, or a notice;
// empty when there is nothing.
void routeStatusText(PageText& text);
// Registers the click on the status line from hotspot slot `slot` on; returns the next one.
int32_t addRouteHotspots(int32_t slot);
void drawRoutePage();
// Ctrl+C on the route page: the hops as tab-separated text.
void copyRoutePage();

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
// Escape on the advisor's page or the star map: stops a running search; false when none runs.
bool stopAdvisorSearch();
// After the star map: the rings around the best destinations.
void drawAdvisorOnMap();
// On the star map, while a search runs: its progress in a box above the status line, its bottom
// edge at `bottom`; returns its top edge (`bottom` when nothing is drawn).
int32_t drawAdvisorStatus(int32_t bottom);
// Start-up: stops a search and forgets the last one.
void resetAdvisor();

// Colour modes and filters (overlays.cpp): O cycles what a star's colour means, U what is shown.
void colourModeKey();
bool colourModeOn();
void filterKey();
bool filterOn();
