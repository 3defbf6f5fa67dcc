// The search behind the star map's Find entry.
#include "galaxy/findname.h"

#include "galaxy/content.h"

namespace {

char lowerAscii(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c;
}

bool equalNames(const char* text, const char* name) {
    return nameStartsWith(name, text) && nameStartsWith(text, name);
}

void found(FoundStar* out, uint32_t x, uint32_t y, uint32_t index, const StarRecord& star,
           const char* name) {
    out->id = makeSystemId(x, y, index);
    out->sectorX = static_cast<int32_t>(x);
    out->sectorY = static_cast<int32_t>(y);
    out->offsetX = -2 * star.x;
    out->offsetY = -2 * star.y;
    copyName(out->name, name);
}

bool findHandMade(const char* text, FoundStar* out) {
    for (int32_t i = 0; i < SpecialStarCount; i++) {
        if (!nameStartsWith(SpecialStars[i].name, text)) continue;
        int32_t s = handMadeStarSector(i);
        uint32_t x = SpecialSectors[s][0], y = SpecialSectors[s][1];
        loadCurrentSectorList(x, y);
        found(out, x, y, static_cast<uint32_t>(i - SpecialStarStart[s]), specialStarRecord(i),
              SpecialStars[i].name);
        return true;
    }
    return false;
}

// Found whatever the edition, as long as its star exists.
bool findOverride(const char* text, FoundStar* out) {
    if (!nameStartsWith(GatewayName, text) || !overrideStarExists()) return false;
    uint32_t x = systemSectorX(GatewayId), y = systemSectorY(GatewayId);
    int32_t index = static_cast<int32_t>(systemStarIndex(GatewayId));
    fillSectorStarList(x, y, sectorStarCount(x, y, 0));
    found(out, x, y, static_cast<uint32_t>(index), CurrentSectorList[index], GatewayName);
    return true;
}

bool findInSector(const char* text, uint32_t x, uint32_t y, FoundStar* out) {
    int32_t count = sectorStarCount(x, y, 0);
    char name[20];
    for (int32_t k = 0; k < count; k++) {
        starName(x, y, static_cast<uint32_t>(k), name);
        if (!equalNames(text, name)) continue;
        fillSectorStarList(x, y, count);
        found(out, x, y, static_cast<uint32_t>(k), CurrentSectorList[k], name);
        return true;
    }
    return false;
}

// Squares of growing size around the start; each ring passes over the sectors of inner rings.
const int32_t RingReach[4] = {4, 12, 32, 64};

struct GeneratedSearch {
    const char* text;
    FoundStar* out;
};

bool searchSector(uint32_t x, uint32_t y, void* context) {
    auto* search = static_cast<GeneratedSearch*>(context);
    return findInSector(search->text, x, y, search->out);
}

} // namespace

bool nameStartsWith(const char* name, const char* text) {
    for (; *text; text++, name++)
        if (!*name || lowerAscii(*text) != lowerAscii(*name)) return false;
    return true;
}

int32_t handMadeStarSector(int32_t i) {
    int32_t s = 0;
    while (i >= SpecialStarStart[s + 1]) s++;
    return s;
}

bool overrideStarExists() {
    return sectorStarCount(systemSectorX(GatewayId), systemSectorY(GatewayId), 0) >
           static_cast<int32_t>(systemStarIndex(GatewayId));
}

bool walkFindSectors(int32_t fromX, int32_t fromY,
                     bool (*visit)(uint32_t x, uint32_t y, void* context), void* context) {
    int32_t inner = -1;
    for (int32_t reach : RingReach) {
        for (int32_t dy = -reach; dy <= reach; dy++)
            for (int32_t dx = -reach; dx <= reach; dx++) {
                if (dx >= -inner && dx <= inner && dy >= -inner && dy <= inner) continue;
                uint32_t x = static_cast<uint32_t>(fromX) + static_cast<uint32_t>(dx);
                uint32_t y = static_cast<uint32_t>(fromY) + static_cast<uint32_t>(dy);
                if (visit(x, y, context)) return true;
            }
        inner = reach;
    }
    return false;
}

bool findStarByName(const char* text, int32_t fromX, int32_t fromY, FoundStar* out) {
    if (findHandMade(text, out) || findOverride(text, out)) return true;
    GeneratedSearch search = {text, out};
    return walkFindSectors(fromX, fromY, searchSector, &search);
}
