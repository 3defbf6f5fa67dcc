// The authored economy content: name pools, shipyard equipment, ship types, the economy tables
// of both editions and their texts. These tables are data, so the checks are the rules the
// rest of the program relies on: fixed entries, sizes that fit, ids that resolve.
#include "commander/report.h"
#include "galaxy/bodies.h"
#include "galaxy/content.h"
#include "galaxy/handmade.h"
#include "galaxy/sector.h"
#include "support/galaxy_support.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <set>
#include <string>
#include <vector>

namespace {

const std::string Placeholder = "\xFF\x30\x16";

struct Pool {
    const char* name;
    const char* const* entries;
    int size;
};

#define POOL(p)                                                                                    \
    { #p, p, static_cast < int>(sizeof(p) / sizeof(p[0])) }
const Pool PersonPools[] = {POOL(PoolF10), POOL(PoolS138), POOL(PoolP88)};
const Pool PatternPools[] = {POOL(PoolA19), POOL(PoolB11), POOL(PoolC24), POOL(PoolD34),
                             POOL(PoolE16), POOL(PoolG19), POOL(PoolH7),  POOL(PoolI9),
                             POOL(PoolJ11), POOL(PoolK17)};
#undef POOL

size_t longestEntry(const Pool& pool) {
    size_t longest = 0;
    for (int i = 0; i < pool.size; i++) longest = std::max(longest, std::strlen(pool.entries[i]));
    return longest;
}

int placeholders(const std::string& s) {
    int n = 0;
    for (size_t at = s.find(Placeholder); at != std::string::npos; at = s.find(Placeholder, at + 1))
        n++;
    return n;
}

TEST(NamePools, FirstEntriesAreFixed) {
    EXPECT_STREQ(PoolF10[0], "Andrew");
    EXPECT_STREQ(PoolS138[0], "Oliver");
    EXPECT_STREQ(PoolP88[0], "Yarrow");
}

TEST(NamePools, EntriesAreUniqueAndPrintable) {
    for (const Pool& pool : PersonPools) {
        std::set<std::string> seen;
        for (int i = 0; i < pool.size; i++) {
            std::string s = pool.entries[i];
            EXPECT_FALSE(s.empty()) << pool.name << " " << i;
            EXPECT_TRUE(seen.insert(s).second) << pool.name << " repeats " << s;
            EXPECT_EQ(placeholders(s), 0) << pool.name << " " << s;
            for (unsigned char c : s) {
                EXPECT_TRUE(c >= 32 && c < 127) << pool.name << " " << s;
            }
        }
    }
    for (const Pool& pool : PatternPools) {
        std::set<std::string> seen;
        for (int i = 0; i < pool.size; i++) {
            std::string s = pool.entries[i];
            EXPECT_TRUE(seen.insert(s).second) << pool.name << " repeats " << s;
            EXPECT_LE(placeholders(s), 1) << pool.name << " " << i;
        }
    }
}

// The whole settlement name must fit the 19 characters of a body name: the pattern with the
// longest person part the generator can put in it. Alliance patterns (J, K) take a P88 surname;
// the others a surname or a first name with "son" after it.
TEST(NamePools, EverySettlementNameFits) {
    size_t firstNameSon = longestEntry({"F10", PoolF10, 10}) + 3;
    size_t ordinary = std::max(firstNameSon, longestEntry({"S138", PoolS138, 138}));
    size_t alliance = longestEntry({"P88", PoolP88, 88});
    for (const Pool& pool : PatternPools) {
        bool isAlliance = pool.entries == PoolJ11 || pool.entries == PoolK17;
        for (int i = 0; i < pool.size; i++) {
            std::string s = pool.entries[i];
            size_t length = s.size();
            if (placeholders(s) == 1) length += (isAlliance ? alliance : ordinary) - 3;
            EXPECT_LE(length, 19u) << pool.name << " " << i;
        }
    }
    for (int i = 0; i < 88; i++) EXPECT_LE(std::strlen(PoolP88[i]), 19u); // P88 as a pattern
}

// The shipyard list and the commander report's equipment table name the same items in the
// same order.
TEST(ShipyardEquipment, NamesTheReportsItemsInOrder) {
    for (int i = 0; i < 66; i++) EXPECT_STREQ(Equipment[i].name, EquipmentTable[i].name) << i;
    EXPECT_STREQ(Equipment[59].name, "\"Stowmaster\" fighter");
}

TEST(ShipyardEquipment, FirstItemIsTheDummyMineSoldNowhere) {
    const EquipmentItem& e = Equipment[0];
    EXPECT_EQ(e.category, 0);
    EXPECT_EQ(e.price, 1);
    EXPECT_EQ(e.weight, 1);
    EXPECT_EQ(e.threshold, 255);
}

TEST(ShipyardEquipment, ValuesAreSellable) {
    for (const EquipmentItem& e : Equipment) {
        EXPECT_LE(e.category, 6) << e.name;
        EXPECT_GT(e.price, 0) << e.name;
        EXPECT_LT(9LL * e.price, 1000000) << e.name; // printed as 9 x price credits
        EXPECT_GT(e.weight, 0) << e.name;
        EXPECT_GE(e.threshold, 0) << e.name;
        EXPECT_LE(e.threshold, 255) << e.name;
    }
    // A hyperdrive of a higher class costs and weighs more than the class below it.
    const EquipmentItem* previous = nullptr;
    for (const EquipmentItem& e : Equipment) {
        if (std::strstr(e.name, "Hyperdrive") == nullptr) continue;
        EXPECT_EQ(e.category, 5) << e.name;
        if (previous) {
            EXPECT_GT(e.price, previous->price) << e.name;
            EXPECT_GT(e.weight, previous->weight) << e.name;
        }
        previous = &e;
    }
}

// Models of bodies and starports: a ship type there would name a planet in the orbit view.
bool isBodyModel(int model) {
    return model == 1 || model == 23 || (model >= 69 && model <= 80) ||
           (model >= 112 && model <= 148);
}

TEST(ShipTypes, ModelsAreUniqueShipModels) {
    std::set<int> models;
    for (const ShipType& s : ShipTypes) {
        EXPECT_GE(s.model, 1);
        EXPECT_LE(s.model, 465);
        EXPECT_TRUE(models.insert(s.model).second) << "model " << s.model << " twice";
        EXPECT_FALSE(isBodyModel(s.model)) << "model " << s.model;
        EXPECT_GT(s.divisor, 0) << "model " << s.model;
    }
}

// Range in 1/100 light year = the drive's range factor / the divisor.
TEST(ShipTypes, RangesAreBelievable) {
    const int class1 = 30000, class3 = 270000;
    for (const ShipType& s : ShipTypes) {
        std::string name = s.name;
        if (name.find("Missile") != std::string::npos || name.find("Mine") != std::string::npos) {
            EXPECT_EQ(s.divisor, 1) << name;
        }
        if (name.find("Trader") != std::string::npos && s.divisor < 60) {
            EXPECT_GE(class1 / s.divisor, 650) << name;
            EXPECT_LE(class1 / s.divisor, 1100) << name;
        }
        if (name.find("Heavy Freighter") != std::string::npos) {
            EXPECT_GE(class3 / s.divisor, 1000) << name;
            EXPECT_LE(class3 / s.divisor, 1400) << name;
        }
    }
}

// ---- Economy tables ---------------------------------------------------------------------------

struct Table {
    const char* name;
    const EconomyRow* rows; // generic rows -8..-1 first
    int handMade;
    int variant;
};
const Table Tables[] = {{"A", EconomyTableA, EconomyHandMadeRowsA, 0},
                        {"B", EconomyTableB, EconomyHandMadeRowsB, 1}};

constexpr uint32_t HomeId = 0x02A49718;

int sectorDx(uint32_t id) {
    return static_cast<int>(id & 0x1FFF) - 5912;
}
int sectorDy(uint32_t id) {
    return static_cast<int>((id >> 13) & 0x1FFF) - 5412;
}
uint32_t allegiance(const EconomyRow& r) {
    return (r.government >> 6) & 7;
}
double sectorsFrom(uint32_t id, double x, double y) {
    return std::hypot(sectorDx(id) - x, sectorDy(id) - y);
}

TEST(EconomyTables, GenericRowsHoldTheirBandValues) {
    struct Band {
        uint8_t population, development;
        uint16_t government;
        uint8_t tradeRisk;
    };
    const Band bands[7] = {{0, 0, 0x0000, 0},  {0, 2, 0x0000, 0},   {1, 12, 0x0001, 2},
                           {1, 51, 0x0001, 2}, {2, 110, 0x0003, 0}, {3, 140, 0x0004, 0},
                           {4, 204, 0x0004, 0}};
    for (const Table& t : Tables) {
        for (int i = 0; i < 7; i++) {
            const EconomyRow& r = t.rows[i];
            SCOPED_TRACE(std::string(t.name) + " row " + std::to_string(i - 8));
            EXPECT_EQ(r.population, bands[i].population);
            EXPECT_EQ(r.development, bands[i].development);
            EXPECT_EQ(r.government, bands[i].government);
            EXPECT_EQ(r.tradeRisk, bands[i].tradeRisk);
            EXPECT_EQ(r.summaryText, 0x84E5u + i);
            EXPECT_EQ(r.detailText, 0x8000u + i);
        }
    }
    // Row -1 serves the excluded sectors: a copy of row -2 before the Alliance, an Alliance
    // member world after.
    const EconomyRow &a1 = EconomyTableA[7], &a2 = EconomyTableA[6];
    EXPECT_EQ(a1.population, a2.population);
    EXPECT_EQ(a1.development, a2.development);
    EXPECT_EQ(a1.government, a2.government);
    EXPECT_EQ(a1.summaryText, a2.summaryText);
    EXPECT_EQ(a1.detailText, a2.detailText);
    EXPECT_EQ(0, std::memcmp(a1.commodityFlags, a2.commodityFlags, 31));
    const EconomyRow& b1 = EconomyTableB[7];
    EXPECT_EQ(b1.population, 4);
    EXPECT_EQ(b1.development, 230);
    EXPECT_EQ(b1.government, 0x00CF);
    EXPECT_EQ(b1.tradeRisk, 0);
    EXPECT_EQ(b1.summaryText, 0x8509u);
    EXPECT_EQ(b1.detailText, 0x8026u);
}

TEST(EconomyTables, NearBandsTradeAndFarBandsDoNot) {
    for (const Table& t : Tables) {
        for (int i = 0; i < 8; i++) {
            int traded = 0;
            for (uint8_t f : t.rows[i].commodityFlags) traded += (f & 7) >= 3;
            if (t.rows[i].population == 0) {
                EXPECT_EQ(traded, 0) << t.name << " row " << i - 8;
            } else
                EXPECT_GE(traded, 4) << t.name << " row " << i - 8;
        }
    }
}

TEST(EconomyTables, HomeRowComesFirstInBothEditions) {
    for (const Table& t : Tables) {
        const EconomyRow& r = t.rows[8];
        SCOPED_TRACE(t.name);
        EXPECT_EQ(r.id, HomeId);
        EXPECT_EQ(r.population, 9);
        EXPECT_EQ(r.development, 253);
        EXPECT_EQ(r.government, 0x0085);
        EXPECT_EQ(r.tradeRisk, 0);
        EXPECT_EQ(r.missions, 5);
    }
}

TEST(EconomyTables, HandMadeIdsAreUniqueAndEndWithZero) {
    for (const Table& t : Tables) {
        std::set<uint32_t> ids;
        for (int i = 0; i < t.handMade; i++) {
            uint32_t id = t.rows[8 + i].id;
            EXPECT_NE(id, 0u) << t.name << " row " << i;
            EXPECT_TRUE(ids.insert(id).second) << t.name << " repeats " << std::hex << id;
        }
        EXPECT_EQ(t.rows[8 + t.handMade].id, 0u) << t.name;
    }
}

// Sector (-2, 4) has stars the map never draws, and in the current edition the excluded
// sectors take row -1 whatever the hand-made rows say; neither gets rows of its own.
TEST(EconomyTables, NoRowsWhereNobodyCanSeeThem) {
    const int excluded[4][2] = {{-1, 5}, {-2, 5}, {-3, 5}, {-1, 6}};
    for (const Table& t : Tables) {
        for (int i = 0; i < t.handMade; i++) {
            uint32_t id = t.rows[8 + i].id;
            EXPECT_FALSE(sectorDx(id) == -2 && sectorDy(id) == 4) << std::hex << id;
            for (const auto& e : excluded) {
                EXPECT_FALSE(sectorDx(id) == e[0] && sectorDy(id) == e[1]) << std::hex << id;
            }
        }
    }
}

TEST(EconomyTables, EveryTextARowNamesExists) {
    std::set<uint32_t> summaries, details;
    for (int i = 0; i < SummaryTextsCount; i++) {
        EXPECT_TRUE(summaries.insert(SummaryTexts[i].id).second) << SummaryTexts[i].id;
        EXPECT_GT(std::strlen(SummaryTexts[i].text), 0u);
        EXPECT_LE(std::strlen(SummaryTexts[i].text), 52u) << SummaryTexts[i].text;
    }
    for (int i = 0; i < DetailTextsCount; i++) {
        EXPECT_TRUE(details.insert(DetailTexts[i].id).second) << DetailTexts[i].id;
    }
    for (const Table& t : Tables) {
        for (int i = 0; i < 8 + t.handMade; i++) {
            const EconomyRow& r = t.rows[i];
            if (r.summaryText) {
                EXPECT_TRUE(summaries.count(r.summaryText)) << std::hex << r.id;
            }
            if (r.detailText) {
                EXPECT_TRUE(details.count(r.detailText)) << std::hex << r.id;
            }
        }
    }
}

TEST(EconomyTexts, GenericSummariesAreFixed) {
    std::string first, second;
    for (int i = 0; i < SummaryTextsCount; i++) {
        if (SummaryTexts[i].id == 0x84E5) first = SummaryTexts[i].text;
        if (SummaryTexts[i].id == 0x84E6) second = SummaryTexts[i].text;
    }
    EXPECT_EQ(first, "Unexplored system. No more data available.");
    EXPECT_EQ(second, "System explored. No registered settlements.");
}

// The map's words: "Core systems" around home, "Imperial systems" around (1, -4) and, in the
// current edition only, "Alliance" around (-2, 4).
TEST(EconomyTables, AllegiancesFollowTheMapsRegions) {
    enum { Independent, Imperial, Federation, Alliance };
    for (const Table& t : Tables) {
        for (int i = 0; i < t.handMade; i++) {
            const EconomyRow& r = t.rows[8 + i];
            SCOPED_TRACE(std::string(t.name) + " " + std::to_string(r.id));
            uint32_t a = allegiance(r);
            if (sectorsFrom(r.id, 0, 0) <= 1.5) {
                EXPECT_EQ(a, Federation);
            }
            if (sectorsFrom(r.id, 1, -4) <= 1.5) {
                EXPECT_EQ(a, Imperial);
            }
            if (a == Imperial) {
                EXPECT_LE(sectorsFrom(r.id, 1, -4), 8.0);
            }
            if (a == Imperial) {
                EXPECT_GT(sectorsFrom(r.id, 0, 0), 2.0);
            }
            if (a == Federation) {
                EXPECT_GT(sectorsFrom(r.id, 1, -4), 1.5);
            }
            if (t.variant == 0) {
                EXPECT_NE(a, Alliance);
            }
            if (t.variant == 1 && sectorsFrom(r.id, -2, 4) <= 1.5) {
                EXPECT_EQ(a, Alliance);
            }
            if (a == Alliance) {
                EXPECT_LE(sectorsFrom(r.id, -2, 4), 4.5);
            }
        }
    }
}

// Governments and their laws: democracies outlaw slaves and narcotics, the Empire does not
// outlaw slaves, and nobody exports what it outlaws.
TEST(EconomyTables, GovernmentsOutlawWhatTheyWould) {
    const int Narcotics = 7, Slaves = 12, NerveGas = 23;
    for (const Table& t : Tables) {
        for (int i = 0; i < t.handMade; i++) {
            const EconomyRow& r = t.rows[8 + i];
            SCOPED_TRACE(std::string(t.name) + " " + std::to_string(r.id));
            int government = r.government & 63;
            if (government == 5 || government == 6 || government == 10 || government == 15) {
                EXPECT_TRUE(r.commodityFlags[Slaves] & 0x80);
                EXPECT_TRUE(r.commodityFlags[NerveGas] & 0x80);
                EXPECT_TRUE(r.commodityFlags[Narcotics] & 0x80);
            }
            if (government == 11) {
                EXPECT_FALSE(r.commodityFlags[Slaves] & 0x80);
            }
            for (uint8_t f : r.commodityFlags)
                if (f & 0x80) {
                    EXPECT_FALSE(f & 8);
                }
        }
    }
}

// Settled systems can be reached: a population needs the development that builds starports,
// and the tech level follows.
TEST(EconomyTables, SettledSystemsAreDeveloped) {
    for (const Table& t : Tables) {
        for (int i = 0; i < t.handMade; i++) {
            const EconomyRow& r = t.rows[8 + i];
            if (r.population > 0) {
                EXPECT_GE(r.development, 30) << t.name << " " << r.id;
            }
            EXPECT_LE(r.population, 9);
            EXPECT_LE(r.tradeRisk, 7);
        }
    }
}

// Every row names a star that exists in its own edition.
TEST(EconomyTables, EveryRowNamesAStar) {
    for (const Table& t : Tables) {
        VariantScope v(static_cast<uint8_t>(t.variant));
        for (int i = 0; i < t.handMade; i++) {
            uint32_t id = t.rows[8 + i].id;
            EXPECT_GE(findStar(id, nullptr, nullptr, nullptr, nullptr), 0)
                << t.name << " " << std::hex << id;
        }
    }
}

// A settled system has somewhere to land (a starport or a city, as the trade page lists them),
// and an unsettled one has none: the development of each row was chosen for its bodies.
TEST(EconomyTables, SettledSystemsHaveStarportsAndEmptyOnesNone) {
    static SystemBodies bodies;
    buildHandMadeStore();
    for (const Table& t : Tables) {
        VariantScope v(static_cast<uint8_t>(t.variant));
        for (int i = 0; i < t.handMade; i++) {
            const EconomyRow& r = t.rows[8 + i];
            int32_t count = std::abs(generateSystem(bodies, r.id));
            int ports = 0;
            for (int b = 0; b < count && b < MaxBodies; b++)
                ports += bodies[b].bodyClass >= 32 && bodies[b].bodyClass <= 35;
            EXPECT_EQ(r.population > 0, ports > 0)
                << t.name << " " << std::hex << r.id << std::dec << " population "
                << int(r.population) << " starports " << ports;
        }
    }
}

} // namespace
