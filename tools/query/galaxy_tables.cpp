// table: the compiled-in content tables, for review and checks.
#include "tools/query/query.h"

#include "galaxy/content.h"
#include "galaxy/economy.h"
#include "galaxy/handmade.h"
#include "tools/query/galaxy_print.h"

#include <cstdio>
#include <cstring>

namespace {

void densityTable() {
    // A 128 by 128 grid, one row per line, with values separated by single spaces and no trailing
    // space.
    for (int r = 0; r < 128; r++)
        for (int c = 0; c < 128; c++)
            std::printf(c < 127 ? "%u " : "%u\n", DensityMap[r * 128 + c]);
}

void specialStarsTable() {
    for (int i = 0; i < SpecialStarCount; i++) {
        const SpecialStar& s = SpecialStars[i];
        std::printf("%d\t%d\t%d\t%d\t%u\t%u\t%s\n", i, s.z, s.y, s.x, s.type, s.multiplicity,
                    escapeText(s.name).c_str());
    }
}

void altStarsTable() {
    // AltSpecialStars is read as seven entries.
    for (int i = 0; i < 7; i++) {
        const AltSpecialStar& s = AltSpecialStars[i];
        std::printf("%d\t%d\t%d\t%d\t%u\t%u\n", i, s.z, s.y, s.x, s.type, s.multiplicity);
    }
}

void handMadeTable() {
    buildHandMadeStore();
    // The store is built before its entries are printed.
    for (int i = 0; i < HandMadeStoreSize; i++) printBodyRecord(i, HandMadeStore[i]);
}

void economyTable(const EconomyRow* table, int handMadeRows) {
    // The first 8 rows always print, numbered -8 to -1; later rows print from 0 until one has id 0
    // or handMadeRows run out, so table index 10 prints as 2.
    for (int i = 0; i < 8 + handMadeRows; i++) {
        const EconomyRow& r = table[i];
        if (i >= 8 && r.id == 0) break;
        std::printf("%d\t%s\t%u\t%u\t%u\t%u\t%u\t%u\t%u", i - 8, word(r.id).c_str(), r.population,
                    r.development, r.government, r.tradeRisk, r.missions, r.summaryText,
                    r.detailText);
        // The flags follow the fixed fields, each separated by a tab.
        for (uint8_t f : r.commodityFlags) std::printf("\t%u", f);
        std::printf("\n");
    }
}

void textsTable() {
    // Summary texts print before detail texts, each line tagged with its kind and id.
    for (int i = 0; i < SummaryTextsCount; i++)
        std::printf("summary\t%u\t%s\n", SummaryTexts[i].id,
                    escapeText(SummaryTexts[i].text).c_str());
    for (int i = 0; i < DetailTextsCount; i++)
        std::printf("detail\t%u\t%s\n", DetailTexts[i].id, escapeText(DetailTexts[i].text).c_str());
}

// A named string pool and how many of its entries poolsTable prints.
struct Pool {
    const char* name;
    const char* const* entries;
    int size;
};

void poolsTable() {
    // Each size is written here by hand and matches the number in the pool's name.
    const Pool pools[] = {
        {"F10", PoolF10, 10}, {"S138", PoolS138, 138}, {"P88", PoolP88, 88}, {"A19", PoolA19, 19},
        {"B11", PoolB11, 11}, {"C24", PoolC24, 24},    {"D34", PoolD34, 34}, {"E16", PoolE16, 16},
        {"G19", PoolG19, 19}, {"H7", PoolH7, 7},       {"I9", PoolI9, 9},    {"J11", PoolJ11, 11},
        {"K17", PoolK17, 17},
    };
    for (const Pool& p : pools)
        for (int i = 0; i < p.size; i++)
            std::printf("%s\t%d\t%s\n", p.name, i, escapeText(p.entries[i]).c_str());
}

void equipmentTable() {
    // Equipment is read as 66 entries.
    for (int i = 0; i < 66; i++) {
        const EquipmentItem& e = Equipment[i];
        std::printf("%d\t%u\t%d\t%d\t%d\t%d\t%s\n", i, e.category, e.price, e.value2, e.weight,
                    e.threshold, escapeText(e.name).c_str());
    }
}

void shipsTable() {
    // ShipTypes is walked in full as an array, so its length comes from its declaration.
    for (const ShipType& s : ShipTypes)
        std::printf("%u\t%u\t%s\n", s.model, s.divisor, escapeText(s.name).c_str());
}

// These wrappers give each economy table the no-argument shape that TableCommand needs.
void economyTableA() {
    economyTable(EconomyTableA, EconomyHandMadeRowsA);
}
void economyTableB() {
    economyTable(EconomyTableB, EconomyHandMadeRowsB);
}

struct TableCommand {
    const char* name;
    void (*print)();
};
// Names must match exactly; the usage string in the registration lists the same ten names.
const TableCommand Tables[] = {
    {"density", densityTable},     {"special-stars", specialStarsTable},
    {"alt-stars", altStarsTable},  {"handmade", handMadeTable},
    {"economy-0", economyTableA},  {"economy-1", economyTableB},
    {"texts", textsTable},         {"pools", poolsTable},
    {"equipment", equipmentTable}, {"ships", shipsTable},
};

int table(int argc, char** argv) {
    if (argc != 2) return queryFail("usage: table NAME");
    for (const TableCommand& t : Tables)
        if (std::strcmp(argv[1], t.name) == 0) {
            t.print();
            return 0;
        }
    return queryFail("unknown table %s", argv[1]);
}

} // namespace

QUERY_COMMAND("table",
              "density|special-stars|alt-stars|handmade|economy-0|economy-1|texts|pools|"
              "equipment|ships",
              table);
