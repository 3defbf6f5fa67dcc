// The commander status report: a confidential letter about the loaded commander, written in
// sentences from the commander block and the player's ship record.
#include "commander/report.h"

#include "commander/savegame.h"
#include "galaxy/sector.h"

#include <cstdio>
#include <cstring>

// Each row gives a name, a category and a code; equipmentRow finds a name by category and code,
// and the order of the rows is the order in which fitted equipment is listed.
const EquipmentRow EquipmentTable[66] = {
    {"XB13 Dummy Prox. Mine", 5, 192},
    {"XB74 Proximity Mine", 5, 193},
    {"KL760 Homing Missile", 5, 130},
    {"LV111 Smart Missile", 5, 131},
    {"NN500 Naval Missile", 5, 132},
    {"MV1 Assault Missile", 5, 133},
    {"MV2 Assault Missile", 5, 134},
    {"Qethri Missile", 5, 135},
    {"Ulmaro Missile", 5, 136},
    {"Nuclear Missile", 5, 137},
    {"Missile Viewer", 0, 25},
    {"Auto targetter", 0, 23},
    {"Chaff Dispenser", 0, 27},
    {"New Equipment 4", 0, 28},
    {"Auto Refueller", 0, 17},
    {"Atmospheric Shielding", 0, 14},
    {"Navigation computer", 0, 21},
    {"Combat Computer", 0, 22},
    {"Laser Cooling Booster", 0, 16},
    {"Cargo Bay Life Support", 0, 1},
    {"Scanner", 0, 2},
    {"1MW Pulse Laser", 2, 136},
    {"Radar Mapper", 0, 6},
    {"E.C.M. System", 0, 3},
    {"Automatic Pilot", 0, 5},
    {"Extra Passenger Cabin", 1, 0},
    {"Hyperspace Cloud Analyser", 0, 8},
    {"Shield Generator", 4, 0},
    {"5MW Pulse Laser", 2, 145},
    {"Fuel Scoop", 0, 4},
    {"Cargo Scoop Conversion", 0, 13},
    {"Interplanetary drive", 3, 1},
    {"MB4 Mining Machine", 6, 17},
    {"1MW Beam Laser", 2, 160},
    {"Class 1 Hyperdrive", 3, 2},
    {"Tractor Beam Cargo Scoop", 0, 26},
    {"Energy Booster Unit", 0, 12},
    {"30MW Mining Laser", 2, 154},
    {"4MW Beam Laser", 2, 169},
    {"Naval E.C.M. System", 0, 7},
    {"Hull Auto-Repair System", 0, 15},
    {"Energy Bomb", 0, 10},
    {"Escape Capsule", 0, 11},
    {"20MW Beam Laser", 2, 179},
    {"Class 2 Hyperdrive", 3, 3},
    {"100MW Beam Laser", 2, 188},
    {"Class 3 Hyperdrive", 3, 4},
    {"Class 1 Military Drive", 3, 10},
    {"Class 4 Hyperdrive", 3, 5},
    {"Class 2 Military Drive", 3, 11},
    {"Fighter Launch Device", 0, 9},
    {"Class 5 Hyperdrive", 3, 6},
    {"Small Plasma Accelerator", 2, 198},
    {"Class 3 Military Drive", 3, 12},
    {"Class 6 Hyperdrive", 3, 7},
    {"Large Plasma Accelerator", 2, 207},
    {"Class 7 Hyperdrive", 3, 8},
    {"Class 4 Military Drive", 3, 13},
    {"Class 8 Hyperdrive", 3, 9},
    {"\"Stowmaster\" fighter", 0, 19},
    {"Transmission jammer", 0, 20},
    {"Military Camera", 0, 18},
    {"Inter-Species Translator", 0, 24},
    {"Tracking Device", 0, 29},
    {"Vaccine Mining Machine", 6, 18},
    {"Qethri Laser", 2, 213},
};

// Indexed by cargo slot 0..32, in the same order as the 33 counts that writeCargo reads.
const char* const CommodityNames[33] = {
    "Water",          "Liquid Oxygen",   "Grain",          "Fruit and Veg.", "Animal Meat",
    "Synthetic Meat", "Liquor",          "Narcotics",      "Medicines",      "Fertilizer",
    "Animal Skins",   "Live Animals",    "Slaves",         "Luxury Goods",   "Heavy Plastics",
    "Metal Alloys",   "Precious Metals", "Gem Stones",     "Minerals",       "Hydrogen Fuel",
    "Military Fuel",  "Hand Weapons",    "Battle Weapons", "Nerve Gas",      "Industrial Parts",
    "Computers",      "Air Processors",  "Farm Machinery", "Robots",         "Radioactives",
    "Rubbish",        "Alien Artefacts", "Chaff",
};

