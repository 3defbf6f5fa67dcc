// The galaxy's content tables, authored as readable files in data/ and compiled in at build
// time (tools/datagen). The row types below are the column order of those files.
#pragma once

#include <cstdint>

// data/density.pgm: 128 x 128 cells of star density, one per 64 x 64 sectors, row-major,
// followed by zero padding so that reads one row or one column past the last cell give 0.
extern const unsigned char DensityMap[128 * 128 + 129];

// data/named_stars.tsv: the hand-made stars of the special sectors, in SpecialStarStart order.
struct SpecialStar {
    int8_t z, y, x;
    uint8_t type, multiplicity;
    const char* name; // at most 19 characters, unique
};
extern const SpecialStar SpecialStars[117];

// data/alt_stars.tsv: the stars of sector (5944, 5444) in the predecessor edition (variant 0).
struct AltSpecialStar {
    int8_t z, y, x;
    uint8_t type, multiplicity;
};
extern const AltSpecialStar AltSpecialStars[7];

// data/handmade.tsv: the records of the hand-made systems, in the order they are built.
// kind "body" uses mass .. model; kind "settlement" uses seed, longitude, latitude, parent, model.
struct HandMadeRow {
    int32_t record;
    const char* kind;
    uint32_t mass;        // 10^22 kg
    uint32_t seed;        // 0: take the next seed of the supply
    int32_t eccentricity; // thousandths
    int32_t inclination;  // tenths of a degree
    int32_t parent;       // index + 1 within the system's list; 0 for the root
    uint32_t radius;      // orbit radius in the generator's unit (Earth 4458427)
    int32_t phase;        // degrees
    int32_t temperature;  // degrees Celsius
    int32_t spinFlags;
    int32_t bodyClass;
    int32_t model;
    int32_t longitude; // hundredths of a degree
    int32_t latitude;  // hundredths of a degree
    const char* name;
};
extern const HandMadeRow HandMadeRows[133];

// data/economy_a.tsv and data/economy_b.tsv: 8 generic rows (-8..-1), the hand-made rows from
// 0, and a last row with id 0.
struct EconomyRow {
    uint32_t id;
    uint8_t population;
    uint8_t development;
    uint16_t government; // bits 0..5 government type, bits 6..8 allegiance
    uint8_t tradeRisk;
    uint8_t missions; // low 4 bits Federation army, high 4 bits Imperial navy
    uint32_t summaryText;
    uint32_t detailText;
    uint8_t commodityFlags[31]; // bit 7 illegal, bit 3 export, bits 0..2 level
};
constexpr int EconomyHandMadeRowsA = 324;
constexpr int EconomyHandMadeRowsB = 339;
extern const EconomyRow EconomyTableA[8 + EconomyHandMadeRowsA + 1];
extern const EconomyRow EconomyTableB[8 + EconomyHandMadeRowsB + 1];

// data/summary_texts.tsv and data/detail_texts.tsv.
struct GalaxyText {
    uint32_t id;
    const char* text;
};
extern const GalaxyText SummaryTexts[];
extern const int SummaryTextsCount;
extern const GalaxyText DetailTexts[];
extern const int DetailTextsCount;

// data/pool_*.list: settlement-name pools. F10 first names, S138 surnames, P88 surnames used
// alone, A19..K17 place patterns holding the person placeholder (bytes FF 30 16) or not.
extern const char* const PoolF10[10];
extern const char* const PoolS138[138];
extern const char* const PoolP88[88];
extern const char* const PoolA19[19];
extern const char* const PoolB11[11];
extern const char* const PoolC24[24];
extern const char* const PoolD34[34];
extern const char* const PoolE16[16];
extern const char* const PoolG19[19];
extern const char* const PoolH7[7];
extern const char* const PoolI9[9];
extern const char* const PoolJ11[11];
extern const char* const PoolK17[17];

// data/equipment.tsv: what shipyards offer, in the order of the report's equipment table.
struct EquipmentItem {
    uint8_t category; // index into EquipmentCategories
    const char* name;
    int32_t price;
    int32_t value2;    // carried, not read
    int32_t weight;    // tonnes
    int32_t threshold; // offered where development is at least this
};
extern const EquipmentItem Equipment[66];

// data/ship_types.tsv: the present entries of the ship-type table, by model number 1..465.
struct ShipType {
    uint16_t model;
    uint16_t divisor; // hyperspace range divisor, 1 for missiles
    const char* name; // may be empty: the entry exists but has no name
};
extern const ShipType ShipTypes[88];
