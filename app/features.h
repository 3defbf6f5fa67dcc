// The features beyond the map's first keys, each in a module of its own. The window procedure
// and the screens reach them through these calls.
#pragma once

// Jump route (route.cpp): J on the star map plots the fewest-jump route from the trade centre
// to the centred star; RouteInfo lists its hops.
void routeKey();
bool routeShown();
void drawRoutePage();

// Trade advisor (advisor.cpp): B opens the best cargo and round trips from the trade centre (on
// the map) or from the page's star (on a trade page); TradeAdvisor shows them.
void advisorKey();
bool advisorRingsShown();
void drawAdvisorPage();

// Colour modes and filters (overlays.cpp): O cycles what a star's colour means, U what is shown.
void colourModeKey();
bool colourModeOn();
void filterKey();
bool filterOn();
