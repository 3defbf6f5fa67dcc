/*
 * Builds save files byte by byte. buildSaveFile packs the five blocks and puts the marker, in its
 * unscrambled form, in front of them. It scrambles that whole block while keeping a running
 * checksum, then places it after a header shaped by the plan's list lengths and group counts. The
 * plan's cuts and damage are applied at each stage.
 */
#include "savefile_writer.h"

#include "commander/savegame.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const uint8_t Marker[4] = {0x93, 0x45, 0x26, 0x8B};

void appendU32(Bytes& out, uint32_t value) {
    uint8_t b[4];
    writeU32(b, value);
    out.insert(out.end(), b, b + 4);
}

void appendFilled(Bytes& out, size_t count, uint8_t value) {
    out.insert(out.end(), count, value);
}

// Entries with a non-zero second value, then the terminating one.
void appendEntryList(Bytes& out, int length) {
    // Starts at 1 so that length includes the terminating entry: length 1 writes only the
    // terminator, and length 3 writes two entries and then it.
    for (int i = 1; i < length; i++) {
        appendU32(out, 0x1000u + i);
        appendU32(out, static_cast<uint32_t>(i));
    }
    appendU32(out, 0xDEAD);
    appendU32(out, 0);
}

Bytes header(const SaveFilePlan& plan) {
    Bytes out;
    appendEntryList(out, plan.firstListLength);
    appendEntryList(out, plan.secondListLength);
    // Each group adds 56 filler bytes, its two counts, and 68 bytes per counted entry; counts {2,
    // 1} give 56 + 8 + 204 = 268 bytes.
    for (const auto& counts : plan.groupCounts) {
        appendFilled(out, 56, 0x11);
        appendU32(out, counts[0]);
        appendU32(out, counts[1]);
        appendFilled(out, (static_cast<size_t>(counts[0]) + counts[1]) * 68, 0x22);
    }
    // A fixed tail of 5754 filler bytes closes the header.
    appendFilled(out, 22 + 4 + 4 * 71 + 44 + 150 * 36, 0x33);
    return out;
}

} // namespace

SaveFilePlan newSaveFile() {
    SaveFilePlan plan;
    plan.objects.assign(ObjectTableSize, 0);
    plan.second.assign(256, 0);
    plan.third.assign(64, 0);
    plan.commander.assign(CommanderBlockSize, 0);
    plan.fifth.assign(81, 0);
    return plan;
}

size_t headerLength(const SaveFilePlan& plan) {
    // Measures a freshly built header, so it always agrees with what buildSaveFile writes for the
    // same plan.
    return header(plan).size();
}

uint32_t scrambleBlock(uint8_t* data, size_t length) {
    uint32_t running = 0x5C3A9E17;
    // Each 16-bit word is XORed with the low half of running; the first uses 0x9E17. Running then
    // adds the plain word, sign-extended, and shifts left by one. An odd last byte is left as it
    // is.
    for (size_t i = 0; i + 1 < length; i += 2) {
        uint16_t plain = readU16(data + i);
        writeU16(data + i, static_cast<uint16_t>(plain ^ (running & 0xFFFF)));
        running += static_cast<uint32_t>(static_cast<int32_t>(static_cast<int16_t>(plain)));
        running <<= 1;
    }
    return running;
}

Bytes packZeroRuns(const Bytes& data) {
    Bytes out;
    for (size_t i = 0; i < data.size();) {
        out.push_back(data[i]);
        // Only a zero starts a run. Five zeros become 0, 4. With 300 zeros, one pair covers the
        // first 256 as 0, 255, and the other 44 follow as 0, 43.
        if (data[i++] != 0) continue;
        size_t run = 0;
        while (run < 255 && i < data.size() && data[i] == 0) run++, i++;
        out.push_back(static_cast<uint8_t>(run));
    }
    return out;
}

Bytes buildSaveFile(const SaveFilePlan& plan) {
    Bytes packed = packZeroRuns(plan.objects);
    packed.insert(packed.end(), plan.second.begin(), plan.second.end());
    packed.insert(packed.end(), plan.third.begin(), plan.third.end());
    Bytes commander = packZeroRuns(plan.commander);
    packed.insert(packed.end(), commander.begin(), commander.end());
    Bytes fifth = packZeroRuns(plan.fifth);
    packed.insert(packed.end(), fifth.begin(), fifth.end());
    // packedLength defaults to SIZE_MAX, which leaves the data whole.
    if (plan.packedLength < packed.size()) packed.resize(plan.packedLength);
    // This makes the block's length odd, so its last byte is never scrambled.
    if (plan.oddByte) packed.push_back(0x5A);

    // The marker must come out of the scrambling as itself: its plain words are what
    // unscrambling the marker gives.
    Bytes block(Marker, Marker + 4);
    unscrambleBlock(block.data(), 4);
    block.insert(block.end(), packed.begin(), packed.end());
    uint32_t checksum = scrambleBlock(block.data(), block.size());
    // Flipping the lowest bit is enough to make the stored checksum disagree.
    if (plan.badChecksum) checksum ^= 1;

    Bytes file = header(plan);
    file.insert(file.end(), plan.beforeMarker.begin(), plan.beforeMarker.end());
    file.insert(file.end(), block.begin(), block.end());
    appendU32(file, checksum);
    // Applied last, so a cut can fall anywhere, including inside the header or the checksum.
    if (plan.fileLength < file.size()) file.resize(plan.fileLength);
    return file;
}

void putU32(Bytes& block, size_t offset, uint32_t value) {
    writeU32(block.data() + offset, value);
}

void putU16(Bytes& block, size_t offset, uint16_t value) {
    writeU16(block.data() + offset, value);
}

void putText(Bytes& block, size_t offset, const char* text) {
    std::memcpy(block.data() + offset, text, std::strlen(text));
}

size_t recordOffset(int slot) {
    return ObjectRecordsOffset + ObjectRecordSize * static_cast<size_t>(slot);
}

bool setFileTime(const std::string& path, long seconds) {
    timespec times[2];
    times[0].tv_sec = times[1].tv_sec = seconds;
    times[0].tv_nsec = times[1].tv_nsec = 0;
    return utimensat(AT_FDCWD, path.c_str(), times, 0) == 0;
}

TempFolder::TempFolder() {
    const char* tmp = std::getenv("TMPDIR");
    // mkdtemp fills in the XXXXXX in place, so it needs a writable, NUL-terminated copy of the
    // pattern.
    std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/vantor-saves-XXXXXX";
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back(0);
    // On failure path stays empty; the destructor then does nothing.
    if (mkdtemp(name.data())) path = name.data();
}

TempFolder::~TempFolder() {
    if (path.empty()) return;
    if (DIR* dir = opendir(path.c_str())) {
        while (dirent* e = readdir(dir)) {
            std::string child = path + "/" + e->d_name;
            if (std::strcmp(e->d_name, ".") != 0 && std::strcmp(e->d_name, "..") != 0)
                if (unlink(child.c_str()) != 0) rmdir(child.c_str());
        }
        closedir(dir);
    }
    rmdir(path.c_str());
}

std::string TempFolder::write(const std::string& name, const Bytes& bytes) const {
    std::string file = path + "/" + name;
    FILE* f = std::fopen(file.c_str(), "wb");
    // The path comes back even when the file could not be opened.
    if (!f) return file;
    if (!bytes.empty()) std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
    return file;
}
