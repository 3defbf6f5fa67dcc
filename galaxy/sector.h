// The galaxy's sectors and their stars: the packed star identifier, the density map and its
// interpolation, the star count and star list of a sector, positions, lookup by identifier and
// star names. Pure computation on constant tables plus one generator state; every generation
// re-seeds the generator, so calls may come in any order.
#pragma once

#include <cstdint>

// A star and its system: bits 0-12 sector x, 13-25 sector y, 26-31 the star's index.
typedef uint32_t SystemId;

constexpr int32_t HomeSectorX = 5912;
constexpr int32_t HomeSectorY = 5412;

inline SystemId makeSystemId(uint32_t x, uint32_t y, uint32_t index) {
    return (index << 26) + (y << 13) + x;
}
inline uint32_t systemSectorX(SystemId id) {
    return id & 0x1FFF;
}
inline uint32_t systemSectorY(SystemId id) {
    return (id >> 13) & 0x1FFF;
}
inline uint32_t systemStarIndex(SystemId id) {
    return (id >> 26) & 63;
}

// 1: the default edition's rules, 0: the predecessor edition's. Toggled by the shell.
// Each thread has its own: the generator states below are per thread too, so that searches on
// worker threads generate alongside the window's thread. A worker takes the variant of the
// thread that gave it the work.
extern thread_local uint8_t galaxyVariant;

struct StarRecord {
    int8_t z;             // height above the galactic plane, 1/128 sector
    int8_t y;             // y offset in the sector, -64..63
    int8_t x;             // x offset in the sector, -64..63
    uint8_t index;        // position in the sector's list
    uint8_t type;         // low 4 bits: star type; bit 7: the system has hand-made bodies
    uint8_t multiplicity; // low 3 bits: companions; bits 3..7: mass fraction
};

// Galactic coordinates in 1/65536 sector.
struct GalacticPos {
    int32_t x, y, z;
};

struct SectorRng {
    uint32_t s0, s1;
};
extern thread_local SectorRng sectorRng;

uint32_t sectorRngNext();
void sectorRngSeed(uint32_t x, uint32_t y);

// Interpolated density 0..63; 0 outside the galaxy.
uint32_t sectorDensity(uint32_t x, uint32_t y, int32_t level);
// What the map draws: 0 outside 0..8191; -(i + 1) for special sector i at level 0; otherwise
// the density capped at 62.
int32_t sectorStarCount(uint32_t x, uint32_t y, int32_t level);
// The sector's stars into out (room for 64); returns the count.
int32_t generateSectorStars(StarRecord out[64], uint32_t x, uint32_t y);

// The current-sector list that the map, the shell and the pages read (one per thread).
extern thread_local StarRecord CurrentSectorList[64];
// The first n generated stars of a non-special sector into the shared list.
void fillSectorStarList(uint32_t x, uint32_t y, int32_t n);
// Brings the shared list up to date for any sector, the way the shell and the pages do: the
// generated stars, or a special sector's hand-made stars (always SpecialStars, whatever the
// variant). Returns the number of stars in the list.
int32_t loadCurrentSectorList(uint32_t x, uint32_t y);

void starPosition(uint32_t x, uint32_t y, const StarRecord& record, GalacticPos* out);
// The star's index, or -1 when its sector has no star with that index. Any output may be null.
int32_t findStar(SystemId id, GalacticPos* pos, int32_t* index, uint8_t* type,
                 uint8_t* multiplicity);

// Names are at most 19 characters; out holds 20 bytes.
void starName(uint32_t x, uint32_t y, uint32_t index, char out[20]);
void starNameById(SystemId id, char out[20]);
// Copies a star or body name, cut to 19 characters and its terminator.
void copyName(char out[20], const char* name);

// ---- Fixed tables ---------------------------------------------------------------------------

constexpr int SpecialSectorCount = 49;
constexpr int SpecialStarCount = 117;
extern const uint16_t SpecialSectors[SpecialSectorCount][2]; // x, y
extern const uint16_t SpecialStarStart[SpecialSectorCount + 1];
extern const uint16_t DensityNoise[128];
extern const uint8_t MultiplicityPick[32];
extern const uint8_t StarTypePick[32];
extern const char* const NameSyllables[32];
constexpr SystemId GatewayId = 0x1AA51717; // the one name override, variant 1 only
constexpr const char* GatewayName = "Gateway";

// The index in SpecialSectors of sector (x, y) among the first `entries`, or -1.
int32_t findSpecialSector(uint32_t x, uint32_t y, int32_t entries = SpecialSectorCount);
// Star i of SpecialStars as a record (byte 3 = 0).
StarRecord specialStarRecord(int32_t i);
