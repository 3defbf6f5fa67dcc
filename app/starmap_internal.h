// The star map's decoration tables (internal to the star map).
#pragma once

#include <cstdint>

struct MapPoint {
    int32_t x, y, z;
};
struct RouteSegment {
    MapPoint from, to;
};
struct RouteTable {
    const RouteSegment* segments;
    int32_t count;
    MapPoint scale;
};

extern const MapPoint ClusterPoints[9];
extern const RouteTable TradeRoutes[5]; // for the marks 168, 341, 342, 343, 344
