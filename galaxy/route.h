// The jump route: the fewest hyperspace jumps from one star to another, and among the routes
// with that many jumps the shortest. A jump may be as long as the range, measured as the trade
// page measures distances. Routes keep to a search area around the two stars, so that a search
// always ends. Pure computation on the generated galaxy; safe to run on any thread, in the
// calling thread's galaxy variant.
#pragma once

#include "galaxy/sector.h"
#include "galaxy/workpool.h"

#include <cstddef>
#include <cstdint>
#include <vector>

// The sectors a route may use: the bounding box of the two stars' sectors, widened by
// RouteMargin sectors on every side. Inclusive bounds; parts outside the galaxy hold no stars.
struct RouteArea {
    int32_t x0, y0, x1, y1;
};
constexpr int32_t RouteMargin = 4;
constexpr int64_t MaxRouteAreaSectors = 1000000;
RouteArea routeArea(SystemId from, SystemId to);
int64_t routeAreaSectors(const RouteArea& area);

// A star's place as the trade page measures it: x and y in 1/128 sector ((sector << 7) + the
// star's offset), z its height byte.
struct TradePlace {
    int32_t x, y, z;
};
// False when the star does not exist (its index is not below its sector's star count).
bool starPlace(SystemId id, TradePlace* out);

// The length of a jump between two places in 1/100 light year, or -1 when it is longer than
// the range.
int32_t jumpLength(const TradePlace& a, const TradePlace& b, int32_t range);

enum RouteCheck : int32_t {
    RouteOk = 0,
    RouteNoRange,       // the range is 0 or negative
    RouteNoStart,       // the start star does not exist
    RouteNoDestination, // the destination does not exist
    RouteAreaTooLarge,  // the search area holds more than MaxRouteAreaSectors sectors
};
// Whether a route between the two stars with this range can be searched for.
RouteCheck checkRoute(SystemId from, SystemId to, int32_t range);

struct RouteHop {
    SystemId id;
    TradePlace place;
    int32_t jump;  // the jump that reaches this star; 0 for the start
    int32_t total; // the route's length up to and including that jump
};

enum RouteOutcome : int32_t {
    RouteFound = 0,
    RouteNone,    // no route within the search area
    RouteStopped, // the caller asked the search to stop
    RouteRefused, // checkRoute said no; `check` says why
};

struct RouteResult {
    RouteOutcome outcome;
    RouteCheck check;
    std::vector<RouteHop> hops; // found: the start, every star jumped to, the destination
    SystemId nearest;           // none: the reachable star nearest to the destination
    int32_t nearestDistance;    // and its distance from the destination
    size_t peakBytes;           // the most the search's state of sectors held at once
};

struct RouteOptions {
    // The search keeps every star it reached while they fit in this many bytes. Beyond that it
    // keeps only the stars of its last jumps and finds the route piece by piece, which takes
    // longer but holds memory to the width of the search's front.
    size_t memoryLimit = 48u << 20;
};

// Plans the route. The control, when given, can stop the search and reads its progress: `total`
// is the number of jumps expected, `done` the jumps searched so far (from both ends). The result
// is the same on every run: among equal routes the stars with the lower ids win.
void planRoute(SystemId from, SystemId to, int32_t range, TaskControl* control, RouteResult* out,
               const RouteOptions& options = RouteOptions());
