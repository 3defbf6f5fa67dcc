// The bodies of a star system: companion stars and the nodes that pair them, planets, moons,
// surface cities and orbital starports, generated from the star record and the economy row, or
// taken from a hand-made list.
#pragma once

#include "galaxy/bodyfloat.h"
#include "galaxy/sector.h"

#include <cstdint>

struct Body {
    BodyFloat mass; // 10^22 kg with 63 added to the exponent; a mass word of 0 ends the list
    uint32_t seed;
    uint16_t parent;    // index of the parent + 1; 0 for the root
    uint16_t bodyClass; // BodyClass
    uint16_t model;
    uint16_t unused0;
    BodyFloat orbitRadius; // 25 added to the exponent; 0 for no orbit
    uint16_t phase;        // 65536 = one turn
    uint16_t unused1;
    BodyFloat period;
    uint32_t displayLink; // the orbit view's object slot, when it shows this body
    uint32_t luminosity;
    uint16_t eccentricity; // thousandths
    int16_t inclination;   // 16384 = 90 degrees
    uint16_t temperature;  // kelvin
    char name[20];
    uint16_t detailA, detailB;
    uint8_t spinFlags;
    uint8_t depthFlags; // satellite depth; bit 7: carries a settlement name or is a starport
    uint16_t unused2;
    uint16_t retrograde;
};

constexpr int MaxBodies = 60;
typedef Body SystemBodies[MaxBodies];

enum BodyClass : uint16_t {
    BodyPairNode = 0,
    BodyAsteroid = 1,
    BodyBrownDwarf = 17,
    BodyFirstStar = 18,
    BodyLastStar = 31,
    BodyTradingPost = 32,
    BodyStation = 33,
    BodyOrbitalCity = 34,
    BodyCity = 35,
};
extern const char* const BodyClassLabels[36];

// The generator's input.
struct SystemDescriptor {
    uint32_t seed; // 0: the system has a hand-made list
    uint32_t primaryMass;
    uint32_t multiplicity;
    SystemId id;
    uint32_t development;
    uint32_t allegiance;
    char name[20];
};
int32_t describeSystem(SystemId id, SystemDescriptor* out);

// Counters of the last generation that the pages read.
struct GenerationCounters {
    int32_t bodiesPlaced, bodiesMade, settlements, starports, starsMade, namedBodies;
    bool overflow;
};
extern thread_local GenerationCounters lastGeneration;

// Clears the 60 records and generates the system. Returns the number of bodies, 0 when the star
// does not exist, or the negated number when the orbit filler gave up.
int32_t generateSystem(SystemBodies bodies, SystemId id);
// The count, or -1 when generateSystem returned a negative number.
int32_t generateSystemOrFail(SystemId id, SystemBodies bodies);

uint32_t bodyGenNext();
