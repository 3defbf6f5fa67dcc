// The hand-made systems: the store built from the content rows at start-up, and the conversion
// of one system's list into body records.
#include "galaxy/handmade.h"

#include "galaxy/bodygen.h"
#include "galaxy/content.h"

#include <cstdio>
#include <cstring>

// Raw records indexed by store position; a record with mass 0 ends a system's list, so bodies
// store mass + 1 and settlements a fixed nonzero mass word.
Body HandMadeStore[HandMadeStoreSize];

namespace {

// Seeds for records given without one; the supply is sequential, so records are built in order.
struct HandMadeSeeds {
    uint32_t a, b;
};
HandMadeSeeds seeds;

// Returns the current pair packed as high and low halves, then steps each half by a multiply and
// divide, keeping 16 bits. From the start values 4660 and 22136, the first seed is 4660 << 16 plus
// 22136, and the halves then become 52169 and 11057.
uint32_t nextHandMadeSeed() {
    uint32_t seed = (seeds.a << 16) + seeds.b;
    seeds.a = (seeds.a * 3179 / 39) & 0xFFFF;
    seeds.b = (seeds.b * 3137 / 39) & 0xFFFF;
    return seed;
}

uint32_t rotr(uint32_t v, int n) {
    return (v >> n) | (v << (32 - n));
}

// The record to fill, or null for a position outside the store.
Body* storeRecord(int32_t record) {
    // Out-of-range positions give null, so the adders drop such rows silently. An in-range record
    // is zeroed before filling, so any field a row does not set reads as 0.
    if (record < 0 || record >= HandMadeStoreSize) return nullptr;
    Body* b = &HandMadeStore[record];
    *b = Body{};
    return b;
}

constexpr uint32_t SettlementMassWord = 0xFFF60000;

} // namespace

void addHandMadeBody(int32_t record, uint32_t mass, uint32_t seed, int32_t eccentricity,
                     int32_t inclinationTenths, int32_t parent, uint32_t radius,
                     int32_t phaseDegrees, int32_t temperatureCelsius, int32_t spinFlags,
                     int32_t bodyClass, int32_t model, const char* name) {
    Body* b = storeRecord(record);
    if (!b) return;
    b->mass = mass + 1; // so that a massless body does not end the list
    // A given seed has its halves swapped. Only a zero seed draws from the sequence, so the seeds
    // drawn depend on the order of the seedless rows.
    b->seed = seed != 0 ? rotr(seed, 16) : nextHandMadeSeed();
    b->parent = static_cast<uint16_t>(parent);
    b->bodyClass = static_cast<uint16_t>(bodyClass);
    b->model = static_cast<uint16_t>(model);
    b->orbitRadius = radius;
    // A whole turn maps to 65536: 90 degrees gives 16384 here, and 450 tenths of a degree give
    // 8192 below.
    b->phase = static_cast<uint16_t>(static_cast<int64_t>(phaseDegrees) * 65536 / 360);
    b->eccentricity = static_cast<uint16_t>(eccentricity);
    b->inclination = static_cast<int16_t>(static_cast<int64_t>(inclinationTenths) * 65536 / 3600);
    // Stored as Celsius plus 273, so 20 gives 293.
    b->temperature = static_cast<uint16_t>(temperatureCelsius + 273);
    copyName(b->name, name ? name : "");
    b->spinFlags = static_cast<uint8_t>(spinFlags);
    // 0 when there is no parent, 1 when the parent is at position 1, and 2 for any other parent.
    b->depthFlags = static_cast<uint8_t>(parent < 2 ? parent : 2);
}

