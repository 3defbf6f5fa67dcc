// A generated system as orbit-view objects, for the orbit view of a system without a save game.
#pragma once

#include "galaxy/bodies.h"

#include <cstdint>

// Fills the orbit view's object table from a generated system; returns the lowest slot used
// minus 1, or 0 when there is no table.
int32_t buildOrbitObjects(SystemBodies bodies);
