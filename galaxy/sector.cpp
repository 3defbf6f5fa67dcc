// Sector stars: the generator, the density map, star lists, positions and names.
#include "galaxy/sector.h"

#include "galaxy/content.h"

#include <algorithm>
#include <cstring>

thread_local SectorRng sectorRng;
thread_local StarRecord CurrentSectorList[64];

namespace {

uint32_t rotl32(uint32_t v, int n) {
    return (v << n) | (v >> (32 - n));
}

uint32_t rotl16(uint32_t v, uint32_t n) {
    v &= 0xFFFF;
    n &= 15;
    return ((v << n) | (v >> (16 - n))) & 0xFFFF;
}

uint32_t rotr16(uint32_t v, uint32_t n) {
    return rotl16(v, 16 - (n & 15));
}

// Special sectors 0..47 hold hand-made star lists; entry 48 only hides its stars from the map.
constexpr int SpecialListSectors = 48;
constexpr uint32_t AltSectorX = 5944, AltSectorY = 5444;

// Generates n stars from the seeded generator into out; n is at most 64.
void generateStars(StarRecord* out, uint32_t x, uint32_t y, int32_t n) {
    sectorRngSeed(x, y);
    if (n > 64) n = 64;
    for (int32_t i = 0; i < n; i++) {
        sectorRngNext();
        uint32_t s0 = sectorRng.s0, s1 = sectorRng.s1;
        StarRecord& r = out[i];
        r.z = static_cast<int8_t>((s0 >> 16) & 0xFF);
        r.y = static_cast<int8_t>(static_cast<int16_t>(s0 & 0xFF00) >> 9);
        r.x = static_cast<int8_t>(static_cast<int8_t>((s0 >> 1) & 0xFF) >> 1);
        r.index = static_cast<uint8_t>(i);
        r.type = StarTypePick[(s1 >> 16) & 31];
        r.multiplicity = MultiplicityPick[s1 & 31];
    }
}

// Copies the hand-made stars of special sector s into out; returns their number.
int32_t copySpecialStars(StarRecord* out, int32_t s) {
    int32_t first = SpecialStarStart[s], count = SpecialStarStart[s + 1] - first;
    for (int32_t i = 0; i < count; i++) {
        out[i] = specialStarRecord(first + i);
        out[i].index = static_cast<uint8_t>(i);
    }
    return count;
}

struct SpecialBox {
    uint32_t x0, x1, y0, y1;
};

SpecialBox boxAroundSpecialSectors() {
    SpecialBox box = {SpecialSectors[0][0], SpecialSectors[0][0], SpecialSectors[0][1],
                      SpecialSectors[0][1]};
    for (const auto& s : SpecialSectors) {
        box.x0 = std::min<uint32_t>(box.x0, s[0]);
        box.x1 = std::max<uint32_t>(box.x1, s[0]);
        box.y0 = std::min<uint32_t>(box.y0, s[1]);
        box.y1 = std::max<uint32_t>(box.y1, s[1]);
    }
    return box;
}

} // namespace

void copyName(char out[20], const char* name) {
    size_t n = 0;
    while (n < 19 && name[n]) n++;
    std::memcpy(out, name, n);
    out[n] = 0;
}

uint32_t sectorRngNext() {
    uint32_t t = sectorRng.s0 + sectorRng.s1;
    sectorRng.s0 = rotl32(sectorRng.s0, 3) + t;
    sectorRng.s1 = rotl32(t, 5);
    return sectorRng.s1;
}

void sectorRngSeed(uint32_t x, uint32_t y) {
    sectorRng.s0 = (x << 16) + y;
    sectorRng.s1 = (y << 16) + x;
    sectorRngNext();
    sectorRngNext();
    sectorRngNext();
}

uint32_t sectorDensity(uint32_t x, uint32_t y, int32_t level) {
    if (x > 8191 || y > 8191) return 0;
    // The map's zero padding answers the reads one column or one row past its last cell.
    const unsigned char* cell = DensityMap + (y >> 6) * 128 + (x >> 6);
    uint32_t a = cell[0], d = cell[1], b = cell[128], c = cell[129];
    uint32_t fx = (x & 63) << 9, fy = (y & 63) << 9;
    uint32_t p = (fx * fy) >> 15;
    // Unsigned on purpose: the differences wrap and the sum comes out as the bilinear value.
    uint32_t v = (((d - a) * fx + (b - a) * fy + p * (c - b - d + a)) * 2) + (a << 16);
    v >>= 8;
    if (level >= 16) return v >> 10;
    uint32_t r = DensityNoise[(((v + fx) ^ ((fx * fy) >> 15)) >> 5) & 127];
    if (level == 0) return (v * r) >> 26;
    uint32_t weighted = (16u - static_cast<uint32_t>(level)) * r;
    uint32_t m = 65535u - static_cast<uint32_t>(static_cast<int32_t>(weighted) >> 5);
    return (v * m) >> 26;
}

