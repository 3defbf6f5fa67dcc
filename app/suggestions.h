// Suggestions while a name is typed into the Find entry: up to eight stars whose names start
// with the text stand above the status line, with their sectors and distances from the trade
// centre. Up and Down pick one, Enter flies to it (Ctrl+Enter jumps), Tab completes what the
// shown names share, and a click on one flies there. The Range and New Sector entries have none.
#pragma once

#include "galaxy/suggest.h"

#include <cstdint>

// Hotspot codes of the list's rows: this + the row.
constexpr int32_t SuggestionHotspot = 0xB000;

// Brings the list in line with the entry: a new search when the Find entry's text changed, none
// while the Find entry is closed. Called after every character and on ticks.
void updateSuggestions();
// On ticks: true when suggestions arrived that the screen does not show yet.
bool suggestionsArrived();

// Up and Down while the Find entry is open: pick the next or previous suggestion (past either
// end, none). True when the key was taken (the frame is composed).
bool suggestionKey(int32_t key);
// Tab, and Enter while a suggestion is picked. True when the character was taken.
bool suggestionCharacter(int32_t character);
// A click on one of the list's rows flies there (Ctrl held: jumps); the rows win over the star
// names under them, not over the toolbar. True when the click was on a row.
bool clickSuggestion(int32_t code, int32_t x, int32_t y);

// Draws the list above the entry's prompt, with a hotspot per row.
void drawSuggestions();

// The list as it stands (the entries below its count are complete) and the row picked, or -1.
const SuggestionSearch& currentSuggestions();
int32_t pickedSuggestion();
