// Loading a save file: stepping over its header, finding the data block, checking and
// unscrambling it, unpacking the blocks, and placing the commander on the map. A file that is
// cut short or damaged changes nothing; only a checksum mismatch is loaded with a warning.
#include "commander/savegame.h"

#include "base/errorbox.h"
#include "base/settings.h"
#include "galaxy/sector.h"
#include "platform/i_platform.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

const DriveType DriveTable[15] = {
    {0, "no"},
    {0, "Interplanetairy"},
    {30000, "Class 1"},
    {120000, "Class 2"},
    {270000, "Class 3"},
    {480000, "Class 4"},
    {750000, "Class 5"},
    {1080000, "Class 6"},
    {1470000, "Class 7"},
    {2430000, "Class 8"},
    {30000, "Class 1 Military"},
    {120000, "Class 2 Military"},
    {270000, "Class 3 Military"},
    {12000000, "Class 4 Military"},
    {2430000, "Quillon Class"},
};

const ShipType* shipTypeOf(int32_t model) {
    for (const ShipType& type : ShipTypes)
        if (type.model == model) return &type;
    return nullptr;
}

namespace {

constexpr size_t SecondBlockSize = 256;
constexpr size_t ThirdBlockSize = 64;
constexpr size_t FifthBlockSize = 81;
constexpr uint8_t Marker[4] = {0x93, 0x45, 0x26, 0x8B};

// Loaded with the others but never read afterwards.
uint8_t SecondBlock[SecondBlockSize];
uint8_t ThirdBlock[ThirdBlockSize];
uint8_t FifthBlock[FifthBlockSize];

struct UnpackedBlocks {
    uint8_t objects[ObjectTableSize];
    uint8_t second[SecondBlockSize];
    uint8_t third[ThirdBlockSize];
    uint8_t commander[CommanderBlockSize];
    uint8_t fifth[FifthBlockSize];
};

struct FileBytes {
    uint8_t* data;
    size_t size;
};

// A save file is a few hundred kilobytes. Whatever reaches this size is no save file; without a
// limit a device that never ends (/dev/zero, say) would be read until memory ran out.
constexpr size_t SaveFileLimit = 16 << 20;

bool readFileBytes(const char* path, FileBytes* out) {
    size_t size;
    uint8_t* data = platformReadFile(path, SaveFileLimit, &size);
    if (!data) return false;
    *out = FileBytes{data, size};
    return true;
}

// Steps over the header; every step must fit in what is left of the file.
struct HeaderReader {
    const FileBytes& file;
    size_t pos;

