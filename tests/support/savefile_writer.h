// Builds save files for tests: chosen commander and object fields, chosen header shapes, junk
// before the data block, and the usual kinds of damage.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

typedef std::vector<uint8_t> Bytes;

struct SaveFilePlan {
    // The five blocks as they are unpacked (sized and zeroed by newSaveFile).
    Bytes objects, second, third, commander, fifth;

    // Header: entries of the two lists (the last one is the terminating entry), and the two
    // counts of 68-byte entries of each of the five groups.
    int firstListLength = 1;
    int secondListLength = 1;
    uint32_t groupCounts[5][2] = {};

    Bytes beforeMarker;             // anything between the header and the data block
    size_t packedLength = SIZE_MAX; // cut the packed data to this many bytes
    bool oddByte = false;           // one byte more after the packed data
    bool badChecksum = false;       // store a checksum that does not match
    size_t fileLength = SIZE_MAX;   // cut the whole file to this many bytes
};

SaveFilePlan newSaveFile();
Bytes buildSaveFile(const SaveFilePlan& plan);

// Where the header ends (where beforeMarker starts) in a file built from plan.
size_t headerLength(const SaveFilePlan& plan);

// The inverse of unscrambleBlock: scrambles in place, returns the same checksum.
uint32_t scrambleBlock(uint8_t* data, size_t length);
// 0 followed by the count of further zeros (runs of more than 256 zeros are split).
Bytes packZeroRuns(const Bytes& data);

// Fields of the blocks (little-endian).
void putU32(Bytes& block, size_t offset, uint32_t value);
void putU16(Bytes& block, size_t offset, uint16_t value);
void putText(Bytes& block, size_t offset, const char* text);
// Offset of record `slot` in the object table.
size_t recordOffset(int slot);

// Sets a file's last-access and last-write time (seconds since 1970, UTC). False when it cannot.
bool setFileTime(const std::string& path, long seconds);

// A fresh folder under the temporary directory, removed with its files at the end.
struct TempFolder {
    std::string path;
    TempFolder();
    ~TempFolder();
    std::string write(const std::string& name, const Bytes& bytes) const;
};
