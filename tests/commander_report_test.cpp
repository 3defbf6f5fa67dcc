// The commander status report: the whole letter for one commander, then each sentence's cases.
#include "base/viewstate.h"
#include "commander/report.h"
#include "commander/savegame.h"
#include "galaxy/sector.h"
#include "platform/i_memory.h"
#include "support/savefile_writer.h"
#include "support/savefolder_test.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

// Each day number must format as day-month-year with February fixed at 28 days. Year 0 starts at
// "0-Jan", and so does every fourth year after it, so four years span 1461 days. Worked case: 3330
// = 2 × 1461 + 408. Offset 408 falls in year 9 at day 43 of that year (408 − 366 − 365 = −323 is
// wrong; 408 − 365 = 43 counted from the 366 days of year 8), which is 12 February.
TEST(GameDate, CountsDaysWithoutLeapDays) {
    struct Case {
        uint32_t days;
        const char* text;
    } cases[] = {
        {0, "0-Jan-0"},
        {31, "31-Jan-0"},
        {32, "1-Feb-0"},
        {59, "28-Feb-0"},
        {60, "1-Mar-0"},
        {365, "31-Dec-0"},
        {366, "1-Jan-1"},
        {1460, "31-Dec-3"},
        {1461, "0-Jan-4"},
        {3330, "12-Feb-9"},
        {4294967295u, "4-Aug-11758979"},
    };
    // The last case is the largest uint32_t. It checks that the year (11758979) and the whole
    // string still fit in the 40-byte buffer.
    for (const Case& c : cases) {
        char text[40];
        formatGameDate(c.days, text, sizeof text);
        EXPECT_STREQ(text, c.text) << c.days;
    }
}

// Object-table slots used by the fixture: the commander's own ship, the body it sits on, and the
// port it is docked at.
constexpr int Player = 5;
constexpr int Parent = 2;
constexpr int Port = 3;

// Finds the first ship type with a non-empty name and a model in 1..465, the range the report
// accepts (466 reads as unidentified below). It returns nullptr when no type qualifies.
const ShipType* namedShip() {
    for (const ShipType& t : ShipTypes)
        if (t.name[0] && t.model >= 1 && t.model <= 465) return &t;
    return nullptr;
}

// Star index 0 of the sector two left of and three above the home sector. The report prints this
// as "(-2,3)", relative to home.
SystemId currentSystem() {
    return makeSystemId(HomeSectorX - 2, HomeSectorY + 3, 0);
}

// One commander with a bit of everything.
SaveFilePlan commander() {
    // Offsets into the commander block: 4 is the day count, 266 the current system and 192 the
    // player's object slot. 276 is the bank balance in tenths, so 1234567 prints as 123456.7.
    SaveFilePlan s = newSaveFile();
    putU32(s.commander, 4, 3330);
    putU32(s.commander, 266, currentSystem());
    putU32(s.commander, 192, Player);
    putU32(s.commander, 276, 1234567);
    // Cargo is an array of 16-bit counts at 308, one per CommodityNames entry. Index 32, at 308 +
    // 64, is Chaff.
    putU16(s.commander, 308, 5);                                  // Water
    putU16(s.commander, 308 + 2 * 32, static_cast<uint16_t>(-1)); // Chaff
    // 412 holds the rating points (5000 gives "Below Average") and 416 the federal rank word (17
    // gives "Corporal").
    putU32(s.commander, 412, 5000);
    putU16(s.commander, 416, 17);
    putText(s.commander, 21842, "Jameson");

    // Offsets into the ship record: 130 is the model and 292 the 46-byte identification code. 86
    // is the parent slot, 87 the landed flag (0 means flying) and 254 the docked-at slot.
    size_t ship = recordOffset(Player);
    putU32(s.objects, ship + 130, namedShip()->model);
    putText(s.objects, ship + 292, "AB-123");
    s.objects[ship + 86] = Parent;
    s.objects[ship + 87] = 1;
    s.objects[ship + 254] = Port;
    // 208 is the drive code, and 3 reads as "Class 2". 209 is the turret count, 210 to 213 hold
    // the four gun mountings, and missiles follow from 214 onward.
    s.objects[ship + 208] = 3;
    putU32(s.objects, ship + 200, 0x00140000); // Scanner and Fuel Scoop, halves swapped
    s.objects[ship + 209] = 2;
    s.objects[ship + 210] = 136;
    s.objects[ship + 214] = 130;
    s.objects[ship + 216] = 137;
    // Names live at offset 292 of each record. Record 0 is named so that a parent slot of 0 shows
    // up visibly as "Record Zero".
    putText(s.objects, recordOffset(Parent) + 292, "Ardent");
    putText(s.objects, recordOffset(Port) + 292, "Port Sol");
    putText(s.objects, recordOffset(0) + 292, "Record Zero");
    return s;
}

