// The trade advisor: cases checked by hand against the economy rows, the conditions of a trade on
// made-up rows, and a brute-force search over the same stars in a few regions that the advisor's
// lists must equal exactly, in their order.
#include "galaxy/bodies.h"
#include "galaxy/economy.h"
#include "galaxy/handmade.h"
#include "galaxy/sectorcache.h"
#include "galaxy/tradeadvisor.h"
#include "galaxy/tradepage.h"
#include "support/galaxy_support.h"
#include "support/query_runner.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

namespace {

const SystemId Sol = 0x02A49718;

TradeAdvice advise(SystemId from, int32_t radius) {
    buildHandMadeStore();
    TradeAdvice advice;
    adviseTrades(from, radius, nullptr, &advice);
    return advice;
}

const CargoTrade* findCargo(const TradeAdvice& a, SystemId to, int32_t commodity) {
    for (const CargoTrade& t : a.cargo)
        if (t.to == to && t.commodity == commodity) return &t;
    return nullptr;
}

bool listsDestination(const TradeAdvice& a, SystemId to) {
    for (const CargoTrade& t : a.cargo)
        if (t.to == to) return true;
    return false;
}

// ---- Cases checked by hand --------------------------------------------------------------------

TEST(TradeAdvisor, APairWithOneProfitableCommodity) {
    // Anayeth (row 74: population 4, risk 1) exports Liquid Oxygen at level 6 (flag 14); Vequess
    // (row 77: population 3, risk 1) imports it at level 6 (flag 6). Nothing else the one
    // exports the other imports. By the price formula: 80 tenths there, 138 here; stock
    // (2000 + 875) scaled by population 4 and risk 1 gives 755 tonnes. The trade page puts them
    // 6.55 light years apart; both have starports.
    const SystemId anayeth = 0x16A41717, vequess = 0x0AA41718;
    TradeAdvice a = advise(anayeth, 655);
    ASSERT_EQ(a.status, AdviceReady);
    const CargoTrade* t = findCargo(a, vequess, 1);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->distance, 655);
    EXPECT_EQ(t->buy, 80);
    EXPECT_EQ(t->sell, 138);
    EXPECT_EQ(t->profit, 58);
    EXPECT_EQ(t->stock, 755);
    int32_t lines = 0;
    for (const CargoTrade& c : a.cargo) lines += c.to == vequess;
    EXPECT_EQ(lines, 1);
    EXPECT_EQ(tradeGoods(economyRow(anayeth), economyRow(vequess)), 1u << 1);
}

TEST(TradeAdvisor, ADestinationExactlyAtTheRadiusIsIn) {
    const SystemId anayeth = 0x16A41717, vequess = 0x0AA41718; // 655 hundredths apart
    EXPECT_TRUE(listsDestination(advise(anayeth, 655), vequess));
    EXPECT_FALSE(listsDestination(advise(anayeth, 654), vequess));
}

TEST(TradeAdvisor, ASourceWithoutAStarport) {
    // 0x06A4571C: 45 bodies, no starport or city ("Major starports: None").
    TradeAdvice a = advise(0x06A4571C, 2000);
    EXPECT_EQ(a.status, AdviceNoStarport);
    EXPECT_TRUE(a.cargo.empty());
    EXPECT_FALSE(systemHasStarport(0x06A4571C));
    EXPECT_TRUE(systemHasStarport(Sol));
}

TEST(TradeAdvisor, RefusedSearches) {
    EXPECT_EQ(advise(Sol, 0).status, AdviceBadRadius);
    EXPECT_EQ(advise(Sol, -5).status, AdviceBadRadius);
    EXPECT_EQ(advise(0xFEA49718, 2000).status, AdviceNoStar); // index 63 of the home sector
    // 400,998 reaches 500 sectors: 1001 x 1001 sectors, too many. 400,197 reaches 499:
    // 999 x 999 sectors, searched (here stopped at once, before the first slice).
    EXPECT_EQ(advise(Sol, 400998).status, AdviceTooWide);
    TaskControl stop;
    stop.stop = true;
    TradeAdvice a;
    adviseTrades(Sol, 400197, &stop, &a);
    EXPECT_EQ(a.status, AdviceStopped);
}

