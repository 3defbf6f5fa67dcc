// unscrambleBlock on any bytes: it stays inside the block, leaves an odd last byte alone, and
// scrambling the result gives back the input with the same checksum.
#include "fuzz/fuzz_support.h"

#include "commander/savegame.h"
#include "support/savefile_writer.h"

#include <cstring>
#include <memory>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // A block of exactly the input's size, so that any read or write past it is caught.
    std::unique_ptr<uint8_t[]> block(new uint8_t[size ? size : 1]);
    std::memcpy(block.get(), data, size);
    uint32_t checksum = unscrambleBlock(block.get(), size);
    if (size % 2) FUZZ_CHECK(block[size - 1] == data[size - 1]);
    FUZZ_CHECK(scrambleBlock(block.get(), size) == checksum);
    FUZZ_CHECK(std::memcmp(block.get(), data, size) == 0);
    return 0;
}