class ReportTest : public SaveFolderTest {
  protected:
    // Uses EXPECT rather than ASSERT so a failed load still yields a report to compare. The string
    // is built from the page's explicit length, not from a terminator.
    std::string reportOf(const SaveFilePlan& plan) {
        EXPECT_TRUE(load(plan));
        buildCommanderReport(View.page);
        return std::string(View.page.text, View.page.length);
    }
};

// The whole letter for the fixture commander. The star name is looked up from the galaxy, and the
// article is chosen by the ship name's first letter, so the test follows whichever ship type
// namedShip picks.
TEST_F(ReportTest, WholeLetter) {
    const ShipType* ship = namedShip();
    ASSERT_NE(ship, nullptr);
    char system[20];
    starNameById(currentSystem(), system);
    bool vowel = std::strchr("AEIOUaeiou", ship->name[0]) != nullptr;
    // "\r" breaks lines. The "\xA2" escape is closed by ending the literal, because "\xA2123456"
    // would otherwise be read as one long hex escape.
    std::string expected =
        std::string("To: Federal HQ, Epping Newtown, Trojan, Vor Ezu\rDate: 12-Feb-9") +
        "\rSubject: Investigation on Cdr Jameson\rClassification: Confidential\r\r\r"
        "Commander Jameson has been located in the system " +
        system + " (-2,3)" + ", piloting a" + (vowel ? "n " : " ") + ship->name +
        " with identification code AB-123" + ", and has last been seen landed on Port Sol, Ardent" +
        ".\r\rThe ship has a Class 2 drive." + "\rEquipment: Scanner, Fuel Scoop." +
        "\rThe ship is armed with the following:  On its front turret it has a 1MW Pulse Laser." +
        " It has the following missiles: KL760 Homing Missile; Nuclear Missile" +
        "\r\rCdr Jameson is Corporal in the Federation Army" +
        ". His Zentra rating is Below Average" +
        ".\rHis bank account holds \xA2"
        "123456.7.\r" +
        "\rLong-range scanning of his ship identified the following cargo:\r"
        "*  Water (5t)\r*  Chaff (4294967295t)\r" +
        "\rIf you require additional information on Cdr Jameson please contact us."
        "\r\r\rLocal Federal HQ\rDuty Officer";
    EXPECT_EQ(reportOf(commander()), expected);
}

// With no commander block the report must replace, not extend, the page; the "old text" written
// first is there to catch appending. The real block pointer is put back afterwards for the
// fixture.
TEST_F(ReportTest, NoShipBeforeAnyLoad) {
    uint8_t* kept = CommanderBlock;
    CommanderBlock = nullptr;
    View.page.length = 0;
    appendText(View.page, "old text");
    buildCommanderReport(View.page);
    EXPECT_STREQ(View.page.text, "No ship loaded");
    CommanderBlock = kept;
}

// A change to the commander and a piece of text the report must then hold.
struct Variation {
    const char* what;
    // Edits the fresh fixture; the second argument is the player's record offset in the object
    // table.
    void (*change)(SaveFilePlan& s, size_t ship);
    const char* text;
};