namespace {

enum EquipmentCategory : uint8_t { FittedItem = 0, Gun = 2, Missile = 5 };

// Index 0 is unused: ranks count from 1.
const uint16_t RankThresholds[14] = {0,    1,    16,   81,    256,   625,   1296,
                                     2401, 4096, 6561, 10000, 14641, 20736, 65535};
// Indexed like RankThresholds, so the name at r belongs to the threshold at r.
const char* const FederalRanks[14] = {
    "",        "None",       "Private",       "Corporal", "Sergeant",  "Sergeant-Major", "Major",
    "Colonel", "Lieutenant", "Lt. Commander", "Captain",  "Commodore", "Rear Admiral",   "Admiral"};
const char* const ImperialRanks[14] = {"",       "Outsider", "Serf",  "Master",   "Sir",
                                       "Squire", "Lord",     "Baron", "Viscount", "Count",
                                       "Earl",   "Marquis",  "Duke",  "Prince"};

// A rating applies from lowestPoints upward until the next row's value; the rows are in ascending
// order.
struct CombatRating {
    uint32_t lowestPoints;
    const char* name;
};
const CombatRating CombatRatings[10] = {
    {0, "Harmless"},    {1024, "Mostly Harmless"}, {2048, "Poor"},       {4096, "Below Average"},
    {8192, "Average"},  {16384, "Above Average"},  {32768, "Competent"}, {256000, "Dangerous"},
    {768000, "Deadly"}, {1536000, "ZENTRA"},
};

// Indexed by mounting position 0..3, so the gun in the first mounting gets the front-turret
// sentence.
const char* const TurretSentences[4] = {
    " On its front turret it has a ",
    " Its rear turret has a ",
    " The top turret has a ",
    " The bottom turret is powered with a ",
};

// A text field of the file: it ends at its terminator or at the end of its field.
struct FieldText {
    // Holds at most 63 characters plus the terminator.
    char text[64];
};
// strnlen stops at the field's size, so a field with no terminator is copied whole; anything
// longer than 63 characters is cut, e.g. an 80-byte unterminated field yields 63.
FieldText fieldText(const uint8_t* field, size_t size) {
    FieldText out;
    size_t n = strnlen(reinterpret_cast<const char*>(field), size);
    if (n > sizeof out.text - 1) n = sizeof out.text - 1;
    std::memcpy(out.text, field, n);
    out.text[n] = 0;
    return out;
}

// The name runs from here to the end of the record, which is why each caller passes the record
// size minus this offset.
constexpr size_t ObjectNameOffset = 292;
constexpr size_t CommanderNameOffset = 21842;

// objectRecord gives an all-zero record for an index out of range, so a bad index yields an empty
// name instead of an out-of-bounds read.
FieldText objectName(int32_t index) {
    return fieldText(objectRecord(index) + ObjectNameOffset, ObjectRecordSize - ObjectNameOffset);
}

// An empty name counts as not starting with a vowel, so it gets "a" and not "an".
bool startsWithVowel(const char* name) {
    return name[0] && std::strchr("AEIOUaeiou", name[0]);
}

// The first row of the category with the code, or null.
const EquipmentRow* equipmentRow(uint8_t category, uint8_t code) {
    // A linear scan of 66 rows; callers skip codes that return null, so unknown codes drop out of
    // the text without a message.
    for (const EquipmentRow& row : EquipmentTable)
        if (row.category == category && row.code == code) return &row;
    return nullptr;
}

// Returns the first rank whose threshold is at least the points: 16 gives the rank at index 2, 100
// passes 81 and stops at 256 (index 4), and anything above 65535 falls back to the top rank.
const char* rankName(const char* const ranks[14], uint32_t points) {
    for (int r = 1; r <= 13; r++)
        if (RankThresholds[r] >= points) return ranks[r];
    return ranks[13];
}

// Scans from the highest rating down to the first one reached: 5000 points stops at 4096 ("Below
// Average"); under 1024, no row from 1 to 9 matches, so the result is "Harmless".
const char* combatRating(uint32_t points) {
    for (int r = 9; r >= 1; r--)
        if (CombatRatings[r].lowestPoints <= points) return CombatRatings[r].name;
    return CombatRatings[0].name;
}

// The sector is printed relative to the home sector, with a signed cast, so a sector three to the
// west shows as -3.
void writeLocation(PageText& out, const char* name) {
    SystemId current = readU32(CommanderBlock + 266);
    char system[20];
    starNameById(current, system);
    appendText(out, "\rSubject: Investigation on Cdr ");
    appendText(out, name);
    appendText(out, "\rClassification: Confidential\r\r\rCommander ");
    appendText(out, name);
    appendText(out, " has been located in the system ");
    appendText(out, system);
    appendFormat(out, " (%d,%d)", static_cast<int32_t>(systemSectorX(current)) - HomeSectorX,
                 static_cast<int32_t>(systemSectorY(current)) - HomeSectorY);
}

// A ship type is looked up only when the word at offset 126 is zero and the model is in 1..465;
// otherwise, or when the type has no name, the ship is called unidentified.
void writeShipType(PageText& out, const uint8_t* ship) {
    int32_t model = static_cast<int32_t>(readU32(ship + 130));
    const ShipType* type =
        readU32(ship + 126) == 0 && model >= 1 && model <= 465 ? shipTypeOf(model) : nullptr;
    if (!type || !type->name[0]) {
        appendText(out, ", in an unidentified ship");
        return;
    }
    appendText(out, startsWithVowel(type->name) ? ", piloting an " : ", piloting a ");
    appendText(out, type->name);
    appendText(out, " with identification code ");
    // The identification code is the name field of the ship's own record, read in the same way as
    // any object name.
    appendText(out, fieldText(ship + ObjectNameOffset, ObjectRecordSize - ObjectNameOffset).text);
}

// Three cases: byte 87 zero means in flight near the parent; byte 254 zero means landed on the
// parent; otherwise landed at the docking object, with the parent added when the two differ.
void writeWhereabouts(PageText& out, const uint8_t* ship) {
    uint8_t parent = ship[86], dockedAt = ship[254];
    appendText(out, ", and has last been seen ");
    if (ship[87] == 0) {
        appendText(out, "flying near ");
        appendText(out, objectName(parent).text);
    } else if (dockedAt == 0) {
        appendText(out, "landed on ");
        appendText(out, objectName(parent).text);
    } else {
        appendText(out, "landed on ");
        appendText(out, objectName(dockedAt).text);
        if (dockedAt != parent) {
            appendText(out, ", ");
            appendText(out, objectName(parent).text);
        }
    }
}

// 0 means no drive and 15 or more an unknown one; only 1..14 index DriveTable.
void writeDrive(PageText& out, uint8_t drive) {
    appendText(out, ".\r\rThe ship has ");
    if (drive == 0) {
        appendText(out, "no drive fitted.");
    } else if (drive >= 15) {
        appendText(out, " a hyperdrive of unknown design.");
    } else {
        appendText(out, startsWithVowel(DriveTable[drive].name) ? "an " : "a ");
        appendText(out, DriveTable[drive].name);
        appendText(out, " drive.");
    }
}

// Swapping the two 16-bit halves turns each code into its bit; e.g. 0x00040000 becomes 0x4, which
// is code 2, "Scanner".
void writeEquipment(PageText& out, uint32_t equipment) {
    if (equipment == 0) return;
    uint32_t bits = (equipment << 16) | (equipment >> 16);
    appendText(out, "\rEquipment: ");
    for (const EquipmentRow& row : EquipmentTable) {
        if (row.category != FittedItem || row.code >= 32) continue;
        uint32_t bit = 1u << row.code;
        if (!(bits & bit)) continue;
        appendText(out, row.name);
        // Clearing the printed bit means a second row with the same code is not listed again, and
        // a comma follows only while bits are left.
        bits &= ~bit;
        if (bits != 0) appendText(out, ", ");
    }
    appendText(out, ".");
}

// The mounting count is read from byte 209 and the guns from bytes 210 onward.
void writeGuns(PageText& out, const uint8_t* ship) {
    uint8_t mountings = ship[209];
    if (mountings == 0) return;
    // A record holds four mountings, whatever the count says.
    int readable = mountings < 4 ? mountings : 4;
    // A mounting counts as armed when its byte is nonzero, even if its code has no row in the
    // table.
    int armed = 0;
    for (int k = 0; k < readable; k++)
        if (ship[210 + k] != 0) armed++;
    if (armed == 0) {
        appendText(out, "\rThough this ship has gun turrets, it is unarmed.");
        return;
    }
    // "Full capacity" needs every counted mounting armed: with a count of 6 and four guns, armed
    // is 4, so the ship gets the list instead.
    appendText(out, armed == mountings ? "\rThe ship is armed to its full capacity. "
                                       : "\rThe ship is armed with the following: ");
    for (int k = 0; k < readable; k++) {
        const EquipmentRow* gun = equipmentRow(Gun, ship[210 + k]);
        if (!gun) continue;
        appendText(out, TurretSentences[k]);
        appendText(out, gun->name);
        appendText(out, ".");
    }
}

// Ten missile slots, bytes 214..223; a slot counts when it is nonzero.
void writeMissiles(PageText& out, const uint8_t* ship) {
    int left = 0;
    for (int k = 0; k < 10; k++)
        if (ship[214 + k] != 0) left++;
    if (left == 0) return;
    appendText(out, left == 1 ? " It has a single missile: " : " It has the following missiles: ");
    for (int k = 0; k < 10; k++) {
        const EquipmentRow* missile = equipmentRow(Missile, ship[214 + k]);
        if (!missile) continue;
        appendText(out, missile->name);
        // left counts down the missiles still to be printed, so the last one gets no separator.
        if (--left != 0) appendText(out, "; ");
    }
}

// A zero word means no rank with that power, and rankName is only called for a nonzero word; when
// both ranks are present, the two clauses are joined by ", but also ".
void writeStanding(PageText& out, const char* name) {
    uint16_t federal = readU16(CommanderBlock + 416);
    uint16_t imperial = readU16(CommanderBlock + 420);
    appendText(out, "\r\rCdr ");
    appendText(out, name);
    appendText(out, " is ");
    if (federal == 0 && imperial == 0) appendText(out, "unaligned with any major military power");
    if (federal != 0) {
        appendText(out, rankName(FederalRanks, federal));
        appendText(out, " in the Federation Army");
        if (imperial != 0) appendText(out, ", but also ");
    }
    if (imperial != 0) {
        appendText(out, "suspected to be ");
        appendText(out, rankName(ImperialRanks, imperial));
        appendText(out, " in the Imperial Navy");
    }
    appendText(out, ". His Zentra rating is ");
    appendText(out, combatRating(readU32(CommanderBlock + 412)));
}

void writeCargo(PageText& out) {
    const uint8_t* cargo = CommanderBlock + 308;
    bool any = false;
    // The || stops reading once a nonzero count has been found.
    for (int k = 0; k < 33; k++) any = any || readU16(cargo + 2 * k) != 0;
    appendText(out, "\rLong-range scanning of his ship ");
    if (!any) {
        appendText(out, "did not reveal any cargo.\r");
        return;
    }
    appendText(out, "identified the following cargo:\r");
    for (int k = 0; k < 33; k++) {
        int16_t tonnes = static_cast<int16_t>(readU16(cargo + 2 * k));
        // Commodities with no tonnes are left out of the list.
        if (tonnes == 0) continue;
        appendFormat(out, "*  %s (%ut)\r", CommodityNames[k],
                     static_cast<uint32_t>(static_cast<int32_t>(tonnes)));
    }
}

} // namespace

