// Save files: unscrambling and checksum, zero runs, the header and the data marker, damaged
// files, and the map and orbit-view state a load leaves behind.
#include "app/config.h"
#include "app/savegames.h"
#include "base/settings.h"
#include "base/viewstate.h"
#include "commander/savegame.h"
#include "galaxy/sector.h"
#include "gfx/primitives.h"
#include "model/orbitview.h"
#include "platform/i_memory.h"
#include "support/savefile_writer.h"
#include "support/savefolder_test.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>

namespace {

// Reads two hex digits at a time and stops when fewer than two remain, so an empty string gives no
// bytes and a lone trailing digit is dropped.
Bytes hexBytes(const char* hex) {
    Bytes out;
    for (const char* p = hex; p[0] && p[1]; p += 2) {
        unsigned v;
        std::sscanf(p, "%2x", &v);
        out.push_back(static_cast<uint8_t>(v));
    }
    return out;
}

// unscrambleBlock works in place on 16-bit words and returns a checksum. Even the empty block has
// a non-zero checksum, and the checksum changes with the input, as the "0000" and "179e" cases
// show.
TEST(Unscrambling, GivesTheWordsAndTheChecksum) {
    struct Case {
        const char* scrambled;
        const char* plain;
        uint32_t checksum;
    } cases[] = {
        {"", "", 0x5C3A9E17},
        {"0000", "179e", 0xB874785C},
        {"179e", "0000", 0xB8753C2E},
        {"9345268b", "84db1078", 0x70EAD68C},
        {"9345268b0102", "84db10788dd4", 0xE1D55632},
        // An odd last byte is left as it is and does not count.
        {"9345268b010203", "84db10788dd403", 0xE1D55632},
    };
    for (const Case& c : cases) {
        Bytes data = hexBytes(c.scrambled);
        EXPECT_EQ(unscrambleBlock(data.data(), data.size()), c.checksum) << c.scrambled;
        EXPECT_EQ(data, hexBytes(c.plain)) << c.scrambled;
    }
}

// 1001 bytes makes the length odd, so the untouched last byte is covered too. The first check
// shows that scrambling changed the data, so the round trip proves something.
TEST(Unscrambling, UndoesTheWritersScrambling) {
    Bytes plain;
    for (int i = 0; i < 1001; i++) plain.push_back(static_cast<uint8_t>(i * 37 + (i >> 3)));
    Bytes data = plain;
    uint32_t written = scrambleBlock(data.data(), data.size());
    EXPECT_NE(data, plain);
    EXPECT_EQ(unscrambleBlock(data.data(), data.size()), written);
    EXPECT_EQ(data, plain);
}

// A 0 byte is followed by a count of zeros to write; any other byte is copied. Worked case: 05 00
// 03 07 gives 05, three zeros, then 07, using 4 source bytes.
TEST(ZeroRuns, Unpack) {
    struct Case {
        const char* packed;
        size_t size;
        const char* unpacked;
        int64_t consumed;
    } cases[] = {
        {"05000307", 6, "050000000007", 4},
        {"0000", 1, "00", 2},           // the count after a 0 is read even when full
        {"00ff", 3, "000000", 2},       // a run past the block's end is cut there
        {"0102030405", 3, "010203", 3}, // stops when the block is full
        {"", 0, "", 0},
    };
    for (const Case& c : cases) {
        Bytes source = hexBytes(c.packed);
        // Four 0xEE guard bytes past the block catch any write beyond the requested size.
        Bytes dest(c.size + 4, 0xEE);
        EXPECT_EQ(unpackZeroRuns(dest.data(), source.data(), c.size, source.size()), c.consumed)
            << c.packed;
        Bytes expected = hexBytes(c.unpacked);
        expected.resize(c.size + 4, 0xEE); // nothing written past the block
        EXPECT_EQ(dest, expected) << c.packed;
    }
}

// A source that ends before the block is full returns -1. This holds even when it ends right after
// a 0 whose count byte is missing.
TEST(ZeroRuns, RunningOutOfSourceIsDamage) {
    const char* cases[] = {"0102", "050003", "00"};
    for (const char* packed : cases) {
        Bytes source = hexBytes(packed);
        Bytes dest(8, 0);
        EXPECT_EQ(unpackZeroRuns(dest.data(), source.data(), 8, source.size()), -1) << packed;
    }
}

// The return value must equal the whole packed size, so the unpacker consumes exactly what the
// writer produced.
TEST(ZeroRuns, WritersPackingRoundTrips) {
    Bytes data(1000, 0);
    data[3] = 7, data[600] = 1, data[999] = 9;
    Bytes packed = packZeroRuns(data);
    Bytes back(data.size());
    EXPECT_EQ(unpackZeroRuns(back.data(), packed.data(), back.size(), packed.size()),
              static_cast<int64_t>(packed.size()));
    EXPECT_EQ(back, data);
}

using SaveGameTest = SaveFolderTest;

// A stretch of the commander block that nothing reads: room to tell loads apart.
constexpr size_t Mark = 1000;

// 266 holds the current system and 178 the map focus; the name is set so the report has a
// commander to name.
SaveFilePlan commanderAt(SystemId current, SystemId focus) {
    SaveFilePlan plan = newSaveFile();
    putU32(plan.commander, 266, current);
    putU32(plan.commander, 178, focus);
    putText(plan.commander, 21842, "Jameson");
    return plan;
}

// The first listed ship type in range with a non-zero divisor, which the range test divides by.
const ShipType* shipWithDivisor() {
    for (const ShipType& t : ShipTypes)
        if (t.divisor != 0 && t.model >= 1 && t.model <= 465) return &t;
    return nullptr;
}

// Points commander word 192 at the slot and writes the model and drive into that slot's record.
void putPlayerShip(SaveFilePlan& plan, int slot, int32_t model, uint8_t drive) {
    putU32(plan.commander, 192, static_cast<uint32_t>(slot));
    plan.objects[slot] = 0x40;
    putU32(plan.objects, recordOffset(slot) + 130, static_cast<uint32_t>(model));
    plan.objects[recordOffset(slot) + 208] = drive;
}

// Distinct patterns every 7th and 5th byte make a shifted or swapped block show up in the
// whole-block comparisons.
TEST_F(SaveGameTest, LoadsTheBlocks) {
    SaveFilePlan plan = commanderAt(0, 0);
    for (size_t i = 0; i < plan.objects.size(); i += 7) plan.objects[i] = static_cast<uint8_t>(i);
    for (size_t i = 0; i < plan.commander.size(); i += 5)
        plan.commander[i] = static_cast<uint8_t>(i >> 2);
    ASSERT_TRUE(load(plan));
    EXPECT_TRUE(SaveGameCrcOk);
    EXPECT_EQ(Bytes(ObjectTable, ObjectTable + ObjectTableSize), plan.objects);
    EXPECT_EQ(Bytes(CommanderBlock, CommanderBlock + CommanderBlockSize), plan.commander);
    EXPECT_TRUE(memoryRecord().messageBoxes.empty());
}

// The header lists, the group counts and the junk must not shift where the data is found. The junk
// cases hold partial and overlapping starts of the marker, so the search must not skip a real
// marker that begins inside a failed match.
TEST_F(SaveGameTest, HeaderShapesAndJunkBeforeTheMarkerLoadTheSameData) {
    struct Case {
        const char* what;
        int firstList, secondList;
        uint32_t counts[2];
        const char* junk;
    } cases[] = {
        {"marker right after the header", 1, 1, {0, 0}, ""},
        {"longer lists", 5, 3, {0, 0}, ""},
        {"group entries", 1, 1, {2, 3}, ""},
        {"junk", 1, 1, {0, 0}, "0102030405060708"},
        {"a partial marker", 1, 1, {0, 0}, "9345268a934526"},
        {"a marker start right before the marker", 1, 1, {0, 0}, "93"},
        {"partial markers overlapping", 2, 2, {1, 0}, "939345934526939345"},
        // 60000 entries of 68 bytes: a file of 4 MB, far below the largest one read.
        {"a large file", 1, 1, {60000, 0}, ""},
    };
    for (const Case& c : cases) {
        SaveFilePlan plan = commanderAt(0, 0);
        // Each case writes its own label at Mark, so a stale block from an earlier case cannot
        // pass.
        putText(plan.commander, Mark, c.what);
        plan.objects[1000] = 42;
        plan.firstListLength = c.firstList;
        plan.secondListLength = c.secondList;
        plan.groupCounts[2][0] = c.counts[0];
        plan.groupCounts[4][1] = c.counts[1];
        plan.beforeMarker = hexBytes(c.junk);
        ASSERT_TRUE(load(plan)) << c.what;
        EXPECT_EQ(ObjectTable[1000], 42) << c.what;
        EXPECT_STREQ(reinterpret_cast<const char*>(CommanderBlock + Mark), c.what);
        EXPECT_TRUE(SaveGameCrcOk) << c.what;
    }
}

// An odd-sized block must still load with a matching checksum and without a warning.
TEST_F(SaveGameTest, OddBlockLoadsWithItsChecksum) {
    SaveFilePlan plan = commanderAt(0, 0);
    plan.oddByte = true;
    ASSERT_TRUE(load(plan));
    EXPECT_TRUE(SaveGameCrcOk);
    EXPECT_TRUE(memoryRecord().messageBoxes.empty());
}

// A checksum mismatch only warns. Exactly one message box appears, the data still loads, and
// SaveGameCrcOk reports the mismatch.
TEST_F(SaveGameTest, ChecksumMismatchWarnsAndLoadsAnyway) {
    SaveFilePlan plan = commanderAt(0, 0);
    plan.badChecksum = true;
    putText(plan.commander, Mark, "Warned");
    ASSERT_TRUE(load(plan));
    EXPECT_FALSE(SaveGameCrcOk);
    ASSERT_EQ(memoryRecord().messageBoxes.size(), 1u);
    EXPECT_EQ(memoryRecord().messageBoxes[0], "Warning: CRC error!");
    EXPECT_EQ(memoryRecord().captions[0], "Vantor Orbwick Error");
    EXPECT_STREQ(reinterpret_cast<const char*>(CommanderBlock + Mark), "Warned");
}

// The whole visible state a load may change.
struct LoadedState {
    Bytes objects, commander;
    int32_t sectorX, sectorY, offsetX, offsetY, tradeCentre, pos[3], range, focus;
    std::string title;
    bool operator==(const LoadedState& o) const {
        return objects == o.objects && commander == o.commander && sectorX == o.sectorX &&
               sectorY == o.sectorY && offsetX == o.offsetX && offsetY == o.offsetY &&
               tradeCentre == o.tradeCentre && std::memcmp(pos, o.pos, sizeof pos) == 0 &&
               range == o.range && focus == o.focus && title == o.title;
    }
};

// A null block pointer leaves its vector empty, so a missing block compares as empty.
LoadedState loadedState() {
    LoadedState s;
    if (ObjectTable) s.objects.assign(ObjectTable, ObjectTable + ObjectTableSize);
    if (CommanderBlock) s.commander.assign(CommanderBlock, CommanderBlock + CommanderBlockSize);
    s.sectorX = View.sectorX, s.sectorY = View.sectorY;
    s.offsetX = View.offsetX, s.offsetY = View.offsetY;
    s.tradeCentre = View.tradeCentre;
    std::memcpy(s.pos, View.tradeCentrePos, sizeof s.pos);
    s.range = View.hyperspaceRange;
    s.focus = orbitFocus;
    s.title = memoryRecord().title;
    return s;
}

// Damaged files, each next to a good load whose state must survive.
struct Damage {
    const char* what;
    void (*apply)(SaveFilePlan& plan);
};
// Each damage cuts the file or its packed data at a different stage of reading, from the header
// lists through to the last packed block.
const Damage Damages[] = {
    {"cut inside the first list", [](SaveFilePlan& s) { s.fileLength = 12; }},
    {"cut inside a group", [](SaveFilePlan& s) { s.fileLength = 16 + 56 + 6; }},
    {"cut inside part 4", [](SaveFilePlan& s) { s.fileLength = headerLength(s) - 1; }},
    {"no marker",
     [](SaveFilePlan& s) {
         // The junk ends in a marker prefix and the file stops there, so a complete marker is
         // never seen.
         s.beforeMarker = hexBytes("9345269345");
         s.fileLength = headerLength(s) + s.beforeMarker.size();
     }},
    {"marker cut short", [](SaveFilePlan& s) { s.fileLength = headerLength(s) + 3; }},
    {"data block without packed data", [](SaveFilePlan& s) { s.fileLength = headerLength(s) + 4; }},
    {"packed data ending in the objects", [](SaveFilePlan& s) { s.packedLength = 100; }},
    {"packed data ending in the raw blocks",
     [](SaveFilePlan& s) { s.packedLength = packZeroRuns(s.objects).size() + 100; }},
    {"packed data ending in the last block",
     [](SaveFilePlan& s) {
         // The fifth block, all zeros, packs as 00 50: its count byte is missing.
         s.packedLength =
             packZeroRuns(s.objects).size() + 256 + 64 + packZeroRuns(s.commander).size() + 1;
     }},
};

// The damaged plans use a different system, slot, drive and bytes from the good load. Any part of
// them applied before the failure would therefore show in the snapshot.
TEST_F(SaveGameTest, DamagedFilesChangeNothing) {
    const ShipType* type = shipWithDivisor();
    ASSERT_NE(type, nullptr);
    SaveFilePlan good = commanderAt(makeSystemId(HomeSectorX, HomeSectorY, 0), 0);
    putPlayerShip(good, 3, type->model, 4);
    good.objects[500] = 0x77;
    ASSERT_TRUE(load(good, "good.sav"));
    LoadedState before = loadedState();

    for (const Damage& d : Damages) {
        SaveFilePlan plan = commanderAt(makeSystemId(HomeSectorX + 1, HomeSectorY, 0), 0);
        putPlayerShip(plan, 9, type->model, 2);
        d.apply(plan);
        // The title is restored after the record is cleared, so the snapshot's title matches only
        // if the failed load never retitles the window.
        memoryReset();
        platformSetTitle(before.title.c_str());
        EXPECT_FALSE(load(plan, "damaged.sav")) << d.what;
        EXPECT_TRUE(loadedState() == before) << d.what;
    }
}

// The file is built first and its group counts at 16 + 56 and 16 + 60 are patched afterwards. The
// loader must reject them even though the sizes they imply wrap to 0.
TEST_F(SaveGameTest, GroupSizesDoNotWrap) {
    // Counts whose sizes come to 0 in 32 bits must still run past the end of the file.
    uint32_t cases[][2] = {{0x40000000, 0}, {0x80000000, 0x80000000}, {0, 0xFFFFFFFF}};
    for (auto& counts : cases) {
        Bytes file = buildSaveFile(commanderAt(0, 0));
        writeU32(file.data() + 16 + 56, counts[0]);
        writeU32(file.data() + 16 + 60, counts[1]);
        EXPECT_FALSE(openSaveGameFile(folder.write("wrap.sav", file).c_str())) << counts[0];
    }
}

// With no earlier block to fall back on, a failed load must leave CommanderBlock null and the map
// focus 0.
TEST_F(SaveGameTest, FailedFirstLoadLeavesNoShip) {
    uint8_t* kept = CommanderBlock;
    CommanderBlock = nullptr;
    SaveFilePlan plan = commanderAt(0, 0);
    plan.packedLength = 10;
    EXPECT_FALSE(load(plan));
    EXPECT_EQ(CommanderBlock, nullptr);
    EXPECT_EQ(loadedMapFocus(), 0u);
    CommanderBlock = kept;
}

// A missing path, a directory, an empty file and an endless device must all fail without any
// message box.
TEST_F(SaveGameTest, UnreadableFilesDoNotLoad) {
    EXPECT_FALSE(openSaveGameFile((folder.path + "/missing.sav").c_str()));
    EXPECT_FALSE(openSaveGameFile(folder.path.c_str()));
    EXPECT_FALSE(openSaveGameFile(folder.write("empty.sav", Bytes()).c_str()));
    // A device that never ends is read only up to the largest save file there can be.
    EXPECT_FALSE(openSaveGameFile("/dev/zero"));
    EXPECT_TRUE(memoryRecord().messageBoxes.empty());
}

// openSaveGame joins the name to SaveGameDirectory. With an empty directory string it does nothing
// at all, so the title cleared by memoryReset stays empty.
TEST_F(SaveGameTest, LoadingByNameUsesTheSaveFolder) {
    folder.write("by name.sav", buildSaveFile(commanderAt(0, 0)));
    openSaveGame("by name.sav");
    EXPECT_EQ(memoryRecord().title, "Vantor Orbwick [Apr 29 2005] - [by name.sav]");

    memoryReset();
    SaveGameDirectory[0] = 0;
    openSaveGame("by name.sav");
    EXPECT_EQ(memoryRecord().title, ""); // no folder set: nothing happens
}

// Only the file name appears in the title, not the folder path.
TEST_F(SaveGameTest, TitleNamesTheFileWithinItsFolder) {
    ASSERT_TRUE(load(commanderAt(0, 0), "Commander.sav"));
    EXPECT_EQ(memoryRecord().title, "Vantor Orbwick [Apr 29 2005] - [Commander.sav]");
}

// The expected map state for a star, computed from the galaxy as the shell would.
struct StarPlace {
    bool exists;
    int32_t offsetX, offsetY, pos[3];
};
// Loads the star's sector into the shared CurrentSectorList, so tests call it only after their
// load. A star index at or past the sector's count yields exists = false. The position is sector ×
// 128 plus the local coordinate, so sector 3 with x 10 gives 394.
StarPlace placeOf(SystemId id) {
    uint32_t x = systemSectorX(id), y = systemSectorY(id);
    int32_t count = loadCurrentSectorList(x, y);
    uint32_t i = systemStarIndex(id);
    if (static_cast<int32_t>(i) >= count) return StarPlace{false, 0, 0, {0, 0, 0}};
    const StarRecord& s = CurrentSectorList[i];
    return StarPlace{
        true,
        -2 * s.x,
        -2 * s.y,
        {static_cast<int32_t>(x) * 128 + s.x, static_cast<int32_t>(y) * 128 + s.y, s.z}};
}

// The last star of each sector exercises the highest valid index. With the focus field set, the
// map centres on the focus; with it 0, the map centres on the current system. The trade centre is
// always the current system.
TEST_F(SaveGameTest, PlacesTheTradeCentreAndCentresTheMap) {
    int32_t homeCount = loadCurrentSectorList(HomeSectorX, HomeSectorY);
    ASSERT_GE(homeCount, 2);
    SystemId current = makeSystemId(HomeSectorX, HomeSectorY, homeCount - 1);
    int32_t nextCount = loadCurrentSectorList(HomeSectorX + 3, HomeSectorY - 2);
    ASSERT_GE(nextCount, 1);
    SystemId focus = makeSystemId(HomeSectorX + 3, HomeSectorY - 2, nextCount - 1);

    struct Case {
        SystemId focusField, centredOn;
    } cases[] = {{focus, focus}, {0, current}};
    for (const Case& c : cases) {
        // A fresh view state per case, so the second case cannot inherit the first one's offsets.
        resetViewState();
        ASSERT_TRUE(load(commanderAt(current, c.focusField)));
        StarPlace centre = placeOf(c.centredOn), trade = placeOf(current);
        ASSERT_TRUE(centre.exists && trade.exists);
        EXPECT_EQ(static_cast<SystemId>(View.tradeCentre), current);
        EXPECT_EQ(loadedMapFocus(), c.centredOn);
        EXPECT_EQ(View.sectorX, static_cast<int32_t>(systemSectorX(c.centredOn)));
        EXPECT_EQ(View.sectorY, static_cast<int32_t>(systemSectorY(c.centredOn)));
        EXPECT_EQ(View.offsetX, centre.offsetX);
        EXPECT_EQ(View.offsetY, centre.offsetY);
        for (int k = 0; k < 3; k++) EXPECT_EQ(View.tradeCentrePos[k], trade.pos[k]) << k;
        EXPECT_EQ(View.centredStar, NoSystem);
    }
}

// Index count lies one past the sector's stars. The trade centre still takes the id, but the map
// and trade-centre position keep their reset values.
TEST_F(SaveGameTest, StarsTheirSectorsDoNotHoldLeaveTheMapAsItWas) {
    int32_t count = loadCurrentSectorList(HomeSectorX + 3, HomeSectorY - 2);
    ASSERT_LT(count, 63);
    SystemId missing = makeSystemId(HomeSectorX + 3, HomeSectorY - 2, count);
    resetViewState();
    ViewState start = View;
    ASSERT_TRUE(load(commanderAt(missing, missing)));
    EXPECT_EQ(static_cast<SystemId>(View.tradeCentre), missing);
    EXPECT_EQ(View.sectorX, start.sectorX);
    EXPECT_EQ(View.sectorY, start.sectorY);
    EXPECT_EQ(View.offsetX, start.offsetX);
    EXPECT_EQ(View.offsetY, start.offsetY);
    for (int k = 0; k < 3; k++) EXPECT_EQ(View.tradeCentrePos[k], start.tradeCentrePos[k]);
}

// The range is a drive-based base over the ship type's divisor: drive 4 gives 270000 / divisor and
// drive 13 gives 12000000 / divisor. Drives 0 and 1 give 0, and drive 15 or an unusable ship gives
// -1. The orbit focus becomes the player's slot unless the ship record itself is unusable.
TEST_F(SaveGameTest, RangeComesFromTheDriveAndTheShipType) {
    const ShipType* type = shipWithDivisor();
    ASSERT_NE(type, nullptr);
    // Finds a model in range that has no ship type. Such a model still focuses slot 7 but gets
    // range -1.
    int32_t unlisted = 0;
    for (int32_t m = 1; m <= 465 && !unlisted; m++)
        if (!shipTypeOf(m)) unlisted = m;
    ASSERT_NE(unlisted, 0);

    int32_t divisor = type->divisor;
    struct Case {
        const char* what;
        int slot;
        int32_t model;
        uint8_t drive;
        uint32_t word126;
        int32_t range, focus;
    } cases[] = {
        {"class 3 drive", 7, type->model, 4, 0, 270000 / divisor, 7},
        {"military drive", 7, type->model, 13, 0, 12000000 / divisor, 7},
        {"no drive", 7, type->model, 0, 0, 0, 7},
        {"interplanetary drive", 7, type->model, 1, 0, 0, 7},
        {"unknown drive", 7, type->model, 15, 0, -1, 7},
        {"not a ship", 7, type->model, 4, 1, -1, 0},
        {"no model", 7, 0, 4, 0, -1, 0},
        {"model past the table", 7, 466, 4, 0, -1, 0},
        {"model without a type", 7, unlisted, 4, 0, -1, 7},
        {"player in slot 0", 0, type->model, 4, 0, 270000 / divisor, 0},
        {"player past the table", 115, type->model, 4, 0, -1, 0},
    };
    for (const Case& c : cases) {
        SaveFilePlan plan = commanderAt(0, 0);
        // Slot 115 is past the object table, so its record goes into slot 114, while word 192
        // still names 115.
        putPlayerShip(plan, c.slot < 115 ? c.slot : 114, c.model, c.drive);
        putU32(plan.commander, 192, static_cast<uint32_t>(c.slot));
        putU32(plan.objects, recordOffset(c.slot < 115 ? c.slot : 114) + 126, c.word126);
        // 99 is a value no case expects, so each check sees what the load wrote.
        orbitFocus = 99;
        ASSERT_TRUE(load(plan)) << c.what;
        EXPECT_EQ(View.hyperspaceRange, c.range) << c.what;
        EXPECT_EQ(orbitFocus, c.focus) << c.what;
    }
}

// A load must clear the view offset and the orbit centre and set the view depth back to 2000.
TEST_F(SaveGameTest, ResetsTheOrbitView) {
    View3D.viewOffset[0] = 5, View3D.viewOffset[1] = -6, View3D.viewOffset[2] = 7;
    orbitViewCentre[0] = 1, orbitViewCentre[1] = 2, orbitViewCentre[2] = 3;
    View3D.viewDepth = 64.0;
    ASSERT_TRUE(load(commanderAt(0, 0)));
    for (int k = 0; k < 3; k++) {
        EXPECT_EQ(View3D.viewOffset[k], 0);
        EXPECT_EQ(orbitViewCentre[k], 0);
    }
    EXPECT_EQ(View3D.viewDepth, 2000.0);
}

} // namespace
