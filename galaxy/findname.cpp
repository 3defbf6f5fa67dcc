// The search behind the star map's Find entry.
#include "galaxy/findname.h"

#include "galaxy/content.h"
#include "galaxy/workpool.h"

#include <atomic>
#include <cstring>

namespace {

char lowerAscii(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c;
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

// ---- The generated stars ------------------------------------------------------------------------

struct WalkStep {
    int8_t dx, dy;
};

void sectorOf(const WalkStep& step, int32_t fromX, int32_t fromY, uint32_t* x, uint32_t* y) {
    *x = static_cast<uint32_t>(fromX) + static_cast<uint32_t>(static_cast<int32_t>(step.dx));
    *y = static_cast<uint32_t>(fromY) + static_cast<uint32_t>(static_cast<int32_t>(step.dy));
}

// Squares of growing size around the start; each passes over the sectors of the smaller ones.
// Made once, in static storage.
struct SearchWalk {
    WalkStep steps[FindSectorCount];
    SearchWalk() {
        const int32_t reaches[4] = {4, 12, 32, 64};
        int32_t n = 0, inner = -1;
        for (int32_t reach : reaches) {
            for (int32_t dy = -reach; dy <= reach; dy++)
                for (int32_t dx = -reach; dx <= reach; dx++)
                    if (dx < -inner || dx > inner || dy < -inner || dy > inner)
                        steps[n++] = WalkStep{static_cast<int8_t>(dx), static_cast<int8_t>(dy)};
            inner = reach;
        }
    }
};

const WalkStep* searchWalk() {
    static const SearchWalk walk;
    return walk.steps;
}

// How a syllable meets the rest of a text (in lower case): apart, the text ends within it, the
// text ends exactly with it, or the text goes on past it.
enum class Meet { Apart, Within, Exactly, Past };

Meet meet(const char* rest, const char* syllable) {
    for (; *syllable; syllable++, rest++) {
        if (!*rest) return Meet::Within;
        if (*rest != *syllable) return Meet::Apart;
    }
    return *rest ? Meet::Past : Meet::Exactly;
}

// Marks the names whose syllables from `depth` on (0 to 2) spell `rest`, or start with it; the
// syllables before are `triple`.
void addSpellings(const char* rest, int32_t depth, uint32_t triple, bool prefix, SyllableSet* out) {
    const int32_t after = 5 * (2 - depth); // bits of the syllables that follow this one
    for (uint32_t s = 0; s < 32; s++) {
        Meet m = meet(rest, NameSyllables[s]);
        uint32_t first = (triple << 5 | s) << after;
        if (m == Meet::Past && depth < 2)
            addSpellings(rest + std::strlen(NameSyllables[s]), depth + 1, triple << 5 | s, prefix,
                         out);
        else if (m == Meet::Exactly && depth == 2)
            out->set(first);
        else if ((m == Meet::Within || m == Meet::Exactly) && prefix) // any syllables may follow
            for (uint32_t i = 0; i < 1u << after; i++) out->set(first + i);
    }
}

// The search's sectors in pieces on all cores. Each piece goes through its sectors in order
// and stops at its first match or where an earlier piece already matched; the earliest match
// over all pieces (sector place x 64 + star index) is the one the search in order would find.
constexpr int32_t SectorsPerPiece = 512;

struct NameSearch {
    SyllableSet spellings;
    int32_t fromX, fromY;
    std::atomic<int64_t> first{INT64_MAX};
};

void searchPiece(int32_t piece, void* context) {
    NameSearch& search = *static_cast<NameSearch*>(context);
    const WalkStep* walk = searchWalk();
    int32_t end = std::min(FindSectorCount, (piece + 1) * SectorsPerPiece);
    for (int32_t i = piece * SectorsPerPiece; i < end; i++) {
        if (int64_t{i} * 64 >= search.first.load(std::memory_order_relaxed)) return;
        uint32_t x, y;
        sectorOf(walk[i], search.fromX, search.fromY, &x, &y);
        int32_t count = sectorStarCount(x, y, 0); // special sectors (negative) are passed over
        for (int32_t k = 0; k < count; k++) {
            // The override's star is called by the override's name in the default edition.
            if (galaxyVariant != 0 && makeSystemId(x, y, static_cast<uint32_t>(k)) == GatewayId)
                continue;
            if (!search.spellings[starNameSyllables(x, y, static_cast<uint32_t>(k))]) continue;
            int64_t place = int64_t{i} * 64 + k, seen = search.first.load();
            while (place < seen && !search.first.compare_exchange_weak(seen, place)) {
            }
            return;
        }
    }
}

bool findGenerated(const char* text, int32_t fromX, int32_t fromY, FoundStar* out) {
    NameSearch search;
    nameSpellings(text, false, &search.spellings);
    if (search.spellings.none()) return false; // no generated name is spelt so
    search.fromX = fromX;
    search.fromY = fromY;
    parallelFor((FindSectorCount + SectorsPerPiece - 1) / SectorsPerPiece, searchPiece, &search);
    int64_t first = search.first.load();
    if (first == INT64_MAX) return false;
    uint32_t x, y, k = static_cast<uint32_t>(first % 64);
    findSearchSector(static_cast<int32_t>(first / 64), fromX, fromY, &x, &y);
    char name[20];
    starName(x, y, k, name);
    fillSectorStarList(x, y, sectorStarCount(x, y, 0));
    found(out, x, y, k, CurrentSectorList[k], name);
    return true;
}

} // namespace

void nameSpellings(const char* text, bool prefix, SyllableSet* out) {
    out->reset();
    char lower[10];
    size_t n = 0;
    for (; text[n] && n < 9; n++) lower[n] = lowerAscii(text[n]);
    if (text[n]) return; // longer than any generated name
    lower[n] = 0;
    addSpellings(lower, 0, 0, prefix, out);
}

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

void findSearchSector(int32_t i, int32_t fromX, int32_t fromY, uint32_t* x, uint32_t* y) {
    sectorOf(searchWalk()[i], fromX, fromY, x, y);
}

bool findStarByName(const char* text, int32_t fromX, int32_t fromY, FoundStar* out) {
    return findHandMade(text, out) || findOverride(text, out) ||
           findGenerated(text, fromX, fromY, out);
}
