// Name suggestions as the player types: every star whose name starts with a text, in the order
// the Find entry would reach them. First the hand-made stars (table order), then the override,
// then the generated stars of the sectors Find searches, in its order of squares around a sector.
// The first two parts cost nothing; the generated part tests every star of up to 129 x 129
// sectors (by its name's syllables, making only the names that match), so the shell runs it on a
// thread of its own and shows the list as it fills.
#pragma once

#include "galaxy/findname.h"
#include "galaxy/workpool.h"

#include <atomic>
#include <cstdint>

// A text longer than this starts no name.
constexpr int32_t MaxSuggestionText = 19;

struct Suggestion {
    FoundStar star; // where Find would take the map: the sector, the view offsets, the full name
    int8_t height;  // the star's height byte, for its distance from the trade centre
};

// A text suggestions are made for: 1 to MaxSuggestionText characters.
bool suggestionTextAccepted(const char* text);

// Calls take for each suggestion in order, at most max of them, and returns how many it made.
// A star is listed once (its id), but stars that share a name each have their own entry.
// A control asked to stop ends the search early (the suggestions so far were taken).
int32_t listSuggestions(const char* text, int32_t fromX, int32_t fromY, int32_t max,
                        void (*take)(const Suggestion& found, void* context), void* context,
                        const TaskControl* control = nullptr);

// A search that fills its list as it goes: the hand-made names and the override at once, the
// generated names on a background task. The window's thread reads the list while it grows.
constexpr int32_t MaxSuggestionsShown = 8;

struct SuggestionSearch {
    char text[MaxSuggestionText + 1];
    int32_t fromX, fromY;
    Suggestion found[MaxSuggestionsShown];
    std::atomic<int32_t> count{0}; // entries of found that are complete
    BackgroundTask task;
};

// Stops the search that runs and starts one for the text (none for a text not accepted).
// The suggestions that need no search are in the list when it returns.
void startSuggestionSearch(SuggestionSearch* search, const char* text, int32_t fromX,
                           int32_t fromY);
// How many suggestions the list holds now; entries below it never change until the next start.
int32_t suggestionsReady(const SuggestionSearch* search);
// True while the background part still looks for names.
bool suggestionSearchRunning(SuggestionSearch* search);
// Stops the search and empties the list.
void clearSuggestionSearch(SuggestionSearch* search);