// ---- The conditions, on made-up rows ----------------------------------------------------------

EconomyRow madeUpRow(uint8_t population, uint8_t risk) {
    EconomyRow row;
    std::memset(&row, 0, sizeof row);
    row.population = population;
    row.development = 200;
    row.tradeRisk = risk;
    return row;
}

TEST(TradeAdvisor, EachConditionOfATrade) {
    EconomyRow from = madeUpRow(5, 0), to = madeUpRow(5, 0);
    const int32_t grain = 2, robots = 28;
    from.commodityFlags[grain] = 8 | 6; // major export
    to.commodityFlags[grain] = 6;       // major import: dearer there
    EXPECT_EQ(tradeGoods(from, to), 1u << grain);
    struct Case {
        const char* what;
        uint8_t fromFlag, toFlag;
    } cases[] = {
        {"minor export to minor import", 8 | 3, 3},
        {"illegal at the source", 0x80 | 8 | 6, 6},
        {"illegal at the destination", 8 | 6, 0x80 | 6},
        {"not exported (level 2)", 8 | 2, 6},
        {"not imported (level 2)", 8 | 6, 2},
        {"exported at both ends", 8 | 6, 8 | 3},
        {"imported at both ends", 6, 6},
    };
    const bool expected[] = {true, false, false, false, false, false, false};
    for (size_t k = 0; k < sizeof cases / sizeof cases[0]; k++) {
        from.commodityFlags[robots] = cases[k].fromFlag;
        to.commodityFlags[robots] = cases[k].toFlag;
        uint32_t goods = tradeGoods(from, to);
        EXPECT_EQ((goods >> robots) & 1, expected[k] ? 1u : 0u) << cases[k].what;
        EXPECT_TRUE(goods & (1u << grain)) << cases[k].what;
    }
    // No profit: an empty, risky source asks more for water than a rich, safe one pays.
    const int32_t water = 0;
    EconomyRow risky = madeUpRow(0, 7), rich = madeUpRow(9, 0);
    risky.commodityFlags[water] = 8 | 3;
    rich.commodityFlags[water] = 3;
    ASSERT_GT(commodityStock(water, risky), 0);
    ASSERT_GE(commodityPrice(water, risky), commodityPrice(water, rich));
    EXPECT_EQ(tradeGoods(risky, rich), 0u);
    // No stock: medicines have no base stock; a source with no people and some risk holds none.
    const int32_t medicines = 8;
    EconomyRow empty = madeUpRow(0, 3);
    empty.commodityFlags[medicines] = 8 | 3;
    to.commodityFlags[medicines] = 7;
    ASSERT_EQ(commodityStock(medicines, empty), 0);
    ASSERT_GT(commodityPrice(medicines, to), commodityPrice(medicines, empty));
    EXPECT_FALSE(tradeGoods(empty, to) & (1u << medicines));
}

// ---- Brute force over the same stars -----------------------------------------------------------

struct Port {
    SystemId id;
    int32_t distance;
};

// Every star other than the source within the radius that has a starport, looked for in a box
// two sectors wider than the advisor's, each star placed as the trade page places it.
std::vector<Port> portsWithin(SystemId from, int32_t radius) {
    TradeCentre a;
    EXPECT_TRUE(tradeCentreAt(from, &a));
    int32_t reach = radius / 802 + 3;
    int32_t cx = static_cast<int32_t>(systemSectorX(from));
    int32_t cy = static_cast<int32_t>(systemSectorY(from));
    std::vector<Port> ports;
    static SystemBodies bodies;
    StarRecord stars[64];
    for (int32_t y = cy - reach; y <= cy + reach; y++)
        for (int32_t x = cx - reach; x <= cx + reach; x++) {
            int32_t n =
                generateSectorStars(stars, static_cast<uint32_t>(x), static_cast<uint32_t>(y));
            for (int32_t i = 0; i < n; i++) {
                SystemId id = makeSystemId(static_cast<uint32_t>(x), static_cast<uint32_t>(y),
                                           static_cast<uint32_t>(i));
                TradeCentre b;
                if (id == from || !tradeCentreAt(id, &b)) continue;
                int32_t d = tradeDistance(a.x, a.y, a.z, b.x, b.y, b.z);
                if (d > radius) continue;
                int32_t count = generateSystem(bodies, id);
                bool port = false;
                for (int32_t k = 0; k < count; k++)
                    port = port || (bodies[k].bodyClass >= 32 && bodies[k].bodyClass <= 35);
                if (port) ports.push_back(Port{id, d});
            }
        }
    return ports;
}