// Each entry is applied to a fresh fixture commander, and its text only has to appear somewhere in
// the report, so one case checks one sentence.
const Variation Variations[] = {
    // Ship type.
    {"not a ship", [](SaveFilePlan& s, size_t ship) { putU32(s.objects, ship + 126, 1); },
     " (-2,3), in an unidentified ship, and has"},
    {"no model", [](SaveFilePlan& s, size_t ship) { putU32(s.objects, ship + 130, 0); },
     ", in an unidentified ship,"},
    {"model past the table",
     [](SaveFilePlan& s, size_t ship) { putU32(s.objects, ship + 130, 466); },
     ", in an unidentified ship,"},
    {"unterminated identification code",
     [](SaveFilePlan& s, size_t ship) {
         // Fills the whole 46-byte code field with no terminator. The Q placed just past it must
         // not show up, so the code is read at most 46 bytes.
         std::memset(s.objects.data() + ship + 292, 'Z', 46);
         s.objects[ship + 338] = 'Q'; // the next record's first byte
     },
     "identification code ZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZ, and"},
    // Whereabouts.
    {"docked at the parent", [](SaveFilePlan& s, size_t ship) { s.objects[ship + 254] = Parent; },
     "seen landed on Ardent."},
    {"landed, docked nowhere", [](SaveFilePlan& s, size_t ship) { s.objects[ship + 254] = 0; },
     "seen landed on Ardent."},
    {"flying", [](SaveFilePlan& s, size_t ship) { s.objects[ship + 87] = 0; },
     "seen flying near Ardent."},
    {"flying without a parent",
     [](SaveFilePlan& s, size_t ship) { s.objects[ship + 87] = 0, s.objects[ship + 86] = 0; },
     "seen flying near Record Zero."},
    {"docked past the table", [](SaveFilePlan& s, size_t ship) { s.objects[ship + 254] = 200; },
     "seen landed on , Ardent."},
    // Drives.
    {"no drive", [](SaveFilePlan& s, size_t ship) { s.objects[ship + 208] = 0; },
     "The ship has no drive fitted."},
    {"interplanetary drive", [](SaveFilePlan& s, size_t ship) { s.objects[ship + 208] = 1; },
     "The ship has an Interplanetairy drive."},
    {"quillon drive", [](SaveFilePlan& s, size_t ship) { s.objects[ship + 208] = 14; },
     "The ship has a Quillon Class drive."},
    {"unknown drive", [](SaveFilePlan& s, size_t ship) { s.objects[ship + 208] = 15; },
     "The ship has  a hyperdrive of unknown design."},
    // Equipment.
    {"no equipment", [](SaveFilePlan& s, size_t ship) { putU32(s.objects, ship + 200, 0); },
     "drive.\rThe ship is armed"},
    {"equipment stored in the low half",
     [](SaveFilePlan& s, size_t ship) { putU32(s.objects, ship + 200, 0x00000004); },
     "\rEquipment: Military Camera.\r"},
    {"an unnamed bit",
     [](SaveFilePlan& s, size_t ship) { putU32(s.objects, ship + 200, 0x00010001); },
     "\rEquipment: Laser Cooling Booster, .\r"},
    {"stowmaster", [](SaveFilePlan& s, size_t ship) { putU32(s.objects, ship + 200, 0x00000008); },
     "\rEquipment: \"Stowmaster\" fighter.\r"},
    // Guns.
    {"front and rear of four",
     [](SaveFilePlan& s, size_t ship) { s.objects[ship + 209] = 4, s.objects[ship + 211] = 213; },
     "\rThe ship is armed with the following:  On its front turret it has a 1MW Pulse Laser. "
     "Its rear turret has a Qethri Laser. It has"},
    {"full capacity",
     [](SaveFilePlan& s, size_t ship) {
         // All four turrets armed turns "armed with the following" into "armed to its full
         // capacity".
         s.objects[ship + 209] = 4;
         s.objects[ship + 211] = 145, s.objects[ship + 212] = 160, s.objects[ship + 213] = 207;
     },
     "\rThe ship is armed to its full capacity.  On its front turret it has a 1MW Pulse Laser. "
     "Its rear turret has a 5MW Pulse Laser. The top turret has a 1MW Beam Laser. The bottom "
     "turret is powered with a Large Plasma Accelerator. It has"},
    {"unarmed turrets", [](SaveFilePlan& s, size_t ship) { s.objects[ship + 210] = 0; },
     "drive.\rEquipment: Scanner, Fuel Scoop.\rThough this ship has gun turrets, it is unarmed. It "
     "has the following"},
    {"no turrets", [](SaveFilePlan& s, size_t ship) { s.objects[ship + 209] = 0; },
     "Fuel Scoop. It has the following missiles"},
    {"a gun unknown to the table", [](SaveFilePlan& s, size_t ship) { s.objects[ship + 210] = 1; },
     "\rThe ship is armed with the following:  It has"},
    {"more mountings than the record holds",
     [](SaveFilePlan& s, size_t ship) {
         // A count of 9 still yields only four mountings. Byte 214, which doubles as the first
         // missile slot, must not be read as a fifth gun.
         s.objects[ship + 209] = 9;
         for (int k = 0; k < 4; k++) s.objects[ship + 210 + k] = 136;
         s.objects[ship + 214] = 179; // what a fifth mounting would read
     },
     "\rThe ship is armed with the following:  On its front turret it has a 1MW Pulse Laser. Its "
     "rear turret has a 1MW Pulse Laser. The top turret has a 1MW Pulse Laser. The bottom turret "
     "is powered with a 1MW Pulse Laser. It has"},
    // Missiles.
    {"a single missile",
     [](SaveFilePlan& s, size_t ship) { s.objects[ship + 214] = 0, s.objects[ship + 216] = 193; },
     " It has a single missile: XB74 Proximity Mine\r\rCdr"},
    {"no missiles",
     [](SaveFilePlan& s, size_t ship) { s.objects[ship + 214] = 0, s.objects[ship + 216] = 0; },
     "Pulse Laser.\r\rCdr"},
    {"a missile unknown to the table",
     [](SaveFilePlan& s, size_t ship) { s.objects[ship + 223] = 7; },
     "missiles: KL760 Homing Missile; Nuclear Missile; \r\rCdr"},
    // Ranks and ratings.
    {"federal 1", [](SaveFilePlan& s, size_t) { putU16(s.commander, 416, 1); },
     "Cdr Jameson is None in the Federation Army. His"},
    {"federal 2", [](SaveFilePlan& s, size_t) { putU16(s.commander, 416, 2); },
     "is Private in the Federation Army. His"},
    {"federal 16", [](SaveFilePlan& s, size_t) { putU16(s.commander, 416, 16); },
     "is Private in the Federation Army. His"},
    {"federal 20736", [](SaveFilePlan& s, size_t) { putU16(s.commander, 416, 20736); },
     "is Rear Admiral in the Federation Army. His"},
    {"federal 20737", [](SaveFilePlan& s, size_t) { putU16(s.commander, 416, 20737); },
     "is Admiral in the Federation Army. His"},
    {"federal and imperial", [](SaveFilePlan& s, size_t) { putU16(s.commander, 420, 65535); },
     "is Corporal in the Federation Army, but also suspected to be Prince in the Imperial Navy. "},
    {"imperial only",
     [](SaveFilePlan& s, size_t) { putU16(s.commander, 416, 0), putU16(s.commander, 420, 82); },
     "Cdr Jameson is suspected to be Sir in the Imperial Navy. His"},
    {"unaligned", [](SaveFilePlan& s, size_t) { putU16(s.commander, 416, 0); },
     "Cdr Jameson is unaligned with any major military power. His Zentra rating is"},
    {"harmless", [](SaveFilePlan& s, size_t) { putU32(s.commander, 412, 1023); },
     "rating is Harmless.\r"},
    {"mostly harmless", [](SaveFilePlan& s, size_t) { putU32(s.commander, 412, 1024); },
     "rating is Mostly Harmless.\r"},
    {"deadly", [](SaveFilePlan& s, size_t) { putU32(s.commander, 412, 1535999); },
     "rating is Deadly.\r"},
    {"zentra", [](SaveFilePlan& s, size_t) { putU32(s.commander, 412, 1536000); },
     "rating is ZENTRA.\r"},
    {"most points", [](SaveFilePlan& s, size_t) { putU32(s.commander, 412, 0xFFFFFFFF); },
     "rating is ZENTRA.\r"},
    // Money and cargo.
    {"empty account", [](SaveFilePlan& s, size_t) { putU32(s.commander, 276, 0); },
     "account holds \xA2"
     "0.0.\r"},
    {"largest account", [](SaveFilePlan& s, size_t) { putU32(s.commander, 276, 0xFFFFFFFF); },
     "account holds \xA2"
     "429496729.5.\r"},
    {"no cargo",
     [](SaveFilePlan& s, size_t) { putU16(s.commander, 308, 0), putU16(s.commander, 372, 0); },
     "\rLong-range scanning of his ship did not reveal any cargo.\r\rIf you"},
    {"every commodity name",
     [](SaveFilePlan& s, size_t) {
         // Counts 1 to 33 fill every one of the 33 cargo slots, so each commodity name is printed;
         // the text checks the first four in table order.
         for (int k = 0; k < 33; k++)
             putU16(s.commander, 308 + 2 * k, static_cast<uint16_t>(k + 1));
     },
     "*  Water (1t)\r*  Liquid Oxygen (2t)\r*  Grain (3t)\r*  Fruit and Veg. (4t)\r"},
    {"unterminated commander name",
     [](SaveFilePlan& s, size_t) { std::memset(s.commander.data() + 21842, 'N', 24); },
     "information on Cdr NNNNNNNNNNNNNNNNNNNNNNNN please contact"},
};

