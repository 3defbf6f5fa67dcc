// Economy rows, their words, and commodity prices and stocks.
#include "galaxy/economy.h"

#include <algorithm>
#include <cstdlib>
#include <utility>
#include <vector>

// Indexed by commodity number, the same index as EconomyRow::commodityFlags and the bit position
// in TradeSets. The negative figures of the last two rows pass through commodityPrice unchanged in
// sign.
const Commodity Commodities[CommodityCount] = {
    {"Water", 10, 11, 8000, 6000},
    {"Liquid Oxygen", 100, 93, 2000, 1000},
    {"Grain", 400, 350, 1000, 1500},
    {"Fruit and Veg.", 1000, 937, 800, 1200},
    {"Animal Meat", 1400, 1400, 400, 450},
    {"Synthetic Meat", 200, 100, 2000, 1400},
    {"Liquor", 4000, 2500, 200, 300},
    {"Narcotics", 6200, 6200, 25, 40},
    {"Medicines", 5500, 2750, 0, 250},
    {"Fertilizer", 150, 93, 3000, 3500},
    {"Animal Skins", 8000, 7000, 50, 200},
    {"Live Animals", 9500, 11281, 80, 500},
    {"Slaves", 9800, 9800, 75, 200},
    {"Luxury Goods", 14000, 8750, 50, 100},
    {"Heavy Plastics", 350, 218, 1000, 1200},
    {"Metal Alloys", 250, 187, 2300, 2500},
    {"Precious Metals", 17000, 4250, 100, 200},
    {"Gem Stones", 30000, 3750, 20, 50},
    {"Minerals", 70, 30, 9000, 9500},
    {"Hydrogen Fuel", 100, 62, 4000, 3000},
    {"Military Fuel", 500, 375, 300, 300},
    {"Hand Weapons", 5000, 3750, 50, 300},
    {"Battle Weapons", 6000, 3000, 50, 100},
    {"Nerve Gas", 8000, 7500, 10, 50},
    {"Industrial Parts", 1250, 781, 3500, 700},
    {"Computers", 4500, 3656, 200, 400},
    {"Air Processors", 2000, 1500, 150, 300},
    {"Farm Machinery", 750, 468, 800, 500},
    {"Robots", 7800, 7800, 100, 200},
    {"Radioactives", -40, -25, 600, 400},
    {"Rubbish", -5, -3, 2000, 1000},
};

// Indexed by EquipmentItem::category.
const char* const EquipmentCategories[7] = {
    "Assault weapons",        "Defensive equipment",      "Sensors",
    "Environmental controls", "Mining and fuel handling", "Drive types",
    "Unknown equipment",
};

// Sectors (-1,5), (-2,5), (-3,5) and (-1,6) from home take the last generic row in the default
// edition.
const uint32_t ExcludedSectors[4] = {0x02A53717, 0x02A53716, 0x02A53715, 0x02A55717};