// Commodity c is a trade from row f to row t: each condition spelled out.
bool isTrade(int32_t c, const EconomyRow& f, const EconomyRow& t) {
    TradeSets fs = commodityTradeSets(f), ts = commodityTradeSets(t);
    uint32_t bit = 1u << c;
    bool exported = (fs.majorExports | fs.minorExports) & bit;
    bool imported = (ts.majorImports | ts.minorImports) & bit;
    bool illegal = (fs.illegal | ts.illegal) & bit;
    return exported && imported && !illegal && commodityStock(c, f) > 0 &&
           commodityPrice(c, t) - commodityPrice(c, f) > 0;
}

bool cargoOrder(const CargoTrade& a, const CargoTrade& b) {
    if (a.profit != b.profit) return a.profit > b.profit;
    if (a.distance != b.distance) return a.distance < b.distance;
    if (a.to != b.to) return a.to < b.to;
    return a.commodity < b.commodity;
}

bool roundOrder(const RoundTrip& a, const RoundTrip& b) {
    if (a.total != b.total) return a.total > b.total;
    if (a.distance != b.distance) return a.distance < b.distance;
    return a.to < b.to;
}

bool sameCargo(const CargoTrade& a, const CargoTrade& b) {
    return a.to == b.to && a.distance == b.distance && a.commodity == b.commodity &&
           a.buy == b.buy && a.sell == b.sell && a.profit == b.profit && a.stock == b.stock;
}

bool sameTrip(const RoundTrip& a, const RoundTrip& b) {
    return a.to == b.to && a.distance == b.distance && a.outCommodity == b.outCommodity &&
           a.outProfit == b.outProfit && a.backCommodity == b.backCommodity &&
           a.backProfit == b.backProfit && a.total == b.total;
}

struct Region {
    const char* name;
    SystemId from;
    int32_t radius;
    uint8_t variant;
    size_t atLeast; // cargo lines the region is known to give
};

class TradeAdvisorProperty : public ::testing::TestWithParam<Region> {};

TEST_P(TradeAdvisorProperty, EqualsABruteForceSearchInOrder) {
    const Region& r = GetParam();
    VariantScope variant(r.variant);
    TradeAdvice got = advise(r.from, r.radius);
    ASSERT_EQ(got.status, AdviceReady);
    EXPECT_GE(got.cargo.size(), r.atLeast);

    const EconomyRow& a = economyRow(r.from);
    std::vector<CargoTrade> cargo;
    std::vector<RoundTrip> trips;
    for (const Port& p : portsWithin(r.from, r.radius)) {
        const EconomyRow& b = economyRow(p.id);
        RoundTrip trip{p.id, p.distance, -1, 0, -1, 0, 0};
        for (int32_t c = 0; c < CommodityCount; c++) {
            if (isTrade(c, a, b)) {
                int32_t buy = commodityPrice(c, a), sell = commodityPrice(c, b);
                cargo.push_back(
                    CargoTrade{p.id, p.distance, c, buy, sell, sell - buy, commodityStock(c, a)});
                if (sell - buy > trip.outProfit) trip.outProfit = sell - buy, trip.outCommodity = c;
            }
            if (isTrade(c, b, a)) {
                int32_t profit = commodityPrice(c, a) - commodityPrice(c, b);
                if (profit > trip.backProfit) trip.backProfit = profit, trip.backCommodity = c;
            }
        }
        trip.total = trip.outProfit + trip.backProfit;
        if (trip.outCommodity >= 0 && trip.backCommodity >= 0) trips.push_back(trip);
    }
    std::sort(cargo.begin(), cargo.end(), cargoOrder);
    std::sort(trips.begin(), trips.end(), roundOrder);

    EXPECT_TRUE(std::is_sorted(got.cargo.begin(), got.cargo.end(), cargoOrder));
    EXPECT_TRUE(std::is_sorted(got.roundTrips.begin(), got.roundTrips.end(), roundOrder));
    ASSERT_EQ(got.cargo.size(), cargo.size());
    for (size_t i = 0; i < cargo.size(); i++)
        EXPECT_TRUE(sameCargo(got.cargo[i], cargo[i])) << "cargo line " << i;
    ASSERT_EQ(got.roundTrips.size(), trips.size());
    for (size_t i = 0; i < trips.size(); i++)
        EXPECT_TRUE(sameTrip(got.roundTrips[i], trips[i])) << "round trip " << i;
}

