// The generated stars of sectors, kept so that a view or a search that comes back to a sector
// does not generate it again. Entries are keyed by sector and galaxy variant, never change once
// made, and may be read by several threads at once. The cache is bounded: when it is full, the
// sectors used least recently go first. Nothing it does shows: a cached sector is exactly what
// generating it again would give.
#pragma once

#include "galaxy/sector.h"

#include <cstddef>
#include <cstdint>
#include <memory>

struct SectorStars {
    uint32_t x, y;
    uint8_t variant;
    int8_t special;        // the sector's index in SpecialSectors (all 49 entries), or -1
    uint8_t count;         // the stars generateSectorStars gives, 0..63
    uint8_t mapCount;      // the stars the map draws: those with an index below this
    uint8_t brightestType; // the highest star type (byte 4 & 31, below 14) the map draws
    // The count stars, highest first (byte 0, as the map draws them); stars of equal height
    // keep their index order. Byte 3 holds each star's index.
    StarRecord byDepth[64];
};

typedef std::shared_ptr<const SectorStars> SectorHandle;

// The sector in the calling thread's galaxy variant: from the cache, or generated now and kept.
// Coordinates outside 0..8191 give an empty sector.
SectorHandle cachedSector(uint32_t x, uint32_t y);

// Generates every sector of the box x0..x1, y0..y1 (inclusive) that the cache lacks, on all
// cores, and keeps them. Only as many as the cache has room for are made.
void prepareSectors(int32_t x0, int32_t y0, int32_t x1, int32_t y1);

// Fills `out` with the sector's stars as generated now, without the cache.
void generateSectorEntry(SectorStars* out, uint32_t x, uint32_t y);

// The cache's room in bytes (the default suits a 4K screen within the process's memory aim).
void setSectorCacheLimit(size_t bytes);
size_t sectorCacheBytes();   // what the kept sectors take now
size_t sectorCacheEntries(); // how many sectors are kept
void clearSectorCache();
// Off, every lookup generates afresh and nothing is kept (for comparing against the cache).
void setSectorCacheEnabled(bool enabled);