namespace {

// Indexed by the low 6 bits of the government word; governmentName returns an empty text for 16 to
// 63.
const char* const GovernmentNames[16] = {
    "None",
    "None (Anarchy)",
    "Rule by force of local Barons",
    "Policed by the local corporations",
    "Corporate State",
    "Federal Democracy",
    "Federal Colonial Rule",
    "Dictatorship",
    "Communist",
    "Religious Dictatorship",
    "Independent Democracy",
    "Imperial Rule",
    "Imperial Colonial Rule",
    "No Stable Government",
    "Martial Law",
    "Alliance Democracy",
};

// Shares its index with GovernmentNames, so one government word yields both the government and the
// economy text.
const char* const EconomyNames[16] = {
    "None",
    "Unstable - Survival of the best armed",
    "Feudal",
    "Corporate and Capitalist",
    "Corporate",
    "Capitalist",
    "Capitalist",
    "Capitalist",
    "Communist",
    "Socialist",
    "Capitalist",
    "Strictly capitalist - no social safeguards",
    "Strictly capitalist",
    "System in state of Civil War",
    "Disputed System between Empire and Federation",
    "Capitalist",
};

// Indexed by the allegiance bits 6 to 8; the values 5 to 7 give an empty text.
const char* const AllegianceNames[5] = {"Independent", "Imperial", "Federation", "Alliance",
                                        "None"};

const char* const PopulationNames[10] = {
    "None registered",   "Less than 1,000",      "1,000-10,000",   "10,000-100,000",
    "100,000-1 Million", "1-10 Million",         "10-100 Million", "100 Million-1 Billion",
    "1-10 Billion",      "More than 10 Billion",
};

// techLevel counts the thresholds below the development value. Example: 19 gives level 0, 20 gives
// 1, and anything above 235 gives 12.
const int32_t TechThresholds[12] = {19, 39, 58, 78, 98, 117, 137, 156, 176, 196, 215, 235};

// Factors with 32767 as 1.0.
const int32_t LevelFactor[8] = {0, 2048, 6144, 10240, 16384, 24576, 28672, 32767};
// Falls as population grows, so in larger populations the price strays less from the base.
const int32_t PopulationPriceFactor[10] = {32767, 24576, 16384, 12288, 10240,
                                           9216,  8704,  8448,  8192,  8064};
// commodityPrice multiplies by this over 32768 and then doubles, so risk 0 leaves the price about
// as it is and risk 7 nearly doubles it.
const int32_t RiskPriceFactor[8] = {16384, 17201, 18019, 19654, 22924, 26194, 29464, 32767};
const int32_t PopulationStockFactor[10] = {1704,  2556,  3834,  5752,  8629,
                                           12944, 19417, 29126, 30720, 32767};
// Each step of trade risk halves the stock.
const int32_t RiskStockFactor[8] = {32767, 16384, 8192, 4096, 2048, 1024, 512, 256};

const EconomyRow* activeTable() {
    return galaxyVariant == 0 ? EconomyTableA : EconomyTableB;
}

// The hand-made rows of the active table as (id, row number) in order, so that a row is found by
// halving instead of a scan of some 300 rows: the map's colour modes and the trade advisor ask
// for the rows of many thousands of stars. Of equal ids the first row counts, as in a scan.
typedef std::vector<std::pair<uint32_t, int32_t>> RowsById;

// Stops at the first row with id 0, or after `rows` rows. Pairs sort by id and then by row number,
// so among equal ids the earliest row comes first, and lower_bound with INT32_MIN lands on it.
RowsById sortedRows(const EconomyRow* table, int32_t rows) {
    RowsById byId;
    byId.reserve(static_cast<size_t>(rows)); // made once, perhaps on a pool thread: no regrowth
    for (int32_t i = 0; i < rows && table[8 + i].id != 0; i++)
        byId.emplace_back(table[8 + i].id, i);
    std::sort(byId.begin(), byId.end());
    return byId;
}

// Both statics are built once, on first use; C++ makes that first initialisation thread-safe.
// Later calls only pick one by the current variant.
const RowsById& activeRowsById() {
    static const RowsById a = sortedRows(EconomyTableA, EconomyHandMadeRowsA);
    static const RowsById b = sortedRows(EconomyTableB, EconomyHandMadeRowsB);
    return galaxyVariant == 0 ? a : b;
}

// The formulas keep the game's 32-bit register arithmetic: products wrap, shifts are arithmetic.
int32_t wrapMultiply(int32_t a, int32_t b) {
    // Multiplying as unsigned gives the wrap without signed-overflow undefined behaviour.
    return static_cast<int32_t>(static_cast<uint32_t>(a) * static_cast<uint32_t>(b));
}
// Multiplies by factor / 32768, rounding toward minus infinity. Example: fraction(16384, 100) =
// 50, and fraction(16384, −3) = −2.
int32_t fraction(int32_t factor, int32_t v) {
    return wrapMultiply(factor, v) >> 15;
}

// Row values past the factor tables (never in the content) read the last entry.
uint32_t populationOf(const EconomyRow& row) {
    return row.population < 10 ? row.population : 9;
}
uint32_t riskOf(const EconomyRow& row) {
    return row.tradeRisk < 8 ? row.tradeRisk : 7;
}

// Linear scan returning the first match, or nullptr when the id is absent.
const char* lookupText(const GalaxyText* texts, int count, uint32_t id) {
    for (int i = 0; i < count; i++)
        if (texts[i].id == id) return texts[i].text;
    return nullptr;
}

} // namespace

// A hand-made row wins. Otherwise, outside variant 0, the listed sectors (compared on the low 26
// bits) return −1. The rest fall into −8 to −2 by the squared distance from the home sector, with
// the star index's low 3 bits added to both axes. Example: offsets 0 and 0 with spread 3 give d =
// 18, hence −3. Variant 0 keeps 16 bits of each square, so dx = 300 counts 24464, not 90000.
int32_t economyRowIndex(SystemId id) {
    const RowsById& byId = activeRowsById();
    auto found = std::lower_bound(byId.begin(), byId.end(), std::make_pair(id, INT32_MIN));
    if (found != byId.end() && found->first == id) return found->second;
    if (galaxyVariant != 0)
        for (uint32_t excluded : ExcludedSectors)
            if ((id & 0x3FFFFFF) == excluded) return -1;
    int32_t spread = static_cast<int32_t>(systemStarIndex(id) & 7);
    int32_t dx = std::abs(static_cast<int32_t>(systemSectorX(id)) - HomeSectorX) + spread;
    int32_t dy = std::abs(static_cast<int32_t>(systemSectorY(id)) - HomeSectorY) + spread;
    int32_t d;
    if (galaxyVariant != 0)
        d = dx * dx + dy * dy;
    else // the predecessor edition kept only 16 bits of each square
        d = ((dx * dx) & 0xFFFF) + ((dy * dy) & 0xFFFF);
    if (d >= 19600) return -8;
    if (d >= 289) return -7;
    if (d >= 100) return -6;
    if (d >= 49) return -5;
    if (d >= 25) return -4;
    if (d >= 9) return -3;
    return -2;
}

