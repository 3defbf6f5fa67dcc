// The trade and system information page: demography, starports, mission odds, the trade status
// of every commodity, trading tips against the trade centre and the shipyard's bargains.
#include "galaxy/tradepage.h"

#include "galaxy/bodies.h"
#include "galaxy/economy.h"

#include <cmath>
#include <cstdio>

// Indexed by a star record's type masked to 4 bits, so any type byte picks one of these 16 names.
const char* const StarTypeNames[16] = {
    "Type 'M' flare star",     "Faint type 'M' red star", "Type 'M' red star",
    "Type 'K' orange star",    "Type 'G' yellow star",    "Type 'F' white star",
    "Type 'A' hot white star", "White dwarf star",        "Red giant star",
    "Bright giant star",       "Type 'B' hot blue star",  "Supergiant star",
    "Blue supergiant star",    "Contact binary star",     "Orbital trading post",
    "Orbital station",
};

// Indexed by the record's multiplicity masked to 3 bits; entries 0, 6 and 7 add no prefix before
// the star type.
const char* const MultiplicityPrefixes[8] = {
    "",
    "Binary system. Primary: ",
    "Ternary system. Primary: ",
    "Quaternary system. Primary: ",
    "Quintuple system. Primary: ",
    "Sextuple system. Primary: ",
    "",
    "",
};

// The caller places this after a Heading escape; the bytes after "WARNING:" are the same escape as
// NormalText, so the rest reads as normal text.
const char UnexploredWarning[] =
    "WARNING:\x03\x18\rUnexplored System. Star information has been gathered by remote telescope, "
    "but planetary information is uncertain.\r\rENTER SYSTEM AT YOUR OWN RISK!";

