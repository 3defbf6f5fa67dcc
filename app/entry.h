// The star map's status-line entry (find a star, go to a sector, set the hyperspace range) and
// the animated flight of the view to a found star.
#pragma once

#include <cstdint>

struct FoundStar;

// EntryAdvisorRadius: the trade advisor's radius, typed as a range.
enum EntryKind : int32_t {
    EntryFind = 0,
    EntryNewSector = 1,
    EntryRange = 2,
    EntryAdvisorRadius = 3
};

struct EntryLine {
    uint8_t active;
    EntryKind kind;
    char text[65]; // after a successful Find: the found star's full name
    int32_t length;
    int32_t screen; // the screen it was started on (a ScreenMode): leaving that screen ends it
};
extern EntryLine Entry;

struct FlyTo {
    uint8_t active;
    uint8_t wander; // the endless search for the black hole: a new target on every arrival
    int32_t targetX, targetY;
    int32_t targetOffsetX, targetOffsetY;
};
extern FlyTo Flight;

void startEntry(EntryKind kind);
void entryCharacter(int32_t character);
// Ends the entry as Escape does: no longer active, its kind cleared, its text emptied.
void cancelEntry();
void flyToStep();
void stopFlyTo();

// The runtime's random numbers: x = x * 22695477 + 1 from 1, result (x >> 16) & 0x7FFF.
// Never re-seeded, so every run sees the same sequence.
extern uint32_t runtimeRandomState;
int32_t runtimeRandom();

// Looks for a star by name around sector (cx, cy); on success flies there (or jumps at once)
// and puts the star's full name into the entry text.
void findSystemByName(const char* text, int32_t cx, int32_t cy, int32_t jump);
// Flies to a found star (jumps at once when asked) as a successful Find does, and remembers it
// among the places visited.
void flyToStar(const FoundStar& star, int32_t jump);

// Brings a view offset back into -128..127 once, carrying a sector. True when it moved.
bool normaliseOffset(int32_t* offset, int32_t* sector);