// The offset of 8 maps the generic indices −8 to −1 onto the first rows and hand-made row numbers
// onto the rows after them.
const EconomyRow& economyRowAt(int32_t rowIndex) {
    return activeTable()[8 + rowIndex];
}

const EconomyRow& economyRow(SystemId id) {
    return economyRowAt(economyRowIndex(id));
}

SystemEconomy systemEconomy(SystemId id) {
    const EconomyRow& row = economyRow(id);
    return SystemEconomy{row.summaryText, row.detailText, row.development,
                         (row.government >> 6) & 7u};
}

// Levels 5 to 7 count as major and levels 3 and 4 as minor, with the export bit choosing the side;
// levels 0 to 2 join neither. Illegality is independent. Example: flags 0x8D are illegal, exported
// and level 5, so a major export.
TradeSets commodityTradeSets(const EconomyRow& row) {
    TradeSets sets{0, 0, 0, 0, 0};
    for (int c = 0; c < CommodityCount; c++) {
        uint8_t f = row.commodityFlags[c];
        uint32_t bit = 1u << c;
        if (f & 0x80) sets.illegal |= bit;
        int level = f & 7;
        bool exported = (f & 8) != 0;
        if (level >= 5) (exported ? sets.majorExports : sets.majorImports) |= bit;
        if (level == 3 || level == 4) (exported ? sets.minorExports : sets.minorImports) |= bit;
    }
    return sets;
}

// Example: level 0, population factor irrelevant, risk 0, price 100. Then b = 0, q = 50 doubled to
// 100, r = 16895 × 100 × 4 = 6758000, and 6758000 >> 16 = 103. A large r is multiplied by 2
// instead of 4, or saturated to 32767. A negative price stays negative through the arithmetic
// shift.
int32_t commodityPrice(int32_t commodity, const EconomyRow& row) {
    const Commodity& e = Commodities[commodity];
    uint8_t f = row.commodityFlags[commodity];
    int32_t a = fraction(PopulationPriceFactor[populationOf(row)], e.priceVariation);
    int32_t b = fraction(LevelFactor[f & 7], a);
    if (f & 8) b = -b; // exports are cheaper
    int32_t p = e.basePrice + b;
    if (f & 0x80) p = wrapMultiply(p, 2);
    int32_t q = fraction(RiskPriceFactor[riskOf(row)], p);
    q = q > 32767 ? 32767 : wrapMultiply(q, 2);
    int32_t r = wrapMultiply(16895, q);
    if (r <= 0x1FFFFFFF)
        r = wrapMultiply(r, 4);
    else if (r <= 0x3FFFFFFF)
        r = wrapMultiply(r, 2);
    else
        r = 0x7FFFFFFF;
    return r >> 16;
}

// Non-exports subtract the level share, and illegal goods keep an eighth. For positive s, t is s −
// 1 (for s up to 32768), so the result is about doubled: s = 100 gives 199. For negative s, t
// equals s here, so the result is 0.
int32_t commodityStock(int32_t commodity, const EconomyRow& row) {
    const Commodity& e = Commodities[commodity];
    uint8_t f = row.commodityFlags[commodity];
    int32_t a = fraction(LevelFactor[f & 7], e.stockVariation);
    if (!(f & 8)) a = -a; // exporters hold more
    int32_t s = e.baseStock + a;
    s = fraction(PopulationStockFactor[populationOf(row)], s);
    if (f & 0x80) s >>= 3;
    s = fraction(RiskStockFactor[riskOf(row)], s);
    int32_t t = fraction(32767, s);
    s = t >= 0 ? s + t : s - t;
    return s < 0 ? 0 : s;
}

int32_t techLevel(const EconomyRow& row) {
    int32_t k = 0;
    while (k < 12 && TechThresholds[k] < row.development) k++;
    return k;
}

const char* governmentName(uint32_t government) {
    uint32_t i = government & 63;
    return i < 16 ? GovernmentNames[i] : "";
}

const char* economyName(uint32_t government) {
    uint32_t i = government & 63;
    return i < 16 ? EconomyNames[i] : "";
}

const char* allegianceName(uint32_t government) {
    uint32_t i = (government >> 6) & 7;
    return i < 5 ? AllegianceNames[i] : "";
}

const char* populationName(uint32_t population) {
    return population < 10 ? PopulationNames[population] : "";
}

// nullptr when no text has the id; detailText behaves the same.
const char* summaryText(uint32_t id) {
    return lookupText(SummaryTexts, SummaryTextsCount, id);
}

const char* detailText(uint32_t id) {
    return lookupText(DetailTexts, DetailTextsCount, id);
}