// A fresh plan per variation keeps the edits from piling up, and the message dumps the whole
// report to show what came out instead.
TEST_F(ReportTest, Sentences) {
    for (const Variation& v : Variations) {
        SaveFilePlan plan = commander();
        v.change(plan, recordOffset(Player));
        std::string report = reportOf(plan);
        EXPECT_NE(report.find(v.text), std::string::npos)
            << v.what << "\nwanted: " << v.text << "\nreport: " << report;
    }
}

// Every listed type in the model range must appear with its own article, and unnamed types fall
// back to the unidentified-ship wording.
TEST_F(ReportTest, EveryShipTypeWithItsArticle) {
    for (const ShipType& type : ShipTypes) {
        if (type.model < 1 || type.model > 465) continue;
        SaveFilePlan plan = commander();
        putU32(plan.objects, recordOffset(Player) + 130, type.model);
        // The article rule looks only at the first character, so "an" goes before any name
        // starting with an upper- or lower-case vowel.
        std::string expected = !type.name[0] ? ", in an unidentified ship,"
                               : std::strchr("AEIOUaeiou", type.name[0])
                                   ? std::string(", piloting an ") + type.name + " with"
                                   : std::string(", piloting a ") + type.name + " with";
        EXPECT_NE(reportOf(plan).find(expected), std::string::npos) << type.model;
    }
}

// Category 0 rows are fitted equipment, category 2 guns and category 5 missiles. Fitted codes are
// kept under 32, the width of the 32-bit equipment word written at ship + 200.
TEST(ReportTables, Rows) {
    int fitted = 0, guns = 0, missiles = 0;
    for (const EquipmentRow& row : EquipmentTable) {
        fitted += row.category == 0;
        guns += row.category == 2;
        missiles += row.category == 5;
        if (row.category == 0) {
            EXPECT_LT(row.code, 32) << row.name;
        }
    }
    EXPECT_EQ(fitted, 29);
    EXPECT_EQ(guns, 10);
    EXPECT_EQ(missiles, 10);
    // Indices 59 and 65 are the rows the Stowmaster and Qethri Laser variations rely on.
    EXPECT_STREQ(EquipmentTable[59].name, "\"Stowmaster\" fighter");
    EXPECT_STREQ(EquipmentTable[65].name, "Qethri Laser");
    // The first and last commodity names line up with cargo slots 308 and 308 + 64.
    EXPECT_STREQ(CommodityNames[0], "Water");
    EXPECT_STREQ(CommodityNames[32], "Chaff");
}

} // namespace