std::string regionName(const ::testing::TestParamInfo<Region>& info) {
    return info.param.name;
}

INSTANTIATE_TEST_SUITE_P(
    TradeAdvisor, TradeAdvisorProperty,
    ::testing::Values(Region{"Sol", Sol, 2000, 1, 100},
                      Region{"SolPredecessorEdition", Sol, 2000, 0, 50},
                      Region{"GenericRowsSevenSectorsOut", 0x0AA43714, 3000, 1, 10},
                      Region{"EdgeOfTheHandMadeRows", 0x12A4171B, 2500, 1, 100}),
    regionName);

TEST(TradeAdvisor, TopDestinationsAreTheFirstDistinctOnes) {
    TradeAdvice a = advise(Sol, 2000);
    std::vector<SystemId> top = topDestinations(a, 5);
    ASSERT_EQ(top.size(), 5u);
    EXPECT_EQ(top[0], a.cargo[0].to);
    size_t next = 0;
    for (SystemId id : top) {
        while (next < a.cargo.size() && a.cargo[next].to != id) {
            // every line before the next ring belongs to a destination already ringed
            EXPECT_NE(std::find(top.begin(), top.end(), a.cargo[next].to), top.end());
            next++;
        }
        ASSERT_LT(next, a.cargo.size());
    }
    for (size_t i = 0; i < top.size(); i++)
        for (size_t j = i + 1; j < top.size(); j++) EXPECT_NE(top[i], top[j]);
}

TEST(TradeAdvisor, SameListsWithAndWithoutTheSectorCache) {
    TradeAdvice cached = advise(Sol, 2500);
    setSectorCacheEnabled(false);
    TradeAdvice fresh = advise(Sol, 2500);
    setSectorCacheEnabled(true);
    ASSERT_EQ(cached.cargo.size(), fresh.cargo.size());
    for (size_t i = 0; i < cached.cargo.size(); i++)
        EXPECT_TRUE(sameCargo(cached.cargo[i], fresh.cargo[i])) << i;
}

TEST(TradeAdvisor, ProgressCountsEveryPiece) {
    buildHandMadeStore();
    TaskControl control;
    TradeAdvice a;
    adviseTrades(Sol, 3000, &control, &a);
    EXPECT_EQ(a.status, AdviceReady);
    EXPECT_GT(control.total.load(), 0);
    EXPECT_EQ(control.done.load(), control.total.load());
}

// Watched from another thread while a wide search runs, the total, once set, stays, and the
// share done never falls back (how many starports to check is known only after the scan). A
// watch can miss a reading, so a few searches are watched; none can see a fault that is not there.
TEST(TradeAdvisor, ProgressOnlyGrows) {
    buildHandMadeStore();
    for (int run = 0; run < 3; run++) {
        TaskControl control;
        TradeAdvice a;
        std::atomic<bool> ended{false};
        clearSectorCache(); // so that the scan takes long enough to be watched
        std::thread search([&] {
            adviseTrades(Sol, 12000, &control, &a);
            ended = true;
        });
        int32_t firstTotal = 0, changedTotals = 0, fallbacks = 0;
        int64_t lastShare = 0;
        while (!ended) {
            int32_t total = control.total.load(), done = control.done.load();
            if (total == 0) continue;
            if (firstTotal == 0) firstTotal = total;
            changedTotals += total != firstTotal;
            int64_t share = int64_t(done) * 1000000 / total;
            fallbacks += share < lastShare;
            lastShare = std::max(lastShare, share);
        }
        search.join();
        EXPECT_EQ(a.status, AdviceReady);
        EXPECT_EQ(changedTotals, 0);
        EXPECT_EQ(fallbacks, 0);
        EXPECT_EQ(control.done.load(), control.total.load());
    }
}

} // namespace

