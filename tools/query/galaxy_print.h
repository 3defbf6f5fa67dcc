// Printing shared by the galaxy subcommands.
#pragma once

#include "galaxy/bodies.h"

#include <cstdint>

// One body record as a line: i, mass, seed, parent, class, model, orbitRadius, phase, period,
// luminosity, eccentricity, inclination, temperature, spinFlags, depthFlags, retrograde,
// detailA, detailB, name.
void printBodyRecord(int32_t i, const Body& b);