    bool skip(uint64_t count) {
        if (count > file.size - pos) return false;
        pos += count;
        return true;
    }
    bool word(uint32_t* out) {
        if (file.size - pos < 4) return false;
        *out = readU32(file.data + pos);
        pos += 4;
        return true;
    }
    // Eight-byte entries up to and including the first whose second value is 0.
    bool entryList() {
        for (;;) {
            uint32_t first, second;
            if (!word(&first) || !word(&second)) return false;
            if (second == 0) return true;
        }
    }
    bool group() {
        uint32_t firstCount, secondCount;
        if (!skip(56) || !word(&firstCount) || !word(&secondCount)) return false;
        return skip((static_cast<uint64_t>(firstCount) + secondCount) * 68);
    }
    bool header() {
        if (!entryList() || !entryList()) return false;
        for (int i = 0; i < 5; i++)
            if (!group()) return false;
        return skip(22 + 4 + 4 * 71 + 44 + 150 * 36);
    }
};

// The first complete marker at or after `from`, or -1.
int64_t findMarker(const FileBytes& file, size_t from) {
    for (size_t i = from; file.size - i >= sizeof Marker; i++)
        if (std::memcmp(file.data + i, Marker, sizeof Marker) == 0) return static_cast<int64_t>(i);
    return -1;
}

// Unpacks the five blocks from the packed source; false when the source runs out.
bool unpackBlocks(const uint8_t* source, size_t available, UnpackedBlocks* out) {
    size_t used = 0;
    auto packed = [&](uint8_t* dest, size_t size) {
        int64_t n = unpackZeroRuns(dest, source + used, size, available - used);
        if (n < 0) return false;
        used += static_cast<size_t>(n);
        return true;
    };
    auto raw = [&](uint8_t* dest, size_t size) {
        if (available - used < size) return false;
        std::memcpy(dest, source + used, size);
        used += size;
        return true;
    };
    return packed(out->objects, ObjectTableSize) && raw(out->second, SecondBlockSize) &&
           raw(out->third, ThirdBlockSize) && packed(out->commander, CommanderBlockSize) &&
           packed(out->fifth, FifthBlockSize);
}

// Reads, checks and unpacks the file's blocks into `out`. False when the file is unreadable,
// too short, has no data block or is damaged.
bool readSaveFile(const char* path, UnpackedBlocks* out, bool* crcOk) {
    FileBytes file;
    if (!readFileBytes(path, &file)) return false;
    HeaderReader reader{file, 0};
    int64_t marker = reader.header() ? findMarker(file, reader.pos) : -1;
    bool ok = false;
    if (marker >= 0) {
        // The marker opens the scrambled region; the stored checksum closes the file.
        uint8_t* block = file.data + marker;
        size_t scrambled = file.size - static_cast<size_t>(marker) - 4;
        uint32_t checksum = unscrambleBlock(block, scrambled);
        *crcOk = checksum == readU32(block + scrambled);
        if (!*crcOk) showErrorBox("Warning: CRC error!");
        size_t packed = scrambled > 4 ? scrambled - 4 : 0;
        ok = unpackBlocks(block + 4, packed, out);
    }
    std::free(file.data);
    return ok;
}

bool commitBlocks(const UnpackedBlocks& blocks) {
    if (!CommanderBlock) CommanderBlock = static_cast<uint8_t*>(std::malloc(CommanderBlockSize));
    if (!ensureObjectTable() || !CommanderBlock) return false;
    std::memcpy(ObjectTable, blocks.objects, ObjectTableSize);
    std::memcpy(SecondBlock, blocks.second, SecondBlockSize);
    std::memcpy(ThirdBlock, blocks.third, ThirdBlockSize);
    std::memcpy(CommanderBlock, blocks.commander, CommanderBlockSize);
    std::memcpy(FifthBlock, blocks.fifth, FifthBlockSize);
    return true;
}

// The star of `id` in the shared sector list, or null when its sector has no such star.
const StarRecord* starOf(SystemId id) {
    int32_t count = loadCurrentSectorList(systemSectorX(id), systemSectorY(id));
    uint32_t index = systemStarIndex(id);
    return static_cast<int32_t>(index) < count ? &CurrentSectorList[index] : nullptr;
}

void placeMapCentre(SystemId focus, CommanderPlacement* p) {
    const StarRecord* star = starOf(focus);
    if (!star) return;
    p->mapCentreKnown = true;
    p->sectorX = static_cast<int32_t>(systemSectorX(focus));
    p->sectorY = static_cast<int32_t>(systemSectorY(focus));
    p->offsetX = -2 * star->x;
    p->offsetY = -2 * star->y;
}

void placeTradeCentre(SystemId current, CommanderPlacement* p) {
    const StarRecord* star = starOf(current);
    if (!star) return; // a star the sector does not hold keeps the old position
    p->tradeCentrePosKnown = true;
    p->tradeCentrePos[0] = static_cast<int32_t>(systemSectorX(current)) * 128 + star->x;
    p->tradeCentrePos[1] = static_cast<int32_t>(systemSectorY(current)) * 128 + star->y;
    p->tradeCentrePos[2] = star->z;
}

// The player's ship becomes the orbit view's focus; its drive and type give the range.
void placePlayerShip(uint32_t player, CommanderPlacement* p) {
    p->hyperspaceRange = -1;
    p->orbitFocus = 0;
    const uint8_t* ship = objectRecord(static_cast<int32_t>(player));
    int32_t model = static_cast<int32_t>(readU32(ship + 130));
    if (readU32(ship + 126) != 0 || model < 1 || model > 465) return;
    p->orbitFocus = static_cast<int32_t>(player);
    const ShipType* type = shipTypeOf(model);
    uint8_t drive = ship[208];
    if (type && type->divisor != 0 && drive < 15)
        p->hyperspaceRange = DriveTable[drive].rangeFactor / static_cast<int32_t>(type->divisor);
}

void placeCommander(const char* fileName, CommanderPlacement* p) {
    *p = CommanderPlacement{};
    SystemId current = readU32(CommanderBlock + 266);
    SystemId focus = loadedMapFocus();
    p->currentSystem = current;
    if (focus != 0) placeMapCentre(focus, p);
    placeTradeCentre(current, p);
    placePlayerShip(readU32(CommanderBlock + 192), p);
    std::snprintf(p->fileName, sizeof p->fileName, "%s", fileName);
}

bool loadPath(const char* path, const char* fileName, CommanderPlacement* placed) {
    UnpackedBlocks* blocks = static_cast<UnpackedBlocks*>(std::malloc(sizeof(UnpackedBlocks)));
    if (!blocks) return false;
    bool crcOk = false;
    bool ok = readSaveFile(path, blocks, &crcOk) && commitBlocks(*blocks);
    std::free(blocks);
    if (!ok) return false;
    SaveGameCrcOk = crcOk;
    placeCommander(fileName, placed);
    return true;
}

} // namespace

uint32_t loadedMapFocus() {
    if (!CommanderBlock) return 0;
    uint32_t focus = readU32(CommanderBlock + 178);
    return focus ? focus : readU32(CommanderBlock + 266);
}

bool loadSaveGame(const char* fileName, CommanderPlacement* placed) {
    if (!SaveGameDirectory[0] || !fileName) return false;
    char path[1024];
    int n = std::snprintf(path, sizeof path, "%s\\%s", SaveGameDirectory, fileName);
    if (n < 0 || static_cast<size_t>(n) >= sizeof path) return false;
    return loadPath(path, fileName, placed);
}

bool loadSaveGameFile(const char* path, CommanderPlacement* placed) {
    if (!path) return false;
    const char* name = path;
    for (const char* p = path; *p; p++)
        if (*p == '/' || *p == '\\') name = p + 1;
    return loadPath(path, name, placed);
}
