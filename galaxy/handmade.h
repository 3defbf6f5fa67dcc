// The hand-made systems: body lists written out in readable units, converted into Body records
// when their system is generated.
#pragma once

#include "galaxy/bodies.h"

#include <cstdint>

constexpr int HandMadeStoreSize = 147;
constexpr int HandMadeFallbackRecord = 143;
// Raw records: mass + 1 (settlements 0xFFF60000), plain integer radius, other fields as Body.
extern Body HandMadeStore[HandMadeStoreSize];

struct HandMadeIndexEntry {
    SystemId id;
    int32_t firstRecord;
};
extern const HandMadeIndexEntry HandMadeIndex[12]; // ended by id 0

// Fills the store from the content rows, once, in their order (the seed supply is sequential).
void buildHandMadeStore();

void addHandMadeBody(int32_t record, uint32_t mass, uint32_t seed, int32_t eccentricity,
                     int32_t inclinationTenths, int32_t parent, uint32_t radius,
                     int32_t phaseDegrees, int32_t temperatureCelsius, int32_t spinFlags,
                     int32_t bodyClass, int32_t model, const char* name);
void addHandMadeSettlement(int32_t record, uint32_t seed, int32_t longitudeHundredths,
                           int32_t latitudeHundredths, int32_t parent, int32_t model,
                           const char* name);

// Copies a system's list into bodies; returns the count.
int32_t loadHandMadeSystem(SystemBodies bodies, SystemId id);
