// The trade advisor: what to load at one star and where to sell it, for every port within a
// radius, one way and as round trips. Pure computation on the generated galaxy; it may run on a
// worker thread (in that thread's galaxy variant) and spreads its work over the pool.
//
// A commodity c is a trade from A to B when c is a major or minor export of A and a major or
// minor import of B, illegal at neither, A holds stock of it, and B pays more for it than A asks.
// Both ends need a starport (a body of class 32..35 in the generated system). Destinations are
// the stars other than A within the radius, by the trade page's distance.
#pragma once

#include "galaxy/content.h"
#include "galaxy/sector.h"
#include "galaxy/workpool.h"

#include <cstdint>
#include <vector>

// One line of the best cargo: commodity c bought at the source and sold at `to`.
struct CargoTrade {
    SystemId to;
    int32_t distance; // 1/100 light year
    int32_t commodity;
    int32_t buy, sell, profit; // tenths of a credit per tonne
    int32_t stock;             // tonnes at the source
};

// The best cargo out to `to` and the best cargo back, profits in tenths per tonne.
struct RoundTrip {
    SystemId to;
    int32_t distance;
    int32_t outCommodity, outProfit;
    int32_t backCommodity, backProfit;
    int32_t total;
};

enum AdviceStatus : int32_t {
    AdviceReady = 0,
    AdviceNoStar,     // the source names no star
    AdviceBadRadius,  // the radius is 0 or less
    AdviceTooWide,    // the sectors to search are more than MaxAdviceSectors
    AdviceNoStarport, // the source has no starport
    AdviceStopped,    // the search was asked to stop; the lists are empty
};

struct TradeAdvice {
    SystemId from;
    int32_t radius; // 1/100 light year
    uint8_t variant;
    AdviceStatus status;
    // Best cargo: profit descending, then distance, then destination id (unsigned), then
    // commodity. Round trips: total descending, then distance, then destination id.
    std::vector<CargoTrade> cargo;
    std::vector<RoundTrip> roundTrips;
};

constexpr int64_t MaxAdviceSectors = 1000000;

// Half the side of the square of sectors searched around the source's sector.
inline int32_t adviceBoxReach(int32_t radius) {
    return radius / 802 + 1;
}

// The commodities that are trades from a system with row `from` to one with row `to`, as a bit
// mask (bit c = commodity c): every condition above but the starports and the distance.
uint32_t tradeGoods(const EconomyRow& from, const EconomyRow& to);

// True when the system has a starport: its generation succeeds and gives a body of class
// 32..35 (trading post, station, orbital city or surface city).
bool systemHasStarport(SystemId id);

// Computes the advice from `from` within `radius`. `control` (may be null) reports progress as
// steps done of a total that is set before the first step and stays; the steps done only grow.
// It can stop the search. Deterministic: the same source, radius and variant always give the
// same lists.
void adviseTrades(SystemId from, int32_t radius, TaskControl* control, TradeAdvice* out);

// The first `count` distinct destinations of the best cargo, best first.
std::vector<SystemId> topDestinations(const TradeAdvice& advice, int32_t count);
