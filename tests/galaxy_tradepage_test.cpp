// The trade and system information page, byte for byte.
#include "galaxy/bodies.h"
#include "galaxy/economy.h"
#include "galaxy/handmade.h"
#include "galaxy/tradepage.h"
#include "support/galaxy_support.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

namespace {

const std::string Normal = "\x03\x18", Heading = "\x03\x1F", SubHeading = "\x03\x1B";
const std::string Cent = "\xA2";

// Formats v as a fixed-point number with `digits` decimals by running appendDecimal on a freshly
// cleared page and reading the text up to its first zero byte; for example v = 7457, unit 100,
// digits 2 gives "74.57".
std::string decimal(int32_t v, int32_t unit, int digits) {
    PageText* page = new PageText;
    clearPage(*page);
    appendDecimal(*page, v, unit, digits);
    std::string text = page->text;
    delete page;
    return text;
}

// The page buffer is static, so every call shares one PageText; exactly page.length bytes are
// returned, whatever tradeScreenText left there.
std::string pageOf(SystemId id, const TradeCentre& centre) {
    static PageText page;
    tradeScreenText(id, centre, page);
    return std::string(page.text, page.length);
}

// An id of -1 is the only "no trade centre" value; the expected page reads the coordinates only
// when the id differs from NoTradeCentre.
const TradeCentre NoCentre{-1, 0, 0, 0};

// The cases check that the sign survives when the whole part is zero (-5 gives "-0.5"), and that
// INT32_MIN still prints its full magnitude, "-214748364.8".
TEST(TradePageNumbers, AmountsKeepTheirMinusSign) {
    const struct {
        int32_t v, unit;
        int digits;
        const char* text;
    } cases[] = {
        {-35, 10, 1, "-3.5"},     {-5, 10, 1, "-0.5"},
        {5, 10, 1, "0.5"},        {0, 10, 1, "0.0"},
        {30935, 10, 1, "3093.5"}, {-10, 10, 1, "-1.0"},
        {7457, 100, 2, "74.57"},  {-1, 1000, 3, "-0.001"},
        {1000, 1000, 3, "1.000"}, {-2147483647 - 1, 10, 1, "-214748364.8"},
    };
    // Streaming c.v makes a failing case name its own input.
    for (const auto& c : cases) EXPECT_EQ(decimal(c.v, c.unit, c.digits), c.text) << c.v;
}

TEST(TradePageNumbers, DistancesInHundredthsOfALightYear) {
    // Two identical points are 0 apart, whatever their height.
    EXPECT_EQ(tradeDistance(100, 200, 5, 100, 200, 5), 0);
    // One sector east at the same offset and height: (256 x 51380) >> 14.
    EXPECT_EQ(tradeDistance(128 * 11 + 3, 40, 0, 128 * 10 + 3, 40, 0), 802);
    // The same one-sector step, starting from the origin, again gives 802, so only the difference
    // between the points counts.
    EXPECT_EQ(tradeDistance(0, 0, 0, 128, 0, 0), 802);
    // Height counts too: dz = 2 x 100, sqrt(200^2) x 51380 >> 14 = 627.
    EXPECT_EQ(tradeDistance(0, 0, 100, 0, 0, 0), 627);
    // Corner to corner: halved six times (k = 8), d = 46335; d x 51380 needs more than 31 bits.
    EXPECT_EQ(tradeDistance(0, 0, 0, 8191 * 128, 8191 * 128, 0), 9299579);
}

// The expected page, written from the page's rules; values come from the content tables and
// from the functions tested on their own.
struct ExpectedPage {
    // The sections are appended in page order, so any slip in order or separators fails the
    // byte-for-byte comparison.
    std::string text;