// ---- vantor-query trades ------------------------------------------------------------------------

namespace {

std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    size_t at = 0;
    for (size_t end; (end = text.find('\n', at)) != std::string::npos; at = end + 1)
        lines.push_back(text.substr(at, end - at));
    return lines;
}

std::vector<std::string> fieldsOf(const std::string& line) {
    std::vector<std::string> fields;
    size_t at = 0;
    for (size_t end; (end = line.find('\t', at)) != std::string::npos; at = end + 1)
        fields.push_back(line.substr(at, end - at));
    fields.push_back(line.substr(at));
    return fields;
}

TEST(QueryTrades, BestCargoLines) {
    QueryRun r = runQuery("trades 0x16A41717 --within 655 --top 100");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find("1\t0x0AA41718\t655\t80\t138\t58\t755\tVequess\n"), std::string::npos)
        << r.out;

    // 20 lines by default, the same as the advisor's first 20, in its order.
    r = runQuery("trades 0x02A49718 --within 2000");
    ASSERT_EQ(r.status, 0) << r.err;
    std::vector<std::string> lines = linesOf(r.out);
    ASSERT_EQ(lines.size(), 20u);
    buildHandMadeStore();
    TradeAdvice a;
    adviseTrades(Sol, 2000, nullptr, &a);
    for (size_t i = 0; i < lines.size(); i++) {
        const CargoTrade& t = a.cargo[i];
        char expected[128];
        std::snprintf(expected, sizeof expected, "%d\t0x%08X\t%d\t%d\t%d\t%d\t%d\t%s", t.commodity,
                      t.to, t.distance, t.buy, t.sell, t.profit, t.stock, starNameOf(t.to).c_str());
        EXPECT_EQ(lines[i], expected);
    }
    EXPECT_EQ(runQuery("trades Sol --within 2000 --top 3").out,
              lines[0] + "\n" + lines[1] + "\n" + lines[2] + "\n");
}

TEST(QueryTrades, RoundTripLines) {
    QueryRun r = runQuery("trades 0x02A49718 --within 2000 --round --top 5");
    ASSERT_EQ(r.status, 0) << r.err;
    std::vector<std::string> lines = linesOf(r.out);
    ASSERT_EQ(lines.size(), 5u);
    for (const std::string& line : lines) {
        std::vector<std::string> f = fieldsOf(line);
        ASSERT_EQ(f.size(), 8u) << line;
        EXPECT_EQ(f[0].size(), 10u) << line;
        EXPECT_EQ(std::stoi(f[6]), std::stoi(f[3]) + std::stoi(f[5])) << line;
        EXPECT_EQ(f[7], starNameOf(static_cast<SystemId>(std::stoul(f[0], nullptr, 16))));
    }
}

TEST(QueryTrades, TheVariantBeforeOrAfterTheSubcommand) {
    QueryRun before = runQuery("--variant 0 trades 0x12A4171B --within 2000 --top 50");
    QueryRun after = runQuery("trades 0x12A4171B --within 2000 --top 50 --variant 0");
    QueryRun current = runQuery("trades 0x12A4171B --within 2000 --top 50");
    EXPECT_EQ(before.status, 0);
    EXPECT_EQ(before.out, after.out);
    EXPECT_NE(before.out, current.out);
}

TEST(QueryTrades, ExitStatus) {
    QueryRun r = runQuery("trades 0x06A4571C --within 2000");
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, "no starport\n");
    for (const char* args :
         {"trades Sol --within 0", "trades Sol --within -100", "trades Sol",
          "trades 0xFEA49718 --within 2000", "trades Sol --within 400998",
          "trades Sol --within 2000 --top 0", "trades Sol --within 2000 --fast",
          "trades Sol --within 2000 --variant 2", "trades Nowhere --within 10"}) {
        r = runQuery(args);
        EXPECT_EQ(r.status, 2) << args;
        EXPECT_EQ(r.out, "") << args;
        EXPECT_EQ(r.err.rfind("vantor-query: ", 0), 0u) << args << ": " << r.err;
    }
    EXPECT_NE(runQuery("--help").out.find("trades ID --within HUNDREDTHS"), std::string::npos);
}

} // namespace