int32_t sectorStarCount(uint32_t x, uint32_t y, int32_t level) {
    if (x > 8191 || y > 8191) return 0;
    if (level == 0) {
        int32_t s = findSpecialSector(x, y);
        if (s >= 0) return -(s + 1);
    }
    uint32_t n = sectorDensity(x, y, level);
    return n > 62 ? 62 : static_cast<int32_t>(n);
}

int32_t generateSectorStars(StarRecord out[64], uint32_t x, uint32_t y) {
    int32_t s = findSpecialSector(x, y, SpecialListSectors);
    if (s >= 0) {
        if (galaxyVariant == 0 && x == AltSectorX && y == AltSectorY) {
            for (int32_t i = 0; i < 7; i++) {
                const AltSpecialStar& a = AltSpecialStars[i];
                out[i] = StarRecord{a.z, a.y, a.x, static_cast<uint8_t>(i), a.type, a.multiplicity};
            }
            return SpecialStarStart[s + 1] - SpecialStarStart[s];
        }
        return copySpecialStars(out, s);
    }
    int32_t n = static_cast<int32_t>(sectorDensity(x, y, 0));
    generateStars(out, x, y, n);
    return n;
}

void fillSectorStarList(uint32_t x, uint32_t y, int32_t n) {
    generateStars(CurrentSectorList, x, y, n);
}

int32_t loadCurrentSectorList(uint32_t x, uint32_t y) {
    int32_t n = sectorStarCount(x, y, 0);
    if (n >= 0) {
        fillSectorStarList(x, y, n);
        return n;
    }
    return copySpecialStars(CurrentSectorList, -n - 1);
}

void starPosition(uint32_t x, uint32_t y, const StarRecord& record, GalacticPos* out) {
    int32_t z = record.z;
    out->x = static_cast<int32_t>((x << 16) + ((record.x * 512 + 32768) & 0xFFFF));
    out->y = static_cast<int32_t>((y << 16) + ((record.y * 512 + 32768) & 0xFFFF));
    // 512 z - 511 above the plane, 512 z below it; a plain 0 sits just below.
    uint32_t raised = (static_cast<uint32_t>(-z) << 16) | (z >= 0 ? 0xFFFFu : 0u);
    out->z = -(static_cast<int32_t>(raised) >> 7);
}

int32_t findStar(SystemId id, GalacticPos* pos, int32_t* index, uint8_t* type,
                 uint8_t* multiplicity) {
    StarRecord list[64];
    uint32_t x = systemSectorX(id), y = systemSectorY(id);
    int32_t i = static_cast<int32_t>(systemStarIndex(id));
    if (generateSectorStars(list, x, y) <= i) return -1;
    if (pos) starPosition(x, y, list[i], pos);
    if (index) *index = i;
    if (type) *type = list[i].type;
    if (multiplicity) *multiplicity = list[i].multiplicity;
    return i;
}

void starName(uint32_t x, uint32_t y, uint32_t index, char out[20]) {
    int32_t s = findSpecialSector(x, y, SpecialListSectors);
    if (s >= 0) {
        // An index past the hand-made names reads as an empty name.
        uint32_t star = SpecialStarStart[s] + index;
        copyName(out, star < SpecialStarCount && index < SpecialStarCount ? SpecialStars[star].name
                                                                          : "");
        return;
    }
    if (galaxyVariant != 0 && makeSystemId(x, y, index) == GatewayId) {
        copyName(out, GatewayName);
        return;
    }
    uint32_t a = x + index;
    uint32_t b = y + a;
    uint32_t e = rotl16(a, 3) + b;
    uint32_t f = rotl16(rotl16(b, 5) + e, 4);
    uint32_t g = rotl16(e, index) + f;
    // Three syllables of at most three letters. Appended by hand: the name search makes half a
    // million names, and string calls were most of their cost.
    size_t n = 0;
    for (int syllable = 0; syllable < 3; syllable++, g = rotr16(g, 5))
        for (const char* p = NameSyllables[(g >> 2) & 31]; *p; p++) out[n++] = *p;
    out[n] = 0;
    // Every syllable starts with a lower-case letter.
    out[0] ^= 0x20;
}

void starNameById(SystemId id, char out[20]) {
    starName(systemSectorX(id), systemSectorY(id), systemStarIndex(id), out);
}

int32_t findSpecialSector(uint32_t x, uint32_t y, int32_t entries) {
    // The special sectors lie around home: any sector outside the box that holds them all is
    // none of them, without a look at the list (the map and the name search ask for every
    // sector and star they touch).
    static const SpecialBox box = boxAroundSpecialSectors();
    if (x < box.x0 || x > box.x1 || y < box.y0 || y > box.y1) return -1;
    for (int32_t i = 0; i < entries; i++)
        if (SpecialSectors[i][0] == x && SpecialSectors[i][1] == y) return i;
    return -1;
}

StarRecord specialStarRecord(int32_t i) {
    const SpecialStar& s = SpecialStars[i];
    return StarRecord{s.z, s.y, s.x, 0, s.type, s.multiplicity};
}
