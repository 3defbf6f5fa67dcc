// A generated system as orbit-view objects: each body becomes a record of the object table, in
// the layout a loaded save game provides, filled from the top slot downwards.
#include "model/orbitobjects.h"

#include "commander/savegame.h"
#include "model/orbitview.h"

#include <cstring>

namespace {

constexpr uint8_t BodySlot = 29;
constexpr uint8_t StarportSlot = 31;
constexpr int32_t TopSlot = ObjectSlots - 1;
// The stamp the orbit view expects of objects that belong to the shown moment.
constexpr uint32_t GeneratedStampLow = 0x33333333;
constexpr uint32_t GeneratedStampHigh = 0x04091966;

void fillRecord(uint8_t* record, const Body& body, int32_t slot) {
    std::memset(record, 0, ObjectRecordSize);
    // The parent was filled before its children, so its record already holds its slot number.
    if (body.parent != 0) record[86] = objectRecord(TopSlot - (body.parent - 1))[134];
    record[130] = static_cast<uint8_t>(body.model);
    record[134] = static_cast<uint8_t>(slot);
    record[135] = 1;
    writeU32(record + 160, (body.seed & 0xFFFF0000) | body.temperature);
    writeU32(record + 168, GeneratedStampLow);
    writeU32(record + 172, GeneratedStampHigh);
    writeU32(record + 176, body.orbitRadius);
    writeU32(record + 190, static_cast<uint32_t>(body.phase) << 16);
    writeU16(record + 198, static_cast<uint16_t>(body.inclination));
    record[200] = body.spinFlags;
    record[203] = body.depthFlags;
    writeU16(record + 204, body.retrograde);
    std::memcpy(record + 292, body.name, strnlen(body.name, sizeof body.name - 1));
    // A generated system has no moment of its own, so each body is put where the view draws it:
    // on its orbit about its parent, in the middle of the orbit's gap.
    if (body.parent != 0) {
        int32_t at[3];
        orbitPoint(OrbitGapPoint, orbitRadiusOf(record), readU16(record + 192),
                   readU16(record + 198), at);
        writeU32(record + 66, static_cast<uint32_t>(at[0]));
        writeU32(record + 74, static_cast<uint32_t>(at[1]));
        writeU32(record + 82, static_cast<uint32_t>(at[2]));
    }
}

} // namespace

int32_t buildOrbitObjects(SystemBodies bodies) {
    uint8_t* table = ensureObjectTable();
    if (!table) return 0;
    std::memset(table, 0, ObjectSlots);
    int32_t slot = TopSlot;
    for (int32_t i = 0; i < MaxBodies && bodies[i].mass != 0; i++, slot--) {
        Body& body = bodies[i];
        table[slot] = body.bodyClass >= BodyTradingPost ? StarportSlot : BodySlot;
        fillRecord(objectRecordForWriting(slot), body, slot);
        body.displayLink = static_cast<uint32_t>(slot);
    }
    return slot;
}
