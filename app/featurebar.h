// The feature buttons: a column at the right edge of the star map, above the toolbar, for the
// features beyond the map's first keys (jump route, trade advisor, colour modes, star filter).
// The column stays out of sight until one of those keys is first used; each button then acts as
// its key, like the toolbar's.
#pragma once

#include <cstdint>

// The keys of the buttons, top to bottom: J route, B trade advisor, O colour mode, U filter.
extern const char FeatureKeys[5]; // "JBOU"

// True for a key that one of the buttons stands for.
bool isFeatureKey(int32_t key);

// Draws the column on the star map when it is shown, registering its buttons from hotspot slot
// `slot` on; returns the next free slot.
int32_t drawFeatureBar(int32_t slot);
