// System subcommands: a system's body list and its economy row.
#include "tools/query/query.h"

#include "galaxy/bodies.h"
#include "galaxy/economy.h"
#include "galaxy/handmade.h"
#include "tools/query/galaxy_print.h"

#include <cstdio>

namespace {

int system(int argc, char** argv) {
    if (argc != 2) return queryFail("usage: system ID");
    SystemId id;
    if (!systemIdArgument(argv[1], &id)) return QueryBadArguments;
    // The store is built before generateSystem, as trade and planets also do.
    buildHandMadeStore();
    static SystemBodies bodies;
    int32_t count = generateSystem(bodies, id);
    // lastGeneration is read after generateSystem, so its counts belong to this system.
    std::printf("%d\t%d\t%d\t%d\n", count, lastGeneration.bodiesMade, lastGeneration.starports,
                lastGeneration.settlements);
    // A negative count is listed by its magnitude and capped at MaxBodies, so -5 lists five bodies
    // and an oversized count cannot run past bodies.
    int32_t listed = count < 0 ? -count : count;
    if (listed > MaxBodies) listed = MaxBodies;
    for (int32_t i = 0; i < listed; i++) printBodyRecord(i, bodies[i]);
    return 0;
}

void printNumbers(const int32_t* values, int count) {
    // Values are separated by tabs with none in front: three values print as 1, tab, 2, tab, 3.
    for (int i = 0; i < count; i++) std::printf(i ? "\t%d" : "%d", values[i]);
    std::printf("\n");
}

int economy(int argc, char** argv) {
    if (argc != 2) return queryFail("usage: economy ID");
    SystemId id;
    if (!systemIdArgument(argv[1], &id)) return QueryBadArguments;
    int32_t rowIndex = economyRowIndex(id);
    const EconomyRow& row = economyRowAt(rowIndex);
    std::printf("%d\t%u\t%u\t%u\t%u\t%u\t%u\t%u\t%d\n", rowIndex, row.population, row.development,
                row.government, row.tradeRisk, row.missions, row.summaryText, row.detailText,
                techLevel(row));
    // Prints one line each for flags, prices and stocks, every line holding CommodityCount values
    // in commodity order.
    int32_t flags[CommodityCount], prices[CommodityCount], stocks[CommodityCount];
    for (int c = 0; c < CommodityCount; c++) {
        flags[c] = row.commodityFlags[c];
        prices[c] = commodityPrice(c, row);
        stocks[c] = commodityStock(c, row);
    }
    printNumbers(flags, CommodityCount);
    printNumbers(prices, CommodityCount);
    printNumbers(stocks, CommodityCount);
    return 0;
}

} // namespace

QUERY_COMMAND("system", "ID", system);
QUERY_COMMAND("economy", "ID", economy);