    // Builds the header: the name, an optional summary, the star type, the sector code relative to
    // 5912,5412, the system number, an optional distance line, four government and population
    // lines, the tech level and an optional detail text. The economy and allegiance names are
    // looked up from row.government, like the government name.
    void demography(SystemId id, const StarRecord& rec, const EconomyRow& row,
                    const TradeCentre& centre) {
        text = starNameOf(id) + "\r" + Normal;
        // A zero summary index leaves the section out; a nonzero index whose lookup gives null
        // still gets the blank-line framing, around empty text.
        if (row.summaryText) {
            const char* s = summaryText(row.summaryText);
            text += "\r" + std::string(s ? s : "") + "\r\r";
        }
        // The masks keep the indexes inside the tables: multiplicity & 7 gives 0..7 and type & 15
        // gives 0..15.
        text += "Stellar type: " + std::string(MultiplicityPrefixes[rec.multiplicity & 7]) +
                StarTypeNames[rec.type & 15] + "\r";
        // The home star's sector, 5912,5412, prints as "(0,0)".
        text += "System Sector Code: (" + std::to_string(int(systemSectorX(id)) - 5912) + "," +
                std::to_string(int(systemSectorY(id)) - 5412) +
                ")\rSystem Number: " + std::to_string(rec.index) + "\r";
        if (centre.id != NoTradeCentre) {
            // Both points are absolute, sector * 128 + offset, the same form tradeCentreAt gives
            // the centre (home x is 5912 * 128).
            int32_t d = tradeDistance(int(systemSectorX(id)) * 128 + rec.x,
                                      int(systemSectorY(id)) * 128 + rec.y, rec.z, centre.x,
                                      centre.y, centre.z);
            // A zero distance means the system is the centre itself, so no distance line is
            // written.
            if (d)
                text += "Distance from " + starNameOf(static_cast<SystemId>(centre.id)) + ": " +
                        decimal(d, 100, 2) + " light years\r";
        }
        text += "Government Type: " + std::string(governmentName(row.government)) + "\r";
        text += "Economy Type: " + std::string(economyName(row.government)) + "\r";
        text += "Allegiance: " + std::string(allegianceName(row.government)) + "\r";
        text += "Population: " + std::string(populationName(row.population)) + "\r";
        text += "Tech Level: " + std::to_string(techLevel(row)) + "\r";
        // A null detail text leaves the section out.
        if (const char* d = detailText(row.detailText)) text += "\r" + std::string(d) + "\r";
    }

    // Bodies of class 32..35 count as starports, and their names are joined with ", " in body
    // order. The return value tells build whether the page goes on past this line.
    bool starports(const Body* bodies, int32_t count) {
        text += "\rMajor starports: ";
        std::string names;
        for (int32_t i = 0; i < count; i++)
            if (bodies[i].bodyClass >= 32 && bodies[i].bodyClass <= 35)
                names += (names.empty() ? "" : ", ") + std::string(bodies[i].name);
        // With no starport the line reads "None".
        text += names.empty() ? "None\r" : names + "\r";
        return !names.empty();
    }

    // A zero missions byte leaves the whole section out. Otherwise the low nibble is the
    // Federation figure and the high nibble the Imperial one; the home star's "5" and "0" come
    // from a byte of 0x05.
    void missions(const EconomyRow& row) {
        if (!row.missions) return;
        text += "\r" + Heading + "Militairy mission status:" + Normal + "\r";
        text += "Federation Army mission probability: " + std::to_string(row.missions & 15) +
                " out of 10\r";
        text += "Imperial Navy mission probability: " + std::to_string(row.missions >> 4) +
                " out of 10\r";
    }