namespace {

// Level escapes: byte 3, then the palette entry of the text that follows.
const char NormalText[] = "\x03\x18";
const char Heading[] = "\x03\x1F";
const char SubHeading[] = "\x03\x1B";
const char Cent[] = "\xA2";

// Size of the offered array in appendBargains; qualifying items past this count are dropped.
constexpr int MaxBargains = 45;
constexpr int ListedCategories = 6; // "Unknown equipment" is never listed

void appendName(PageText& out, SystemId id) {
    char name[20];
    starNameById(id, name);
    appendText(out, name);
}

// The price is in tenths, printed with one decimal after the Cent sign: 125 tenths gives 12.5.
void appendPrice(PageText& out, const char* before, int32_t tenths, const char* after) {
    appendText(out, before);
    appendText(out, Cent);
    appendDecimal(out, tenths, 10, 1);
    appendText(out, after);
}

// The star's own record: the shared list as the pages bring it up to date, or, where that list
// does not hold the star (the map's count stops at 62, and one special sector lists nothing),
// the sector's generated list. False when the star does not exist.
bool pageStarRecord(SystemId id, StarRecord* out) {
    // The shared list is tried first; loadCurrentSectorList returns how many stars it holds, so an
    // index below that count reads the up-to-date record.
    uint32_t x = systemSectorX(id), y = systemSectorY(id);
    int32_t index = static_cast<int32_t>(systemStarIndex(id));
    if (index < loadCurrentSectorList(x, y)) {
        *out = CurrentSectorList[index];
        return true;
    }
    // Otherwise the sector is generated afresh into a local list; an index at or past its count
    // means the star does not exist.
    StarRecord list[64];
    if (index >= generateSectorStars(list, x, y)) return false;
    *out = list[index];
    return true;
}

// The star's position in 1/128 sector, as the trade centre holds it.
TradeCentre positionOf(SystemId id, const StarRecord& rec) {
    // Each sector spans 128 position units, so the sector coordinate shifted left by 7 plus the
    // in-sector offset gives the absolute position; z is taken as is.
    return TradeCentre{static_cast<int32_t>(id),
                       static_cast<int32_t>(systemSectorX(id) << 7) + rec.x,
                       static_cast<int32_t>(systemSectorY(id) << 7) + rec.y, rec.z};
}

void appendDemography(PageText& out, SystemId id, const StarRecord& rec, const EconomyRow& row,
                      const TradeCentre& centre) {
    appendName(out, id);
    appendText(out, "\r");
    appendText(out, NormalText);
    // A summary id of 0 means none; a nonzero id whose text is missing still leaves its blank
    // lines.
    if (row.summaryText != 0) {
        const char* summary = summaryText(row.summaryText);
        appendText(out, "\r");
        appendText(out, summary ? summary : "");
        appendText(out, "\r\r");
    }
    appendFormat(out, "Stellar type: %s%s\r", MultiplicityPrefixes[rec.multiplicity & 7],
                 StarTypeNames[rec.type & 15]);
    // Sector codes are shown relative to the home sector, so the home sector reads (0,0).
    appendFormat(out, "System Sector Code: (%d,%d)\rSystem Number: %d\r",
                 static_cast<int32_t>(systemSectorX(id)) - HomeSectorX,
                 static_cast<int32_t>(systemSectorY(id)) - HomeSectorY, rec.index);
    if (centre.id != NoTradeCentre) {
        TradeCentre here = positionOf(id, rec);
        int32_t d = tradeDistance(here.x, here.y, here.z, centre.x, centre.y, centre.z);
        // A distance of 0, as when this star is the centre itself, prints no line; 802 would print
        // as 8.02 light years.
        if (d != 0) {
            appendText(out, "Distance from ");
            appendName(out, static_cast<SystemId>(centre.id));
            appendFormat(out, ": %d.%02d light years\r", d / 100, d % 100);
        }
    }
    appendFormat(out, "Government Type: %s\r", governmentName(row.government));
    appendFormat(out, "Economy Type: %s\r", economyName(row.government));
    appendFormat(out, "Allegiance: %s\r", allegianceName(row.government));
    appendFormat(out, "Population: %s\r", populationName(row.population));
    appendFormat(out, "Tech Level: %d\r", techLevel(row));
    if (const char* detail = detailText(row.detailText)) {
        appendText(out, "\r");
        appendText(out, detail);
        appendText(out, "\r");
    }
}

// Lists the starports and cities; false when there is none.
bool appendStarports(PageText& out, const Body* bodies, int32_t count) {
    appendText(out, "\rMajor starports: ");
    bool any = false;
    for (int32_t i = 0; i < count; i++) {
        // Only classes from BodyTradingPost to BodyCity inclusive count as starports; their names
        // are joined with commas.
        if (bodies[i].bodyClass < BodyTradingPost || bodies[i].bodyClass > BodyCity) continue;
        if (any) appendText(out, ", ");
        appendText(out, bodies[i].name);
        any = true;
    }
    // The false return makes tradeScreenText stop here, so a system without a starport shows no
    // missions, trade or bargains.
    appendText(out, any ? "\r" : "None\r");
    return any;
}

void appendMissions(PageText& out, const EconomyRow& row) {
    if (row.missions == 0) return;
    appendText(out, "\r");
    appendText(out, Heading);
    appendText(out, "Militairy mission status:");
    appendText(out, NormalText);
    appendText(out, "\r");
    // The low four bits hold the Federation odds and the next four the Imperial odds.
    appendFormat(out, "Federation Army mission probability: %d out of 10\r", row.missions & 15);
    appendFormat(out, "Imperial Navy mission probability: %d out of 10\r",
                 (row.missions >> 4) & 15);
}

// Appends the trade status; false when the system trades in nothing.
bool appendTradeStatus(PageText& out, const EconomyRow& row, const TradeSets& sets) {
    const uint32_t sections[5] = {sets.majorImports, sets.minorImports, sets.majorExports,
                                  sets.minorExports, sets.illegal};
    const char* const headings[5] = {
        "Major imports:", "Minor imports:", "Major exports:", "Minor exports:", "Illegal goods:"};
    // When all five masks are empty nothing is appended and the caller skips the trading tips.
    if (!(sections[0] | sections[1] | sections[2] | sections[3] | sections[4])) return false;
    appendText(out, "\r");
    appendText(out, Heading);
    appendText(out, "Trade status:");
    for (int s = 0; s < 5; s++) {
        if (s == 0) appendText(out, "\r");
        appendText(out, SubHeading);
        appendText(out, headings[s]);
        appendText(out, NormalText);
        if (!sections[s]) {
            appendText(out, " None\r");
            continue;
        }
        appendText(out, "\r");
        for (int c = 0; c < CommodityCount; c++) {
            if (!(sections[s] & (1u << c))) continue;
            appendText(out, "\t");
            appendText(out, Commodities[c].name);
            appendPrice(out, "\t", commodityPrice(c, row), "");
            // A stock of 0 shows as a dash rather than 0t.
            int32_t stock = commodityStock(c, row);
            if (stock != 0)
                appendFormat(out, "\t%dt", stock);
            else
                appendText(out, "\t-");
            appendText(out, "\r");
        }
    }
    return true;
}

// One route of trading tips: goods carried from `from` to `to`, each with its profit per tonne
// and the mark for a major trade at the ends named by `marked`.
void appendRoute(PageText& out, uint32_t goods, SystemId from, SystemId to,
                 const EconomyRow& fromRow, const EconomyRow& toRow, uint32_t marked,
                 const char* before, const char* mark) {
    appendText(out, "\rFrom ");
    appendName(out, from);
    appendText(out, " to ");
    appendName(out, to);
    appendText(out, "\r");
    for (int c = 0; c < CommodityCount; c++) {
        if (!(goods & (1u << c))) continue;
        appendText(out, "\t");
        appendText(out, Commodities[c].name);
        // Profit per tonne in tenths, destination price minus source price; it can be negative and
        // then keeps its minus sign.
        int32_t profit = commodityPrice(c, toRow) - commodityPrice(c, fromRow);
        appendPrice(out, before, profit, "/t");
        if (marked & (1u << c)) appendText(out, mark);
        appendText(out, "\r");
    }
}

void appendTradingTips(PageText& out, SystemId id, const EconomyRow& row, const TradeSets& here,
                       SystemId centreId, const EconomyRow& centreRow) {
    TradeSets there = commodityTradeSets(centreRow);
    uint32_t importsHere = here.majorImports | here.minorImports;
    uint32_t exportsHere = here.majorExports | here.minorExports;
    uint32_t importsThere = there.majorImports | there.minorImports;
    uint32_t exportsThere = there.majorExports | there.minorExports;
    // toHere holds goods the centre exports and this system imports, carried from the centre;
    // fromHere the reverse.
    uint32_t toHere = importsHere & exportsThere, fromHere = exportsHere & importsThere;
    if (toHere | fromHere) {
        appendText(out, "\r");
        appendText(out, SubHeading);
        appendText(out, "Trading tips:");
        appendText(out, NormalText);
    }
    // A TIP mark needs the major class at both ends: a major import here and a major export at the
    // centre, or the reverse.
    if (toHere)
        appendRoute(out, toHere, centreId, id, centreRow, row,
                    here.majorImports & there.majorExports, "\t+", " (TIP!)");
    if (fromHere)
        appendRoute(out, fromHere, id, centreId, row, centreRow,
                    here.majorExports & there.majorImports, "\t+", " (TIP!)");
    // Goods illegal here that the centre imports, and goods this system exports that are illegal
    // at the centre; the section is skipped when both are empty.
    uint32_t smuggleHere = importsThere & here.illegal;
    uint32_t smuggleThere = exportsHere & there.illegal;
    if (!(smuggleHere | smuggleThere)) return;
    appendText(out, "\rFor the judicially challenged:");
    if (smuggleHere)
        appendRoute(out, smuggleHere, centreId, id, centreRow, row, there.majorImports, " +",
                    " (HOT!)");
    if (smuggleThere)
        appendRoute(out, smuggleThere, id, centreId, row, centreRow, here.majorExports, " +",
                    " (HOT!)");
}

void appendBargains(PageText& out, const EconomyRow& row) {
    const EquipmentItem* offered[MaxBargains];
    int count = 0;
    // Items are taken in table order while their threshold is at most the system's development;
    // once MaxBargains are kept the rest are skipped.
    for (const EquipmentItem& item : Equipment)
        if (item.threshold <= row.development && count < MaxBargains) offered[count++] = &item;
    if (count == 0) return;
    appendText(out, "\r");
    appendText(out, Heading);
    appendText(out, "Shipyard bargains:");
    appendText(out, NormalText);
    appendText(out, "\tWeight\tPrice");
    // Each category gets its header just before its first offered item; a category with none is
    // left out entirely.
    for (int category = 0; category < ListedCategories; category++) {
        bool headed = false;
        for (int i = 0; i < count; i++) {
            if (offered[i]->category != category) continue;
            if (!headed) appendFormat(out, "\r%s:", EquipmentCategories[category]);
            headed = true;
            // The multiply by 9 is done unsigned, so it wraps instead of overflowing a signed int.
            appendFormat(out, "\r\t%s\t%dt\t%s%d", offered[i]->name, offered[i]->weight, Cent,
                         static_cast<int32_t>(static_cast<uint32_t>(offered[i]->price) * 9u));
        }
    }
}

} // namespace

