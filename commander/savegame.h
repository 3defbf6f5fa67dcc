// Save games of the host game: listing the save folder, loading a file (scrambled, checksummed,
// zero-run packed), and placing the commander on the map. Files are only ever read.
#pragma once

#include "galaxy/content.h"
#include "galaxy/sector.h"

#include <cstddef>
#include <cstdint>

struct SaveFileEntry {
    char* fileName; // owned
    char dateText[24];
    uint64_t fileTime; // 100 ns ticks since 1601: last write, or creation when that is 0
};
struct SaveFileList {
    SaveFileEntry* entries;
    int32_t count, capacity;
};
extern SaveFileList SaveFiles;

// What a loaded save game says about where the commander is. The loader only reads the file;
// the shell applies this to its view, the orbit view and the window title.
struct CommanderPlacement {
    SystemId currentSystem; // the system the commander is in: the new trade centre
    bool mapCentreKnown;    // the saved focus names a star: the map centres on it
    int32_t sectorX, sectorY, offsetX, offsetY;
    bool tradeCentrePosKnown; // the current system's star exists: its position
    int32_t tradeCentrePos[3];
    int32_t hyperspaceRange; // 1/100 light year, -1 when the ship has no usable drive
    int32_t orbitFocus;      // the player's ship in the object table, 0 when it has none
    char fileName[640];      // the file's name, for the window title
};

bool listSaveGames();
void freeSaveFileList();
// Each load returns true when the file loaded, and then fills *placed. A file that does not
// load changes nothing.
bool loadSaveGame(const char* fileName, CommanderPlacement* placed);
bool loadMostRecentSaveGame(CommanderPlacement* placed);
// Loads a file given by its full path (vantor-query savegame).
bool loadSaveGameFile(const char* path, CommanderPlacement* placed);

uint32_t unscrambleBlock(uint8_t* data, size_t length);
// Fills exactly `size` bytes of dest from at most `available` source bytes. Returns the source
// bytes consumed, or -1 when the source ran out first (the file is damaged).
int64_t unpackZeroRuns(uint8_t* dest, const uint8_t* source, size_t size, size_t available);

// The loaded blocks; null before the first successful load.
constexpr size_t ObjectTableSize = 38986;
constexpr size_t CommanderBlockSize = 21866;
constexpr int ObjectSlots = 115;
constexpr size_t ObjectRecordSize = 338;
constexpr size_t ObjectRecordsOffset = 116;
extern uint8_t* ObjectTable;    // also filled from a generated system by the planet page
extern uint8_t* CommanderBlock; // only from a save game
extern bool SaveGameCrcOk;      // the last load's checksum matched

// The object table, allocated (zeroed) on first use. Null when memory ran out.
uint8_t* ensureObjectTable();
// Record i (0..114), or a shared all-zero record for any other index.
const uint8_t* objectRecord(int32_t i);
uint8_t* objectRecordForWriting(int32_t i);

// Little-endian fields.
inline uint32_t readU32(const uint8_t* p) {
    return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<uint32_t>(p[3]) << 24);
}
inline uint16_t readU16(const uint8_t* p) {
    return static_cast<uint16_t>(p[0] | (p[1] << 8));
}
inline void writeU32(uint8_t* p, uint32_t v) {
    p[0] = v & 0xFF, p[1] = (v >> 8) & 0xFF, p[2] = (v >> 16) & 0xFF, p[3] = v >> 24;
}
inline void writeU16(uint8_t* p, uint16_t v) {
    p[0] = v & 0xFF, p[1] = v >> 8;
}

// Tables the loader and the report use.
struct DriveType {
    int32_t rangeFactor;
    const char* name;
};
extern const DriveType DriveTable[15];
// "Jan" .. "Dec" and their days in a year without a leap day, for file dates and game dates.
extern const char* const MonthNames[12];
extern const uint32_t MonthDays[12];
// The ship type of a model number, or null when the table has no entry for it.
const ShipType* shipTypeOf(int32_t model);

// Converts a file time to a calendar date and time (no time-zone conversion). False when the
// time cannot be converted.
struct CalendarTime {
    int32_t year, month, day, hour, minute, second;
};
bool fileTimeToCalendar(uint64_t fileTime, CalendarTime* out);
// A listed file's date text: "29-Apr-2005 14:05", "???" for a month outside 1..12, "?" when
// time is null (the conversion failed).
void formatDateText(const CalendarTime* time, char out[24]);

// The system the star map was centred on by the last load: the saved focus, or the current
// system when the file names none. 0 before any load.
uint32_t loadedMapFocus();
