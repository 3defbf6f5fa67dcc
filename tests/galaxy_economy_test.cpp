// Economy rows: which row a system takes, the words for its values, prices, stocks, tech level.
#include "galaxy/economy.h"
#include "support/galaxy_support.h"

#include <gtest/gtest.h>

namespace {

// True when the active table has a hand-made row for id (the banding cases must avoid those).
bool listed(SystemId id) {
    const EconomyRow* table = galaxyVariant == 0 ? EconomyTableA : EconomyTableB;
    int rows = galaxyVariant == 0 ? EconomyHandMadeRowsA : EconomyHandMadeRowsB;
    for (int i = 0; i < rows && table[8 + i].id != 0; i++)
        if (table[8 + i].id == id) return true;
    return false;
}

TEST(EconomyRow, HomeHasItsOwnRowInBothEditions) {
    for (uint8_t variant : {0, 1}) {
        VariantScope v(variant);
        EXPECT_EQ(economyRowIndex(0x02A49718), 0);
        const EconomyRow& row = economyRow(0x02A49718);
        EXPECT_EQ(row.population, 9);
        EXPECT_EQ(row.development, 253);
        EXPECT_EQ(row.government, 0x0085);
        EXPECT_EQ(row.tradeRisk, 0);
        EXPECT_EQ(row.missions, 5);
        SystemEconomy e = systemEconomy(0x02A49718);
        EXPECT_EQ(e.development, 253u);
        EXPECT_EQ(e.allegiance, 2u);
    }
}

TEST(EconomyRow, BandsByDistanceFromHome) {
    const struct {
        int32_t dx, dy;
        uint32_t index;
        uint8_t variant;
        int32_t row;
    } cases[] = {
        {140, 0, 0, 1, -8},  // d = 19600
        {140, 0, 1, 1, -8},  // dx = 141
        {139, 0, 0, 1, -7},  // d = 19321
        {3, 3, 0, 1, -3},    // d = 18
        {2, 2, 0, 1, -2},    // d = 8
        {0, 0, 1, 1, -2},    // index 1 of a near sector: d = 2
        {17, 0, 0, 1, -7},   // d = 289
        {0, 16, 0, 1, -6},   // d = 256
        {7, 0, 0, 1, -5},    // d = 49
        {5, 0, 0, 1, -4},    // d = 25
        {3, 0, 8, 1, -3},    // index & 7 = 0
        {256, 0, 0, 1, -8},  // the default edition keeps the whole square
        {256, 0, 0, 0, -2},  // the predecessor cut it to 16 bits: 65536 & 0xFFFF = 0
        {-256, 3, 0, 0, -3}, // 0 + 9
        {-140, 0, 0, 0, -8}, // 19600 fits 16 bits
    };
    for (const auto& c : cases) {
        VariantScope v(c.variant);
        SystemId id = makeSystemId(static_cast<uint32_t>(HomeSectorX + c.dx),
                                   static_cast<uint32_t>(HomeSectorY + c.dy), c.index);
        if (listed(id)) continue; // a hand-made row takes precedence
        EXPECT_EQ(economyRowIndex(id), c.row) << c.dx << "," << c.dy << " index " << c.index;
    }
}

TEST(EconomyRow, ExcludedSectorsTakeTheLastGenericRowInTheDefaultEdition) {
    for (uint32_t sector : ExcludedSectors) {
        for (uint32_t index : {0u, 5u, 63u}) {
            SystemId id = sector | (index << 26);
            VariantScope v(1);
            if (listed(id)) continue;
            EXPECT_EQ(economyRowIndex(id), -1) << std::hex << id;
            VariantScope old(0);
            if (listed(id)) continue;
            EXPECT_LE(economyRowIndex(id), -2) << std::hex << id;
        }
    }
    // The generic rows of both tables are fixed.
    const uint8_t development[8] = {0, 2, 12, 51, 110, 140, 204, 230};
    for (int32_t r = -8; r <= -1; r++) {
        VariantScope v(1);
        EXPECT_EQ(economyRowAt(r).development, development[r + 8]);
    }
    VariantScope v(0);
    EXPECT_EQ(economyRowAt(-1).development, 204);
    EXPECT_EQ(economyRowAt(-1).government, 0x0004);
}

TEST(TechLevel, CountsThresholdsBelowTheDevelopment) {
    const int32_t cases[][2] = {{0, 0},   {19, 0},  {20, 1},   {39, 1},   {40, 2},
                                {117, 5}, {118, 6}, {235, 11}, {236, 12}, {255, 12}};
    for (const auto& c : cases) {
        EconomyRow row{};
        row.development = static_cast<uint8_t>(c[0]);
        EXPECT_EQ(techLevel(row), c[1]) << c[0];
    }
}

TEST(EconomyWords, NameValuesAndLeaveValuesPastTheirTablesEmpty) {
    EXPECT_STREQ(governmentName(0x0085), "Federal Democracy");
    EXPECT_STREQ(economyName(0x0085), "Capitalist");
    EXPECT_STREQ(allegianceName(0x0085), "Federation");
    EXPECT_STREQ(allegianceName(3 << 6), "Alliance");
    EXPECT_STREQ(populationName(9), "More than 10 Billion");
    EXPECT_STREQ(governmentName(15), "Alliance Democracy");
    EXPECT_STREQ(governmentName(16), "");
    EXPECT_STREQ(economyName(63), "");
    EXPECT_STREQ(allegianceName(5 << 6), "");
    EXPECT_STREQ(populationName(10), "");
}

TEST(EconomyTexts, LookUpByIdOrGiveNone) {
    ASSERT_GT(SummaryTextsCount, 0);
    EXPECT_STREQ(summaryText(SummaryTexts[0].id), SummaryTexts[0].text);
    ASSERT_GT(DetailTextsCount, 0);
    EXPECT_STREQ(detailText(DetailTexts[DetailTextsCount - 1].id),
                 DetailTexts[DetailTextsCount - 1].text);
    EXPECT_EQ(summaryText(0), nullptr);
    EXPECT_EQ(detailText(0xFFFFFFFF), nullptr);
}

EconomyRow rowWith(uint8_t population, uint8_t risk, int commodity, uint8_t flags) {
    EconomyRow row{};
    row.population = population;
    row.tradeRisk = risk;
    row.commodityFlags[commodity] = flags;
    return row;
}

TEST(CommodityTradeSets, SortFlagsIntoFiveSets) {
    EconomyRow row{};
    row.commodityFlags[0] = 5;            // major import
    row.commodityFlags[1] = 3;            // minor import
    row.commodityFlags[2] = 8 | 7;        // major export
    row.commodityFlags[3] = 8 | 4;        // minor export
    row.commodityFlags[4] = 0x80 | 2;     // illegal, not traded
    row.commodityFlags[5] = 0x80 | 8 | 6; // illegal and a major export at once
    row.commodityFlags[6] = 8 | 2;        // exported at a level too low to list
    TradeSets sets = commodityTradeSets(row);
    EXPECT_EQ(sets.majorImports, 1u << 0);
    EXPECT_EQ(sets.minorImports, 1u << 1);
    EXPECT_EQ(sets.majorExports, (1u << 2) | (1u << 5));
    EXPECT_EQ(sets.minorExports, 1u << 3);
    EXPECT_EQ(sets.illegal, (1u << 4) | (1u << 5));
}

// One commodity in a row of the given population, risk and flags, and the value expected.
struct FormulaCase {
    int commodity;
    uint8_t population, risk, flags;
    int32_t expected;

