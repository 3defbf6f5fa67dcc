// The two transformations of a save file's data block: the scrambling, whose running value is
// also the checksum, and the zero-run packing of the blocks.
#include "commander/savegame.h"

#include <cstring>

namespace {

constexpr uint32_t ScrambleSeed = 0x5C3A9E17;

} // namespace

uint32_t unscrambleBlock(uint8_t* data, size_t length) {
    uint32_t running = ScrambleSeed;
    // An odd last byte is neither unscrambled nor counted.
    for (size_t i = 0; i + 1 < length; i += 2) {
        uint16_t word = static_cast<uint16_t>(readU16(data + i) ^ (running & 0xFFFF));
        writeU16(data + i, word);
        running += static_cast<uint32_t>(static_cast<int32_t>(static_cast<int16_t>(word)));
        running <<= 1;
    }
    return running;
}

int64_t unpackZeroRuns(uint8_t* dest, const uint8_t* source, size_t size, size_t available) {
    size_t used = 0;
    size_t remaining = size;
    while (remaining >= 1) {
        if (used >= available) return -1;
        uint8_t byte = source[used++];
        *dest++ = byte;
        remaining--;
        if (byte != 0) continue;
        // The count follows every 0, also the one that fills the block.
        if (used >= available) return -1;
        size_t zeros = source[used++];
        if (zeros > remaining) zeros = remaining;
        std::memset(dest, 0, zeros);
        dest += zeros;
        remaining -= zeros;
    }
    return static_cast<int64_t>(used);
}
