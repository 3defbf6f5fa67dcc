// The trade advisor. Prices depend only on a system's economy row, so the trades from the source
// are worked out once per row; then the stars within the radius are scanned sector by sector,
// those whose row buys something from the source are checked for a starport (the costly part,
// one system generation each), and the lists are put in their order.
#include "galaxy/tradeadvisor.h"

#include "galaxy/bodies.h"
#include "galaxy/content.h"
#include "galaxy/economy.h"
#include "galaxy/sectorcache.h"
#include "galaxy/tradepage.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <thread>

namespace {

// Boxes up to this many sectors go through the sector cache; larger ones are generated and
// dropped, so that one wide search does not push the map's sectors out of the cache.
constexpr int64_t CachedBoxSectors = 8192;
// Work is handed to the pool in slices of about this many sectors or systems, so that the
// window's own calls on the pool get their turn in between.
constexpr int32_t SectorSlice = 4096;
constexpr int32_t SystemSlice = 256;
// Progress: the scan of the sector rows is the first half of the total, the starport checks the
// second. The total is known from the start, so that the share done only grows.
constexpr int32_t PhaseSteps = 1000;

uint32_t exportsOf(const TradeSets& s) {
    return s.majorExports | s.minorExports;
}
uint32_t importsOf(const TradeSets& s) {
    return s.majorImports | s.minorImports;
}

// The source: where it lies, and its prices and stocks.
struct SourceMarket {
    SystemId id;
    int32_t x, y, z; // 1/128 sector, as the trade page reads it
    const EconomyRow* row;
    int32_t price[CommodityCount], stock[CommodityCount];
};

// What a system of one economy row offers a trader from the source.
struct RowOffer {
    uint32_t out; // commodities that are trades from the source to this row
    int32_t sell[CommodityCount];
    int32_t bestOut, bestOutCommodity;   // commodity -1: none
    int32_t bestBack, bestBackCommodity; // the best trade from this row back to the source
};

// The largest profit wins; of equal ones the lowest commodity, as the lists order them.
RowOffer offerOf(const SourceMarket& a, const EconomyRow& row) {
    RowOffer o{};
    o.bestOutCommodity = o.bestBackCommodity = -1;
    o.out = tradeGoods(*a.row, row);
    uint32_t back = tradeGoods(row, *a.row);
    for (int32_t c = 0; c < CommodityCount; c++) {
        uint32_t bit = 1u << c;
        if (o.out & bit) {
            o.sell[c] = commodityPrice(c, row);
            int32_t profit = o.sell[c] - a.price[c];
            if (profit > o.bestOut) o.bestOut = profit, o.bestOutCommodity = c;
        }
        if (back & bit) {
            int32_t profit = a.price[c] - commodityPrice(c, row);
            if (profit > o.bestBack) o.bestBack = profit, o.bestBackCommodity = c;
        }
    }
    return o;
}

struct Candidate {
    SystemId id;
    int32_t distance;
    int32_t row;
    bool starport;
};

struct Search {
    const SourceMarket* source;
    int32_t radius;
    int32_t x0, x1, y0; // the box, clipped to the galaxy
    bool cached;
    const std::vector<RowOffer>* offers;
    std::vector<std::vector<Candidate>> rows; // candidates per sector row of the box
    std::vector<Candidate>* candidates;
    int32_t first; // the first candidate of the slice
    TaskControl* control;
    std::atomic<int32_t> rowsScanned{0}, portsChecked{0};
};

// Moves the progress on to `done` of `of` pieces of phase 0 (the scan) or 1 (the checks). The
// pool's threads report in any order: the count only ever grows.
void reportProgress(TaskControl* control, int32_t phase, int32_t done, int32_t of) {
    if (!control || of <= 0) return;
    int32_t value = phase * PhaseSteps + static_cast<int32_t>(int64_t(done) * PhaseSteps / of);
    int32_t now = control->done.load(std::memory_order_relaxed);
    while (now < value &&
           !control->done.compare_exchange_weak(now, value, std::memory_order_relaxed)) {
    }
}

// True when no star of the sector can lie within the radius: its nearest point in the plane is
// clearly beyond it (with room for the distance's rounding).
bool sectorOutOfReach(const Search& s, int32_t x, int32_t y) {
    auto gap = [](int32_t sector, int32_t at) {
        int64_t low = static_cast<int64_t>(sector) * 128 - 64, high = low + 127;
        return at < low ? low - at : at > high ? at - high : 0;
    };
    double dx = static_cast<double>(gap(x, s.source->x));
    double dy = static_cast<double>(gap(y, s.source->y));
    double hundredths = std::sqrt(dx * dx + dy * dy) * (2.0 * 51380.0 / 16384.0);
    return hundredths > s.radius + s.radius / 64.0 + 200.0;
}

// The stars of a sector by index, with the records the trade page reads: a special sector's
// own hand-made stars, else the generated ones.
int32_t sectorRecords(const SectorStars& sector, StarRecord out[64]) {
    for (int32_t k = 0; k < sector.count; k++) out[sector.byDepth[k].index] = sector.byDepth[k];
    if (sector.special >= 0 && sector.special < SpecialSectorCount - 1)
        for (int32_t i = 0; i < sector.count; i++) {
            out[i] = specialStarRecord(SpecialStarStart[sector.special] + i);
            out[i].index = static_cast<uint8_t>(i);
        }
    return sector.count;
}

void scanSector(Search& s, int32_t x, int32_t y, std::vector<Candidate>& found) {
    if (sectorOutOfReach(s, x, y)) return;
    SectorStars made;
    SectorHandle kept;
    const SectorStars* sector = &made;
    if (s.cached) {
        kept = cachedSector(static_cast<uint32_t>(x), static_cast<uint32_t>(y));
        sector = kept.get();
    } else {
        generateSectorEntry(&made, static_cast<uint32_t>(x), static_cast<uint32_t>(y));
    }
    StarRecord stars[64];
    int32_t n = sectorRecords(*sector, stars);
    const SourceMarket& a = *s.source;
    for (int32_t i = 0; i < n; i++) {
        SystemId id = makeSystemId(static_cast<uint32_t>(x), static_cast<uint32_t>(y),
                                   static_cast<uint32_t>(i));
        if (id == a.id) continue;
        int32_t d =
            tradeDistance(x * 128 + stars[i].x, y * 128 + stars[i].y, stars[i].z, a.x, a.y, a.z);
        if (d > s.radius) continue;
        int32_t row = economyRowIndex(id);
        if ((*s.offers)[static_cast<size_t>(row + 8)].out == 0) continue;
        found.push_back(Candidate{id, d, row, false});
    }
}

void scanRow(int32_t i, void* context) {
    Search& s = *static_cast<Search*>(context);
    if (stopRequested(s.control)) return;
    int32_t y = s.y0 + s.first + i;
    std::vector<Candidate>& found = s.rows[static_cast<size_t>(s.first + i)];
    for (int32_t x = s.x0; x <= s.x1; x++) scanSector(s, x, y, found);
    reportProgress(s.control, 0, ++s.rowsScanned, static_cast<int32_t>(s.rows.size()));
}

void checkStarport(int32_t i, void* context) {
    Search& s = *static_cast<Search*>(context);
    if (stopRequested(s.control)) return;
    Candidate& c = (*s.candidates)[static_cast<size_t>(s.first + i)];
    c.starport = systemHasStarport(c.id);
    reportProgress(s.control, 1, ++s.portsChecked, static_cast<int32_t>(s.candidates->size()));
}

// Runs job over count pieces in slices, letting other users of the pool in between.
void runSliced(Search& s, int32_t count, int32_t slice, void (*job)(int32_t, void*)) {
    for (int32_t first = 0; first < count && !stopRequested(s.control); first += slice) {
        s.first = first;
        parallelFor(std::min(slice, count - first), job, &s);
        std::this_thread::yield();
    }
    s.first = 0;
}

bool sourceMarket(SystemId id, SourceMarket* a) {
    TradeCentre at;
    if (!tradeCentreAt(id, &at)) return false;
    a->id = id;
    a->x = at.x, a->y = at.y, a->z = at.z;
    a->row = &economyRow(id);
    for (int32_t c = 0; c < CommodityCount; c++) {
        a->price[c] = commodityPrice(c, *a->row);
        a->stock[c] = commodityStock(c, *a->row);
    }
    return true;
}

// True when the source has something to load: a legal export in stock.
bool hasCargo(const SourceMarket& a) {
    TradeSets sets = commodityTradeSets(*a.row);
    uint32_t goods = exportsOf(sets) & ~sets.illegal;
    for (int32_t c = 0; c < CommodityCount; c++)
        if ((goods & (1u << c)) && a.stock[c] > 0) return true;
    return false;
}

std::vector<RowOffer> rowOffers(const SourceMarket& a) {
    int32_t handMade = galaxyVariant == 0 ? EconomyHandMadeRowsA : EconomyHandMadeRowsB;
    std::vector<RowOffer> offers;
    offers.reserve(static_cast<size_t>(8 + handMade));
    for (int32_t r = -8; r < handMade; r++) offers.push_back(offerOf(a, economyRowAt(r)));
    return offers;
}

void orderLists(TradeAdvice* out) {
    std::sort(out->cargo.begin(), out->cargo.end(), [](const CargoTrade& a, const CargoTrade& b) {
        if (a.profit != b.profit) return a.profit > b.profit;
        if (a.distance != b.distance) return a.distance < b.distance;
        if (a.to != b.to) return a.to < b.to;
        return a.commodity < b.commodity;
    });
    std::sort(out->roundTrips.begin(), out->roundTrips.end(),
              [](const RoundTrip& a, const RoundTrip& b) {
                  if (a.total != b.total) return a.total > b.total;
                  if (a.distance != b.distance) return a.distance < b.distance;
                  return a.to < b.to;
              });
}

void listTrades(const SourceMarket& a, const std::vector<RowOffer>& offers,
                const std::vector<Candidate>& candidates, TradeAdvice* out) {
    for (const Candidate& c : candidates) {
        if (!c.starport) continue;
        const RowOffer& o = offers[static_cast<size_t>(c.row + 8)];
        for (int32_t k = 0; k < CommodityCount; k++)
            if (o.out & (1u << k))
                out->cargo.push_back(CargoTrade{c.id, c.distance, k, a.price[k], o.sell[k],
                                                o.sell[k] - a.price[k], a.stock[k]});
        if (o.bestBackCommodity >= 0)
            out->roundTrips.push_back(RoundTrip{c.id, c.distance, o.bestOutCommodity, o.bestOut,
                                                o.bestBackCommodity, o.bestBack,
                                                o.bestOut + o.bestBack});
    }
    orderLists(out);
}

} // namespace