void formatDecimal(char* out, size_t room, int32_t v, int32_t unit, int digits) {
    // Division truncates toward zero, so for -5 with unit 10 whole is 0 and the sign would be
    // lost, hence the separate minus; -15 gives whole -1 and fraction 5, shown as -1.5.
    int32_t whole = v / unit, fraction = v % unit;
    if (fraction < 0) fraction = -fraction;
    // %0*d pads the fraction with zeros to `digits` places: 7 with unit 100 and 2 digits prints
    // 0.07.
    std::snprintf(out, room, "%s%d.%0*d", v < 0 && whole == 0 ? "-" : "", whole, digits, fraction);
}

void appendDecimal(PageText& out, int32_t v, int32_t unit, int digits) {
    char text[32];
    formatDecimal(text, sizeof text, v, unit, digits);
    appendText(out, text);
}

int32_t tradeDistance(int32_t x0, int32_t y0, int32_t z0, int32_t x1, int32_t y1, int32_t z1) {
    int64_t dx = (x0 > x1 ? int64_t(x0) - x1 : int64_t(x1) - x0) * 2;
    int64_t dy = (y0 > y1 ? int64_t(y0) - y1 : int64_t(y1) - y0) * 2;
    int64_t dz = (z0 > z1 ? int64_t(z0) - z1 : int64_t(z1) - z0) * 2;
    // Worked through: one sector apart in x is 128 units, doubled to 256 with k 14; s is 65536, d
    // is 256, and 256 times 51380 shifted right by 14 gives 802, so a sector is 8.02 light years.
    int k = 14;
    // Halve until every axis fits 15 bits, so that the squares fit 32 bits.
    int64_t* const axes[3] = {&dx, &dy, &dz};
    // Each halving shifts all three axes together and lowers k, so the direction is kept and the
    // final shift undoes the scaling; three values under 32768 squared sum below 2^32.
    for (int64_t* axis : axes)
        while (*axis > 32767) {
            dx >>= 1;
            dy >>= 1;
            dz >>= 1;
            k--;
        }
    if (k < 0) return INT32_MAX; // not two positions in the galaxy
    uint32_t s = static_cast<uint32_t>(dx * dx + dy * dy + dz * dz);
    // The floating root is corrected both ways so d is the exact integer square root of s.
    uint32_t d = static_cast<uint32_t>(std::sqrt(static_cast<double>(s)));
    while (uint64_t(d) * d > s) d--;
    while (uint64_t(d + 1) * (d + 1) <= s) d++;
    // Taken in 64 bits: far stars would overflow 32.
    return static_cast<int32_t>((int64_t(d) * 51380) >> k);
}

