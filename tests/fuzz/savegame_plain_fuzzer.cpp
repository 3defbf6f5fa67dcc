// Save files whose data block the fuzzer writes in the plain: the input is the packed blocks as
// they are after unscrambling, and the target scrambles them behind a valid header and marker
// with a matching checksum. A change to a scrambled file garbles everything after it; this way
// the fuzzer can steer single fields of the commander and the objects.
#include "fuzz/savegame_checks.h"

namespace {

const uint8_t Marker[4] = {0x93, 0x45, 0x26, 0x8B};

// The header of a file without data, up to where its marker starts.
const Bytes& emptyHeader() {
    static Bytes header;
    if (header.empty()) {
        SaveFilePlan plan = newSaveFile();
        plan.packedLength = 0;
        header = buildSaveFile(plan);
        header.resize(header.size() - sizeof Marker - 4); // the marker and the checksum
    }
    return header;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // The marker stands in the file as itself, so its plain words are what unscrambling gives.
    Bytes block(Marker, Marker + sizeof Marker);
    unscrambleBlock(block.data(), block.size());
    block.insert(block.end(), data, data + size);
    uint32_t checksum = scrambleBlock(block.data(), block.size());

    Bytes file = emptyHeader();
    file.insert(file.end(), block.begin(), block.end());
    uint8_t stored[4];
    writeU32(stored, checksum);
    file.insert(file.end(), stored, stored + 4);
    savegame_checks::loadAndShow("savegame_plain", file.data(), file.size());
    return 0;
}
