// The orbit view: the bodies and ships of one system in perspective, turning about a focus.
#pragma once

#include <cstdint>

extern int32_t orbitFocus;
extern int32_t orbitViewCentre[3];
extern uint32_t dashPattern;

// player: the player's object index when a save game is loaded, else -1.
void drawOrbitView(int32_t player);
void drawOrbit(const int32_t centre[3], uint32_t radius, uint16_t angleA, uint16_t angleB);
