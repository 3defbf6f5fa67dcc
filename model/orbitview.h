// The orbit view: the bodies and ships of one system in perspective, turning about a focus.
#pragma once

#include <cstdint>

extern int32_t orbitFocus;
extern int32_t orbitViewCentre[3];
extern uint32_t dashPattern;

// player: the player's object index when a save game is loaded, else -1.
void drawOrbitView(int32_t player);
void drawOrbit(const int32_t centre[3], uint32_t radius, uint16_t angleA, uint16_t angleB);

// The orbit size of an object record (the size field with its exponent offset of 25 taken off).
uint32_t orbitRadiusOf(const uint8_t* record);
// A point of an orbit's circle (a point of the orbit table, a circle of about 64) at the orbit's
// radius and orientation, relative to the orbit's centre.
void orbitPoint(const int32_t local[3], uint32_t radius, uint16_t angleA, uint16_t angleB,
                int32_t out[3]);
// Where a body sits on its drawn orbit: in the middle of the orbit's gap.
constexpr int32_t OrbitGapPoint[3] = {0, 0, 64};