    EconomyRow row() const { return rowWith(population, risk, commodity, flags); }
};

TEST(CommodityPrice, FollowsTheGamesFormula) {
    // Worked by hand from the formula, population 9 (8064), risk 0 (16384) unless noted.
    const FormulaCase cases[] = {
        {0, 9, 0, 0, 10},      // water: a = 2, p = 10, q = 10, r = 168950 x 4
        {2, 9, 0, 0, 412},     // grain: a = 86, p = 400
        {2, 9, 0, 5, 478},     // major import: b = 64, p = 464
        {2, 9, 0, 8 | 5, 346}, // the same level exported: p = 336
        {29, 9, 0, 0, -42},    // radioactives: p = -40, r = -675800 x 4
        {30, 9, 0, 0, -7},     // rubbish: p = -5, q = -3 x 2, r = -101370 x 4
        {17, 9, 0, 0, 30935},  // gem stones: r = 506850000 x 4
        {17, 0, 7, 4, 32767},  // p = 31874, q = 63746, r above 0x3FFFFFFF
        {13, 0, 7, 7, 23456},  // luxuries: p = 22748, q = 45494, r = 768621130 x 2
        // Illegal gems at every factor's top: 32767 x 67496 wraps to a negative q of -63579,
        // and 16895 x (2 x q) wraps back to a large r.
        {17, 0, 7, 0x80 | 7, 32767},
    };
    for (const FormulaCase& c : cases)
        EXPECT_EQ(commodityPrice(c.commodity, c.row()), c.expected)
            << Commodities[c.commodity].name;
}

TEST(CommodityStock, FollowsTheGamesFormulaAndIsNeverNegative) {
    const FormulaCase cases[] = {
        {0, 9, 0, 0, 15995},     // water: 8000 -> 7999 -> 7998, plus 7997
        {8, 0, 0, 8, 0},         // medicines exported at level 0 from an empty system
        {8, 9, 0, 7, 0},         // a major import of medicines: -249, and -249 - -249
        {0, 9, 0, 0x80, 1995},   // illegal: an eighth (999), 998, plus 997
        {0, 9, 1, 8 | 7, 13997}, // exported at level 7 (+5999) with risk 1
    };
    for (const FormulaCase& c : cases)
        EXPECT_EQ(commodityStock(c.commodity, c.row()), c.expected)
            << Commodities[c.commodity].name;
}

} // namespace