    // Each of the five sets is a bitmask over commodities 0..30. The section is left out only when
    // all five are empty; an empty set prints " None" on its own subheading line.
    void tradeStatus(const EconomyRow& row) {
        TradeSets s = commodityTradeSets(row);
        const uint32_t sets[5] = {s.majorImports, s.minorImports, s.majorExports, s.minorExports,
                                  s.illegal};
        const char* names[5] = {"Major imports:", "Minor imports:", "Major exports:",
                                "Minor exports:", "Illegal goods:"};
        if (!(sets[0] | sets[1] | sets[2] | sets[3] | sets[4])) return;
        text += "\r" + Heading + "Trade status:\r";
        for (int k = 0; k < 5; k++) {
            text += SubHeading + names[k] + Normal;
            if (!sets[k]) {
                text += " None\r";
                continue;
            }
            text += "\r";
            // Bit c selects commodity c. A zero stock prints "-" in place of the tonnes; for
            // example, grain at 478 with no stock gives "\tGrain\t", the cent sign, "47.8\t-".
            for (int c = 0; c < 31; c++) {
                if (!(sets[k] >> c & 1)) continue;
                int32_t stock = commodityStock(c, row);
                text += "\t" + std::string(Commodities[c].name) + "\t" + Cent +
                        decimal(commodityPrice(c, row), 10, 1) +
                        (stock ? "\t" + std::to_string(stock) + "t" : "\t-") + "\r";
            }
        }
    }

    // One route's goods: "\t", the name, the separator, the profit per tonne and the mark.
    void route(const char* from, const char* to, uint32_t goods, const EconomyRow& sell,
               const EconomyRow& buy, const char* separator, uint32_t marked, const char* mark) {
        text += std::string("\rFrom ") + from + " to " + to + "\r";
        for (int c = 0; c < 31; c++) {
            if (!(goods >> c & 1)) continue;
            // The profit is the price in the row passed as sell minus the price in the row passed
            // as buy, in tenths. For goods carried to this system, tips passes this system's row
            // as sell.
            text += "\t" + std::string(Commodities[c].name) + separator + Cent +
                    decimal(commodityPrice(c, sell) - commodityPrice(c, buy), 10, 1) + "/t" +
                    ((marked >> c & 1) ? mark : "") + "\r";
        }
    }

    // The tips against another system T: goods to carry both ways, and the smugglers' routes.
    void tips(SystemId id, const EconomyRow& row, SystemId centre, const EconomyRow& centreRow) {
        TradeSets here = commodityTradeSets(row), there = commodityTradeSets(centreRow);
        // When this system has no trade sets at all, there are no tips, even if the centre has
        // some.
        if (!(here.majorImports | here.minorImports | here.majorExports | here.minorExports |
              here.illegal))
            return;
        uint32_t importsHere = here.majorImports | here.minorImports;
        uint32_t exportsHere = here.majorExports | here.minorExports;
        uint32_t importsThere = there.majorImports | there.minorImports;
        uint32_t exportsThere = there.majorExports | there.minorExports;
        // toHere holds goods this system imports and T exports, and is listed on the route from T;
        // fromHere holds goods this system exports and T imports.
        uint32_t toHere = importsHere & exportsThere, fromHere = exportsHere & importsThere;
        // smuggleHere holds goods illegal here that T imports, and is listed on the route from T
        // to here; smuggleThere holds goods exported here that are illegal at T, listed from here
        // to T.
        uint32_t smuggleHere = importsThere & here.illegal;
        uint32_t smuggleThere = exportsHere & there.illegal;
        std::string h = starNameOf(id), t = starNameOf(centre);
        // The tips heading appears only when there is at least one legal route.
        if (toHere | fromHere) text += "\r" + SubHeading + "Trading tips:" + Normal;
        if (toHere)
            route(t.c_str(), h.c_str(), toHere, row, centreRow, "\t+",
                  here.majorImports & there.majorExports, " (TIP!)");
        if (fromHere)
            route(h.c_str(), t.c_str(), fromHere, centreRow, row, "\t+",
                  here.majorExports & there.majorImports, " (TIP!)");
        // The smuggling heading stands apart from the legal tips and appears only when a smuggling
        // route has goods.
        if (!(smuggleHere | smuggleThere)) return;
        text += "\rFor the judicially challenged:";
        if (smuggleHere)
            route(t.c_str(), h.c_str(), smuggleHere, row, centreRow, " +", there.majorImports,
                  " (HOT!)");
        if (smuggleThere)
            route(h.c_str(), t.c_str(), smuggleThere, centreRow, row, " +", here.majorExports,
                  " (HOT!)");
    }

