// The object table (from a save game, or from a generated system) and the commander block.
#include "commander/savegame.h"

#include <cstdlib>

uint8_t* ObjectTable;
uint8_t* CommanderBlock;
bool SaveGameCrcOk;

uint8_t* ensureObjectTable() {
    if (!ObjectTable) ObjectTable = static_cast<uint8_t*>(std::calloc(1, ObjectTableSize));
    return ObjectTable;
}

// Indices read from a file may point anywhere; any outside 0..114 reads as an empty record.
const uint8_t* objectRecord(int32_t i) {
    static const uint8_t empty[ObjectRecordSize] = {};
    if (!ObjectTable || i < 0 || i >= ObjectSlots) return empty;
    return ObjectTable + ObjectRecordsOffset + ObjectRecordSize * static_cast<size_t>(i);
}

uint8_t* objectRecordForWriting(int32_t i) {
    if (!ensureObjectTable() || i < 0 || i >= ObjectSlots) return nullptr;
    return ObjectTable + ObjectRecordsOffset + ObjectRecordSize * static_cast<size_t>(i);
}