void appendTradeSections(PageText& out, SystemId id, const EconomyRow& row, int32_t centreId,
                         const EconomyRow& centreRow) {
    TradeSets sets = commodityTradeSets(row);
    bool trades = appendTradeStatus(out, row, sets);
    // Tips need a listed trade status, a centre, and a centre other than this system.
    if (trades && centreId != NoTradeCentre && static_cast<SystemId>(centreId) != id)
        appendTradingTips(out, id, row, sets, static_cast<SystemId>(centreId), centreRow);
}

bool tradeCentreAt(SystemId id, TradeCentre* out) {
    StarRecord rec;
    // Uses the same record lookup as the page, so the centre's position matches the distances the
    // page prints.
    if (!pageStarRecord(id, &rec)) return false;
    *out = positionOf(id, rec);
    return true;
}

void tradeScreenText(SystemId id, const TradeCentre& centre, PageText& out) {
    // Clearing first means a star that does not exist leaves an empty page.
    clearPage(out);
    StarRecord rec;
    if (!pageStarRecord(id, &rec)) return; // no such star: nothing to say
    const EconomyRow& row = economyRow(id);
    appendDemography(out, id, rec, row, centre);

    static SystemBodies bodies;
    int32_t count = generateSystem(bodies, id);
    // A negative count means generation gave up: the page ends with the unexplored warning and no
    // starport or trade sections.
    if (count < 0) {
        appendText(out, "\r");
        appendText(out, Heading);
        appendText(out, UnexploredWarning);
        return;
    }
    if (!appendStarports(out, bodies, count)) return;
    appendMissions(out, row);
    // Without a centre the system's own row fills the parameter; appendTradeSections does not use
    // it then, since it checks the centre id.
    const EconomyRow& centreRow =
        centre.id != NoTradeCentre ? economyRow(static_cast<SystemId>(centre.id)) : row;
    appendTradeSections(out, id, row, centre.id, centreRow);
    appendBargains(out, row);
}
