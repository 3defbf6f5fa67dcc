// Economy and trade data: every system's economy row (hand-made near home, generic by distance
// band elsewhere), the words for its values, and commodity prices and stocks.
#pragma once

#include "galaxy/content.h"
#include "galaxy/sector.h"

#include <cstdint>

// The row number of a system in the active variant's table: -8..-1 generic, 0.. hand-made.
int32_t economyRowIndex(SystemId id);
// The row itself, from the table of the active variant.
const EconomyRow& economyRow(SystemId id);
const EconomyRow& economyRowAt(int32_t rowIndex);

// What the body generator takes from the row.
struct SystemEconomy {
    uint32_t summaryText, detailText;
    uint32_t development;
    uint32_t allegiance; // (government >> 6) & 7
};
SystemEconomy systemEconomy(SystemId id);

// Five sets of commodities as bit masks (bit c = commodity c).
struct TradeSets {
    uint32_t majorImports, minorImports, majorExports, minorExports, illegal;
};
TradeSets commodityTradeSets(const EconomyRow& row);

int32_t commodityPrice(int32_t commodity, const EconomyRow& row); // tenths of a credit
int32_t commodityStock(int32_t commodity, const EconomyRow& row); // tonnes, never negative
int32_t techLevel(const EconomyRow& row);                         // 0..12

struct Commodity {
    const char* name;
    int32_t basePrice, priceVariation, baseStock, stockVariation;
};
constexpr int CommodityCount = 31;
extern const Commodity Commodities[CommodityCount];

// Names of row values; a value past its table reads as "".
const char* governmentName(uint32_t government);
const char* economyName(uint32_t government);
const char* allegianceName(uint32_t government);
const char* populationName(uint32_t population);

extern const char* const EquipmentCategories[7];
extern const uint32_t ExcludedSectors[4];

// The text of a summary or detail id, or null when there is none.
const char* summaryText(uint32_t id);
const char* detailText(uint32_t id);