void addHandMadeSettlement(int32_t record, uint32_t seed, int32_t longitudeHundredths,
                           int32_t latitudeHundredths, int32_t parent, int32_t model,
                           const char* name) {
    Body* b = storeRecord(record);
    if (!b) return;
    b->mass = SettlementMassWord;
    // Unlike a body's seed, a given settlement seed is kept as it is.
    b->seed = seed != 0 ? seed : nextHandMadeSeed();
    b->parent = static_cast<uint16_t>(parent);
    b->model = static_cast<uint16_t>(model);
    b->bodyClass = BodyCity;
    // Longitude 0 sits at three quarters of a turn.
    int64_t longitude = static_cast<int64_t>(longitudeHundredths) * 65536 / 36000;
    // Longitude 90.00 (9000) gives 16384 and phase 32768. Longitude -90.00 wraps to 49152 and
    // gives phase 0.
    b->phase = static_cast<uint16_t>(49152 - (longitude & 0xFFFF));
    b->inclination = static_cast<int16_t>(static_cast<int64_t>(latitudeHundredths) * 65536 / 36000);
    b->temperature = 293;
    copyName(b->name, name ? name : "");
    b->depthFlags = 3;
}

void buildHandMadeStore() {
    // Zeroing the store and resetting the seed pair makes every build give the same records.
    // Positions that no row fills stay at mass 0 and end lists.
    std::memset(HandMadeStore, 0, sizeof HandMadeStore);
    seeds = HandMadeSeeds{4660, 22136};
    for (const HandMadeRow& r : HandMadeRows) {
        if (std::strcmp(r.kind, "settlement") == 0)
            addHandMadeSettlement(r.record, r.seed, r.longitude, r.latitude, r.parent, r.model,
                                  r.name);
        else
            addHandMadeBody(r.record, r.mass, r.seed, r.eccentricity, r.inclination, r.parent,
                            r.radius, r.phase, r.temperature, r.spinFlags, r.bodyClass, r.model,
                            r.name);
    }
}

int32_t loadHandMadeSystem(SystemBodies bodies, SystemId id) {
    // An id missing from the index gets the list that starts at the fallback record.
    int32_t first = HandMadeFallbackRecord;
    for (const HandMadeIndexEntry* e = HandMadeIndex; e->id != 0; e++)
        if (e->id == id) {
            first = e->firstRecord;
            break;
        }
    int32_t count = 0;
    // Copying stops at a zero-mass record, at the end of the store, or after MaxBodies entries.
    for (int32_t r = first; r < HandMadeStoreSize && count < MaxBodies; r++, count++) {
        const Body& src = HandMadeStore[r];
        if (src.mass == 0) break;
        Body& b = bodies[count];
        if (src.bodyClass == BodyCity) {
            // Settlements are copied raw, mass word included. The for step still advances both r
            // and count.
            b = src;
            lastGeneration.settlements++;
            continue;
        }
        b = Body{};
        // The stored mass + 1 is undone before the integer becomes a BodyFloat.
        b.mass = bf::addExponent(bf::fromInt(src.mass - 1), 63);
        b.seed = src.seed;
        b.parent = src.parent;
        b.bodyClass = src.bodyClass;
        b.model = src.model;
        b.orbitRadius = bf::addExponent(bf::fromInt(src.orbitRadius), 25);
        b.phase = src.phase;
        b.eccentricity = src.eccentricity;
        b.inclination = src.inclination;
        b.temperature = src.temperature;
        b.detailA = src.detailA;
        b.detailB = src.detailB;
        b.spinFlags = src.spinFlags;
        b.depthFlags = src.depthFlags;
        lastGeneration.bodiesMade++;
        lastGeneration.namedBodies++;
        if (src.bodyClass >= BodyTradingPost && src.bodyClass <= BodyOrbitalCity) {
            lastGeneration.settlements++;
            lastGeneration.starports++;
        }
        // A parent outside the list (never in the content) counts as massless.
        if (src.parent != 0) {
            // Parents are 1-based indices into the output. Only a parent already copied (index at
            // most count) supplies its mass.
            BodyFloat parentMass = src.parent <= count ? bodies[src.parent - 1].mass : 0;
            b.period = orbitalPeriod(b.orbitRadius, parentMass);
        }
        std::memcpy(b.name, src.name, sizeof b.name);
    }
    // When there is room, a zero mass after the last entry ends the list for readers.
    if (count < MaxBodies) bodies[count].mass = 0;
    return count;
}
