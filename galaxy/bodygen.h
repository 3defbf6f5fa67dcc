// Inside the body generator: the state of one generation run and the steps its files share.
// Not a contract for other modules; they use galaxy/bodies.h.
#pragma once

#include "galaxy/bodies.h"

#include <cstdint>

// What happens after a body of a mass class is placed.
enum PostStep : uint8_t {
    NoPostStep,
    AsteroidStep,
    SmallRockStep,
    PlanetoidStep,
    ThinAtmosphereStep,
    EarthLikeStep,
    GiantCollapseStep,
    QuarterCollapseStep,
    HalfCollapseStep,
};

struct MassClass {
    uint32_t upperBound; // the row applies below this mass; 0 marks the last row
    uint32_t luminosity;
    uint16_t bodyClass;
    uint16_t temperature;
    uint16_t model;
    uint16_t zone; // where the body's own satellites start
    PostStep postStep;
};
constexpr int MassClassCount = 24;
extern const MassClass MassClassTable[MassClassCount];
extern const uint32_t StarTypeMass[17];
extern const uint16_t ZoneCurve[256];

// The row of MassClassTable for an integer mass.
int massClassRow(uint32_t mass);
// 65535 from 16384 on, else ZoneCurve[v >> 6].
uint32_t zoneCurve(uint32_t v);

// One generation run. Nothing of it survives between runs except lastGeneration.
struct GenState {
    Body* bodies;
    int32_t count;
    uint32_t s0, s1;
    uint32_t primaryMass;
    uint32_t development;
    uint32_t allegiance;
    SystemId id;
    int32_t companionsLeft;
    uint32_t depth; // satellite depth of the orbit level being filled
};
extern thread_local GenState gen;

// The next free record, or -1 when all 60 are used (every writer refuses there).
int32_t addBody();
// sqrt(radius^3 / parent mass) with the mantissa scaled by 24283 / 32768.
BodyFloat orbitalPeriod(BodyFloat radius, BodyFloat parentMass);
// Gives body `index` a settlement name of `kind` from its seed.
void nameSettlement(int32_t index, int kind);
// Runs the mass class's post-step for body `index` of integer mass `mass`.
void runPostStep(PostStep step, int32_t index, uint32_t mass);