// 1461 days make a four-year block; the remainder is reduced in 365-day steps and then by month
// lengths, e.g. 3322 gives year 8, then day 400 becomes year 9, day 35.
void formatGameDate(uint32_t dayCount, char* out, size_t size) {
    uint32_t year = dayCount / 1461 * 4;
    uint32_t day = dayCount % 1461;
    while (day > 365) {
        year++;
        day -= 365;
    }
    int month = 0;
    while (month < 11 && day > MonthDays[month]) day -= MonthDays[month++];
    std::snprintf(out, size, "%u-%s-%u", day, MonthNames[month], year);
}

// The page is cleared first, so a missing block leaves only "No ship loaded"; each writer begins
// with its own separator and relies on the sentence before it, so the order of the calls fixes the
// wording.
void buildCommanderReport(PageText& out) {
    clearPage(out);
    if (!CommanderBlock) {
        appendText(out, "No ship loaded");
        return;
    }
    FieldText name =
        fieldText(CommanderBlock + CommanderNameOffset, CommanderBlockSize - CommanderNameOffset);
    // The ship index comes from the file, so it goes through objectRecord, which gives an empty
    // record for an index out of range.
    const uint8_t* ship = objectRecord(static_cast<int32_t>(readU32(CommanderBlock + 192)));

    char date[40];
    formatGameDate(readU32(CommanderBlock + 4), date, sizeof date);
    appendText(out, "To: Federal HQ, Epping Newtown, Trojan, Vor Ezu\rDate: ");
    appendText(out, date);
    writeLocation(out, name.text);
    writeShipType(out, ship);
    writeWhereabouts(out, ship);
    writeDrive(out, ship[208]);
    writeEquipment(out, readU32(ship + 200));
    writeGuns(out, ship);
    writeMissiles(out, ship);
    writeStanding(out, name.text);
    // The balance is stored in tenths: 12345 prints as 1234.5.
    appendFormat(out, ".\rHis bank account holds \xA2%u.%u.\r", readU32(CommanderBlock + 276) / 10,
                 readU32(CommanderBlock + 276) % 10);
    writeCargo(out);
    appendText(out, "\rIf you require additional information on Cdr ");
    appendText(out, name.text);
    appendText(out, " please contact us.\r\r\rLocal Federal HQ\rDuty Officer");
}
