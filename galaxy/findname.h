// Finding a star by its name, as the star map's Find entry does: the hand-made stars by prefix,
// then the one name override by prefix, then the generated stars of the sectors in growing
// squares around a sector, by whole name. Nothing is indexed; a miss looks at every star of up
// to 129 x 129 sectors.
#pragma once

#include "galaxy/sector.h"

#include <bitset>
#include <cstdint>

struct FoundStar {
    SystemId id;
    int32_t sectorX, sectorY;
    int32_t offsetX, offsetY; // the view offsets that centre the star: -2 x its in-sector offsets
    char name[20];            // the star's full name
};

// Case-insensitive (ASCII). On success fills `out` and leaves the star's sector in the shared
// current-sector list; on a miss returns false and changes nothing. The generated stars are
// searched on all cores (so not from inside a parallelFor job); the first match in the search's
// order wins, as if the sectors were searched one after the other.
bool findStarByName(const char* text, int32_t fromX, int32_t fromY, FoundStar* out);

// The sectors whose generated stars the search looks at, in its order: squares of growing size
// around the start (reaching 4, 12, 32 and 64 sectors out), each row by row from the lowest y,
// each row from the lowest x, passing over the sectors of the smaller squares. Within a sector
// the stars go by index.
constexpr int32_t FindSectorCount = 129 * 129;
void findSearchSector(int32_t i, int32_t fromX, int32_t fromY, uint32_t* x, uint32_t* y);

// ---- The pieces of the search, for searches that list more than the first star ----------------

// Generated names by their syllables: a set of starNameSyllables triples (first << 10 | second <<
// 5 | third). A star is tested against it by its triple alone, without making its name.
typedef std::bitset<32 * 32 * 32> SyllableSet;
// The triples whose names, ignoring case (ASCII), are `text` (prefix false) or start with it
// (prefix true). Only names of three syllables count: no triple spells a hand-made name or the
// override's, and the override's star is tested by the syllables of its generated name.
void nameSpellings(const char* text, bool prefix, SyllableSet* out);

// True when `text` is the start of `name` (or all of it), ignoring case (ASCII).
bool nameStartsWith(const char* name, const char* text);
// The special sector that owns hand-made star i: the last one whose first star is i or before.
int32_t handMadeStarSector(int32_t i);
// The override's star is found only while its sector draws it (whatever the edition).
bool overrideStarExists();