    // Takes equipment in table order whose threshold is at most the row's development, keeping at
    // most the first 45, then groups it under categories 0..5. Each category name appears once,
    // before its first item, and each price prints as nine times the item's price field, so 100
    // prints as 900.
    void bargains(const EconomyRow& row) {
        std::vector<const EquipmentItem*> items;
        for (const EquipmentItem& e : Equipment)
            if (e.threshold <= row.development && items.size() < 45) items.push_back(&e);
        if (items.empty()) return;
        text += "\r" + Heading + "Shipyard bargains:" + Normal + "\tWeight\tPrice";
        // Items with a category outside 0..5 count toward the 45 but are never printed.
        for (int category = 0; category < 6; category++) {
            bool first = true;
            for (const EquipmentItem* e : items) {
                if (e->category != category) continue;
                if (first) text += "\r" + std::string(EquipmentCategories[category]) + ":";
                first = false;
                text += "\r\t" + std::string(e->name) + "\t" + std::to_string(e->weight) + "t\t" +
                        Cent + std::to_string(e->price * 9);
            }
        }
    }

    // The whole page of a system that exists.
    void build(SystemId id, const TradeCentre& centre) {
        StarRecord stars[64];
        // The sector's stars are generated first; a non-negative result from findSpecialSector
        // means the star's record comes from the special table, at that sector's start plus the
        // star index.
        generateSectorStars(stars, systemSectorX(id), systemSectorY(id));
        int32_t s = findSpecialSector(systemSectorX(id), systemSectorY(id), 48);
        StarRecord rec = s >= 0 ? specialStarRecord(SpecialStarStart[s] + systemStarIndex(id))
                                : stars[systemStarIndex(id)];
        // The printed system number is the star's index within its sector, whichever record was
        // used.
        rec.index = static_cast<uint8_t>(systemStarIndex(id));
        const EconomyRow& row = economyRow(id);
        demography(id, rec, row, centre);
        // Static, so every build shares one body buffer.
        static SystemBodies bodies;
        int32_t count = generateSystem(bodies, id);
        // A negative count marks an unexplored system: the page ends with the warning, with no
        // starports, missions, trade, tips or bargains.
        if (count < 0) {
            text += "\r" + Heading + "WARNING:" + Normal +
                    "\rUnexplored System. Star information has been gathered by remote "
                    "telescope, but planetary information is uncertain.\r\rENTER SYSTEM AT "
                    "YOUR OWN RISK!";
            return;
        }
        // With no starports the page ends right after "Major starports: None".
        if (!starports(bodies, count)) return;
        missions(row);
        tradeStatus(row);
        // Tips need a centre that is a different system; a system that is its own centre gets
        // none.
        if (centre.id != NoTradeCentre && static_cast<SystemId>(centre.id) != id)
            tips(id, row, static_cast<SystemId>(centre.id),
                 economyRow(static_cast<SystemId>(centre.id)));
        bargains(row);
    }
};

class TradePageTest : public ::testing::Test {
  protected:
    // The hand-made store is built once, before any test of this suite, and supplies the home
    // star's bodies.
    static void SetUpTestSuite() { buildHandMadeStore(); }
};

TEST_F(TradePageTest, TheHomeStarWithoutATradeCentre) {
    VariantScope v(1);
    const EconomyRow& home = EconomyTableB[8]; // the home star's own row
    ExpectedPage expected;
    expected.text = "Sol\r" + Normal;
    if (home.summaryText) {
        const char* s = summaryText(home.summaryText);
        expected.text += "\r" + std::string(s ? s : "") + "\r\r";
    }
    expected.text += "Stellar type: Type 'G' yellow star\r"
                     "System Sector Code: (0,0)\rSystem Number: 0\r"
                     "Government Type: Federal Democracy\r"
                     "Economy Type: Capitalist\r"
                     "Allegiance: Federation\r"
                     "Population: More than 10 Billion\r"
                     "Tech Level: 12\r";
    if (const char* d = detailText(home.detailText)) expected.text += "\r" + std::string(d) + "\r";
    std::string ports;
    // The walk stops at the store's end or at the first entry of zero mass, and uses the same
    // 32..35 starport classes as starports().
    for (int32_t r = 0; r < HandMadeStoreSize && HandMadeStore[r].mass != 0; r++)
        if (HandMadeStore[r].bodyClass >= 32 && HandMadeStore[r].bodyClass <= 35)
            ports += (ports.empty() ? "" : ", ") + std::string(HandMadeStore[r].name);
    expected.text += "\rMajor starports: " + (ports.empty() ? "None" : ports) + "\r";
    // Missions, trade status and bargains follow only when there is a starport, as in build.
    if (!ports.empty()) {
        expected.text += "\r" + Heading + "Militairy mission status:" + Normal +
                         "\rFederation Army mission probability: 5 out of 10\r"
                         "Imperial Navy mission probability: 0 out of 10\r";
        expected.tradeStatus(home);
        expected.bargains(home);
    }
    // The home star's id must give the "Sol" page.
    EXPECT_EQ(pageOf(0x02A49718, NoCentre), expected.text);
}

TEST_F(TradePageTest, TheHomeStarAsItsOwnTradeCentre) {
    TradeCentre home;
    ASSERT_TRUE(tradeCentreAt(0x02A49718, &home));
    // The centre's coordinates are absolute: offset 0 in sector 5912, and offset 16 in sector
    // 5412.
    EXPECT_EQ(home.x, 5912 * 128);
    EXPECT_EQ(home.y, 5412 * 128 + 16);
    EXPECT_EQ(home.z, -54);
    // Distance 0: no distance line; the centre is the system itself: no tips.
    EXPECT_EQ(pageOf(0x02A49718, home), pageOf(0x02A49718, NoCentre));
}

// Generated systems near home: one with starports, one without, one the orbit filler gave up on.
TEST_F(TradePageTest, GeneratedSystemsAgainstTheHomeStar) {
    TradeCentre home;
    ASSERT_TRUE(tradeCentreAt(0x02A49718, &home));
    static SystemBodies bodies;
    SystemId withPorts = 0, without = 0, unexplored = 0;
    // The visit covers sectors 5860..5960 by 5380..5480; the callback reports whether all three
    // kinds have been found yet.
    visitGeneratedStars(5860, 5960, 5380, 5480, [&](SystemId id, const StarRecord&) {
        int32_t count = generateSystem(bodies, id);
        // A negative count marks the system unexplored; otherwise a settlement count above zero
        // from the last generation puts it among those with starports.
        SystemId& slot = count < 0                        ? unexplored
                         : lastGeneration.settlements > 0 ? withPorts
                                                          : without;
        // The first system of each kind is kept.
        if (!slot) slot = id;
        return withPorts && without && unexplored;
    });
    for (SystemId id : {withPorts, without, unexplored}) {
        // Each kind must occur somewhere in the searched range.
        ASSERT_NE(id, 0u);
        ExpectedPage expected;
        expected.build(id, home);
        EXPECT_EQ(pageOf(id, home), expected.text) << std::hex << id;
    }
    // Without a centre there is no distance line.
    EXPECT_EQ(pageOf(withPorts, NoCentre).find("Distance from"), std::string::npos);
    // With home as centre, the system with starports gets its distance line, so it is not at
    // distance zero.
    EXPECT_NE(pageOf(withPorts, home).find("Distance from Sol: "), std::string::npos);
}

TEST_F(TradePageTest, AStarThatDoesNotExistHasNoPage) {
    // Index 30 lies beyond the stars of the home sector, so no page is produced.
    EXPECT_EQ(pageOf(makeSystemId(5912, 5412, 30), NoCentre), "");
    TradeCentre c;
    // The lookup fails when the sector has no star 0.
    EXPECT_FALSE(tradeCentreAt(makeSystemId(5912, 5411, 0), &c));
}

// Stars the map never lists: the page reads the star's own record, not a stale list entry.
TEST_F(TradePageTest, StarsBeyondTheSharedListUseTheirOwnRecord) {
    std::vector<SystemId> unlisted;
    // The 63rd star of a full core sector (the map's count stops at 62).
    for (uint32_t y = 4096; y < 4160 && unlisted.empty(); y++)
        for (uint32_t x = 3584; x < 4608 && unlisted.empty(); x++)
            if (sectorDensity(x, y, 0) == 63) unlisted.push_back(makeSystemId(x, y, 62));
    ASSERT_FALSE(unlisted.empty());
    // The generated stars of the special sector that lists none.
    StarRecord stars[64];
    // Sector 5910,5416 is the special sector whose stars the map does not list; its last generated
    // star is used when there is one.
    int32_t n = generateSectorStars(stars, 5910, 5416);
    if (n > 0) unlisted.push_back(makeSystemId(5910, 5416, n - 1));
    for (SystemId id : unlisted) {
        generateSectorStars(stars, 3000, 3000); // leave other stars in the shared list
        // The shared list now holds another sector's stars, so a page that read it would differ
        // from the star's own record.
        fillSectorStarList(3000, 3000, 62);
        ExpectedPage expected;
        expected.build(id, NoCentre);
        std::string page = pageOf(id, NoCentre);
        EXPECT_EQ(page, expected.text) << std::hex << id;
        // The system number must be the star's index within its sector, not a list position.
        std::string number = "System Number: " + std::to_string(systemStarIndex(id)) + "\r";
        EXPECT_NE(page.find(number), std::string::npos);
    }
}

// Only -1 means no trade centre: a star with index 32 or more has an id that reads negative as a
// 32-bit signed value, and it is a trade centre like any other.
TEST_F(TradePageTest, AStarWithAHighIndexCanBeTheTradeCentre) {
    SystemId far = 0;
    // Only a sector in row 4096 with at least 40 stars has a star 39, an index above 32.
    for (uint32_t x = 3584; x < 4608 && !far; x++)
        if (sectorDensity(x, 4096, 0) >= 40) far = makeSystemId(x, 4096, 39);
    ASSERT_NE(far, 0u);
    TradeCentre centre;
    ASSERT_TRUE(tradeCentreAt(far, &centre));
    // The id reads negative yet is not -1.
    ASSERT_LT(centre.id, 0);
    std::string page = pageOf(makeSystemId(5912, 5412, 0), centre);
    char name[20];
    starNameById(far, name);
    // The distance line proves that the page took the negative id as a real centre.
    EXPECT_NE(page.find(std::string("Distance from ") + name + ": "), std::string::npos);
}

// Population and development are fixed at 9 and 100, so rows differ only in the commodity flags
// set here, each pair given as index and flag byte.
EconomyRow tradeRow(std::initializer_list<std::pair<int, uint8_t>> flags) {
    EconomyRow row{};
    row.population = 9;
    row.development = 100;
    for (const auto& f : flags) row.commodityFlags[f.first] = f.second;
    return row;
}

// Runs only the trade sections, on a cleared static page; a centre of -1 means none.
std::string sectionsOf(SystemId id, const EconomyRow& row, int32_t centre,
                       const EconomyRow& centreRow) {
    static PageText page;
    clearPage(page);
    appendTradeSections(page, id, row, centre, centreRow);
    return page.text;
}

TEST(TradeSections, StatusListsEveryCommodityOfEachSet) {
    // Grain a major import (478, no stock), rubbish a minor export (-0.5, stock 4619),
    // narcotics illegal.
    EconomyRow row = tradeRow({{2, 5}, {30, 8 | 3}, {7, 0x80}});
    std::string expected = "\r" + Heading + "Trade status:\r" + SubHeading +
                           "Major imports:" + Normal + "\r\tGrain\t" + Cent + "47.8\t-\r" +
                           SubHeading + "Minor imports:" + Normal + " None\r" + SubHeading +
                           "Major exports:" + Normal + " None\r" + SubHeading +
                           "Minor exports:" + Normal + "\r\tRubbish\t" + Cent + "-0.5\t4619t\r" +
                           SubHeading + "Illegal goods:" + Normal + "\r\tNarcotics\t" + Cent +
                           decimal(commodityPrice(7, row), 10, 1) + "\t" +
                           std::to_string(commodityStock(7, row)) + "t\r";
    // With the centre at -1, only the status is written.
    EXPECT_EQ(sectionsOf(1, row, -1, row), expected);
    // An all-zero row has no trade sets, so nothing is written.
    EXPECT_EQ(sectionsOf(1, EconomyRow{}, -1, row), "");

    // A minor import of medicines in an empty system has no stock.
    EconomyRow empty = tradeRow({{8, 3}});
    // With population zero, the minor import still appears, priced, but with "-" for stock.
    empty.population = 0;
    EXPECT_NE(sectionsOf(1, empty, -1, empty).find("\tMedicines\t" + Cent), std::string::npos);
    EXPECT_NE(sectionsOf(1, empty, -1, empty).find("\t-\r"), std::string::npos);
}

// Builds one route line the way route() does, so the expected tips can be put together from
// prices.
std::string tipLine(const char* name, const char* before, int32_t profit, bool marked,
                    const char* mark) {
    return std::string("\t") + name + before + Cent + decimal(profit, 10, 1) + "/t" +
           (marked ? mark : "") + "\r";
}

TEST(TradeSections, TipsAgainstAnotherSystem) {
    SystemId here = 0x02A49718, there = 0x06A49718;
    // Here: grain a major import, fruit a minor export, narcotics illegal, weapons exported.
    EconomyRow h = tradeRow({{2, 5}, {3, 8 | 3}, {7, 0x80}, {21, 8 | 6}});
    // There: grain a major export, fruit a minor import, narcotics a major import, weapons illegal.
    EconomyRow t = tradeRow({{2, 8 | 6}, {3, 4}, {7, 7}, {21, 0x80}});
    // The status alone, which must open the full output.
    std::string status = sectionsOf(here, h, -1, h);
    std::string fromThere = "\rFrom " + starNameOf(there) + " to " + starNameOf(here) + "\r";
    std::string fromHere = "\rFrom " + starNameOf(here) + " to " + starNameOf(there) + "\r";
    std::string expected =
        status + "\r" + SubHeading + "Trading tips:" + Normal + fromThere +
        tipLine("Grain", "\t+", commodityPrice(2, h) - commodityPrice(2, t), true, " (TIP!)") +
        fromHere +
        tipLine("Fruit and Veg.", "\t+", commodityPrice(3, t) - commodityPrice(3, h), false, "") +
        "\rFor the judicially challenged:" + fromThere +
        tipLine("Narcotics", " +", commodityPrice(7, h) - commodityPrice(7, t), true, " (HOT!)") +
        fromHere +
        tipLine("Hand Weapons", " +", commodityPrice(21, t) - commodityPrice(21, h), true,
                " (HOT!)");
    // Grain gets TIP because it is major at both ends; fruit is minor at both ends, so it has no
    // mark.
    EXPECT_EQ(sectionsOf(here, h, static_cast<int32_t>(there), t), expected);
    // The same system as centre, or none: the status alone.
    EXPECT_EQ(sectionsOf(here, h, static_cast<int32_t>(here), t), status);
    EXPECT_EQ(sectionsOf(here, h, -1, t), status);
}

TEST(TradeSections, EachSmugglingRouteOnlyWhenItHasGoods) {
    SystemId here = 0x02A49718, there = 0x06A49718;
    EconomyRow h = tradeRow({{7, 0x80}});
    EconomyRow t = tradeRow({{7, 3}});
    std::string expected =
        sectionsOf(here, h, -1, h) + "\rFor the judicially challenged:" + "\rFrom " +
        starNameOf(there) + " to " + starNameOf(here) + "\r" +
        tipLine("Narcotics", " +", commodityPrice(7, h) - commodityPrice(7, t), false, "");
    // Only the route toward this system appears, with no HOT mark; as there is no legal route, the
    // trading-tips heading is left out.
    EXPECT_EQ(sectionsOf(here, h, static_cast<int32_t>(there), t), expected);
}

} // namespace