uint32_t tradeGoods(const EconomyRow& from, const EconomyRow& to) {
    TradeSets f = commodityTradeSets(from), t = commodityTradeSets(to);
    uint32_t goods = exportsOf(f) & importsOf(t) & ~(f.illegal | t.illegal);
    for (int32_t c = 0; c < CommodityCount; c++) {
        uint32_t bit = 1u << c;
        if ((goods & bit) &&
            (commodityStock(c, from) <= 0 || commodityPrice(c, to) - commodityPrice(c, from) <= 0))
            goods &= ~bit;
    }
    return goods;
}

bool systemHasStarport(SystemId id) {
    SystemBodies bodies;
    int32_t count = generateSystem(bodies, id);
    for (int32_t i = 0; i < count && i < MaxBodies; i++)
        if (bodies[i].bodyClass >= BodyTradingPost && bodies[i].bodyClass <= BodyCity) return true;
    return false;
}

void adviseTrades(SystemId from, int32_t radius, TaskControl* control, TradeAdvice* out) {
    out->from = from;
    out->radius = radius;
    out->variant = galaxyVariant;
    out->cargo.clear();
    out->roundTrips.clear();
    SourceMarket a;
    if (!sourceMarket(from, &a)) {
        out->status = AdviceNoStar;
        return;
    }
    if (radius <= 0) {
        out->status = AdviceBadRadius;
        return;
    }
    int64_t side = 2 * static_cast<int64_t>(adviceBoxReach(radius)) + 1;
    if (side * side > MaxAdviceSectors) {
        out->status = AdviceTooWide;
        return;
    }
    if (!systemHasStarport(from)) {
        out->status = AdviceNoStarport;
        return;
    }
    out->status = AdviceReady;
    if (!hasCargo(a)) return; // nothing to load here: no trade can start

    std::vector<RowOffer> offers = rowOffers(a);
    int32_t reach = adviceBoxReach(radius);
    int32_t cx = static_cast<int32_t>(systemSectorX(from));
    int32_t cy = static_cast<int32_t>(systemSectorY(from));
    Search s{};
    s.source = &a;
    s.radius = radius;
    s.x0 = std::max(cx - reach, 0), s.x1 = std::min(cx + reach, 8191);
    s.y0 = std::max(cy - reach, 0);
    int32_t y1 = std::min(cy + reach, 8191);
    int32_t rows = y1 - s.y0 + 1, width = s.x1 - s.x0 + 1;
    s.cached = static_cast<int64_t>(rows) * width <= CachedBoxSectors;
    s.offers = &offers;
    s.rows.resize(static_cast<size_t>(rows));
    s.control = control;
    if (control) control->total.store(2 * PhaseSteps, std::memory_order_relaxed);
    runSliced(s, rows, std::max(1, SectorSlice / width), scanRow);

    std::vector<Candidate> candidates;
    for (const std::vector<Candidate>& row : s.rows)
        candidates.insert(candidates.end(), row.begin(), row.end());
    s.candidates = &candidates;
    runSliced(s, static_cast<int32_t>(candidates.size()), SystemSlice, checkStarport);
    if (stopRequested(control)) {
        out->status = AdviceStopped;
        return;
    }
    reportProgress(control, 2, 0, 1); // all done, also when no star needed a check
    listTrades(a, offers, candidates, out);
}

std::vector<SystemId> topDestinations(const TradeAdvice& advice, int32_t count) {
    std::vector<SystemId> top;
    for (const CargoTrade& t : advice.cargo) {
        if (static_cast<int32_t>(top.size()) >= count) break;
        if (std::find(top.begin(), top.end(), t.to) == top.end()) top.push_back(t.to);
    }
    return top;
}
