// unpackZeroRuns on any packed bytes and block size: it fills exactly the block from the bytes
// it reports as consumed, never reads past the source or writes past the block, and reports a
// source that runs out as damaged.
#include "fuzz/fuzz_support.h"

#include "commander/savegame.h"

#include <cstring>
#include <memory>
#include <vector>

namespace {

// The straightforward reading: every byte stands for itself, and a 0 is followed by the count
// of further zeros. Expands the bytes until `size` are made or the source ends; the count of
// source bytes used, or -1 when the source ran out first.
int64_t expand(const uint8_t* source, size_t available, size_t size, std::vector<uint8_t>* out) {
    size_t used = 0;
    while (out->size() < size) {
        if (used == available) return -1;
        uint8_t byte = source[used++];
        out->push_back(byte);
        if (byte != 0) continue;
        if (used == available) return -1;
        out->insert(out->end(), source[used++], 0);
    }
    out->resize(size);
    return static_cast<int64_t>(used);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Two bytes of block size (up to the object table's), then the packed source.
    if (size < 2) return 0;
    size_t blockSize = (data[0] | (data[1] << 8)) % (ObjectTableSize + 1);
    const uint8_t* packed = data + 2;
    size_t available = size - 2;

    // Exactly sized heap blocks, so that any read or write past them is caught.
    std::unique_ptr<uint8_t[]> source(new uint8_t[available ? available : 1]);
    std::memcpy(source.get(), packed, available);
    std::unique_ptr<uint8_t[]> block(new uint8_t[blockSize ? blockSize : 1]);
    std::memset(block.get(), 0xA5, blockSize);

    int64_t used = unpackZeroRuns(block.get(), source.get(), blockSize, available);

    std::vector<uint8_t> expected;
    int64_t expectedUsed = expand(packed, available, blockSize, &expected);
    FUZZ_CHECK(used == expectedUsed);
    if (used >= 0 && blockSize > 0)
        FUZZ_CHECK(std::memcmp(block.get(), expected.data(), blockSize) == 0);
    return 0;
}
