// The body generator: a system's stars, planets and moons, placed on their orbits level by level.
// Every random word is drawn in a fixed order; a single slip would change whole systems.
#include "galaxy/bodies.h"

#include "galaxy/bodygen.h"
#include "galaxy/economy.h"
#include "galaxy/handmade.h"

#include <cstdio>
#include <cstring>

// Reset by each generateSystem. starsMade picks the next star letter, and overflow makes the
// returned count negative.
thread_local GenerationCounters lastGeneration;
// The one generator state that every function here reads and advances. fillOrbits saves s0, s1 and
// depth around each child level and restores them afterwards.
thread_local GenState gen;

namespace {

// Callers pass 3, 5 and 16. n must lie in 1..31, because a shift by 32 is undefined.
uint32_t rotl(uint32_t v, int n) {
    return (v << n) | (v >> (32 - n));
}

// The suffix counters of one orbit level: planets, moons, and deeper satellites.
struct NameCounters {
    uint32_t planets, moons, deeper;
};

// Names body i by its kind. A star (mass 17000000 or more) takes the level name plus a letter, and
// the letter comes from the count after the increment, so a second star gets 'B'. A body under a
// parent with depth flag 0x80 gets its seed from s1 and a settlement name. Anything else takes a
// suffix from the counters.
void nameBody(int32_t i, uint32_t mass, uint32_t parent, const char* parentName,
              NameCounters& counters) {
    Body& b = gen.bodies[i];
    char name[64];
    if (mass >= 17000000) {
        // A star: the orbit level's name, a space, and its letter when it orbits something.
        lastGeneration.starsMade++;
        if (parent != 0)
            std::snprintf(name, sizeof name, "%s %c", parentName,
                          'A' - 1 + lastGeneration.starsMade);
        else
            std::snprintf(name, sizeof name, "%s ", parentName);
        copyName(b.name, name);
    } else if (parent != 0 && (gen.bodies[parent - 1].depthFlags & 0x80)) {
        b.seed = gen.s1;
        nameSettlement(i, 10);
    } else {
        // The root has no parent to take a stem from; it takes the orbit level's name.
        const char* stem = parent != 0 ? gen.bodies[parent - 1].name : parentName;
        // Depth 0 numbers planets 1, 2, 3. Depth 1 letters moons a, b, c. Deeper levels use digits
        // from '1'. The counters are the calling fillOrbits level's own copy, taken by reference.
        if (gen.depth == 0)
            std::snprintf(name, sizeof name, "%s%u", stem, ++counters.planets);
        else if (gen.depth == 1)
            std::snprintf(name, sizeof name, "%s%c", stem, 'a' - 1 + ++counters.moons);
        else
            std::snprintf(name, sizeof name, "%s%c", stem, '0' + ++counters.deeper);
        copyName(b.name, name);
    }
}

// Heat from every luminous ancestor, each divided by the orbit radius of the body below it.
uint32_t heatFromAncestors(int32_t i) {
    // With one luminous ancestor the result is the square root of its scaled luminosity over the
    // radius. Several ancestors add as squares before the fourth root is taken. The steps limit
    // stops a parent chain that loops.
    BodyFloat sum = 0;
    int32_t j = i;
    uint32_t p = gen.bodies[i].parent;
    for (int steps = 0; p != 0 && p <= MaxBodies && steps < MaxBodies; steps++) {
        const Body& parent = gen.bodies[p - 1];
        if (parent.luminosity != 0) {
            BodyFloat q = bf::divide(bf::addExponent(bf::fromInt(parent.luminosity), 50),
                                     gen.bodies[j].orbitRadius);
            sum = bf::add(sum, bf::multiply(q, q));
        }
        j = static_cast<int32_t>(p) - 1;
        p = parent.parent;
    }
    return bf::toIntWide(bf::sqrt(bf::sqrt(sum)));
}

// Sets body i's orbit, mass, inclination and spin from the current s0 and s1 without drawing a
// word. When the scaled radius is 0, the orbit fields keep the zeros from the memset.
void placeOrbit(int32_t i, uint32_t parent, uint32_t orbitScale, uint32_t zone, uint32_t mass) {
    Body& b = gen.bodies[i];
    uint32_t r = bf::scale(orbitScale, zone);
    if (r != 0) {
        b.orbitRadius = bf::addExponent(bf::fromInt(r), 25);
        b.period = 0;
        if (parent != 0) {
            const Body& p = gen.bodies[parent - 1];
            BodyFloat rr = b.orbitRadius;
            // The components of a pair measure their orbit across the pair.
            if (p.bodyClass == BodyPairNode && static_cast<int32_t>(parent) >= i - 1)
                rr = bf::addExponent(rr, 1);
            b.period = orbitalPeriod(rr, p.mass);
        }
        b.phase = static_cast<uint16_t>(gen.s0 & 0xFFFF);
    }
    b.seed = gen.s1;
    lastGeneration.bodiesPlaced++;
    b.parent = static_cast<uint16_t>(parent);
    b.mass = bf::addExponent(bf::fromInt(mass), 63);
    b.eccentricity = 0;
    uint32_t u = gen.s0 & 0xFFFF;
    uint32_t w = ((u >> 3) | (u << 13)) & 0xFFFF;
    // u is rotated right by 3 within 16 bits and squared. The square is read as signed, so squares
    // of 2^31 or more give a negative inclination; the result lies in -2048..2047.
    int32_t inclination = static_cast<int32_t>(w * w) >> 20;
    if (parent != 0) inclination += gen.bodies[parent - 1].retrograde;
    b.inclination = static_cast<int16_t>(inclination);
    // Bit 15 of the seed's square sets retrograde to 0xFFFF, which makes spinFlags 3.
    b.retrograde = ((b.seed * b.seed) & 0x8000) ? 0xFFFF : 0;
    b.spinFlags = static_cast<uint8_t>(b.retrograde & 3);
    b.depthFlags = static_cast<uint8_t>(gen.depth);
    // Only bodies below 1000 take ancestor heat. heatFromAncestors relies on the parent set just
    // above.
    if (b.temperature < 1000) b.temperature += static_cast<uint16_t>(heatFromAncestors(i));
}

// Makes one body from its mass. Returns the class's zone value in the low 16 bits, or -1 when
// the list is full; *made receives the body's index, or -1.
int32_t makeBody(uint32_t mass, uint32_t parent, uint32_t orbitScale, uint32_t zone,
                 const char* parentName, NameCounters& counters, int32_t* made = nullptr) {
    if (made) *made = -1;
    if (gen.count >= MaxBodies) return -1;
    lastGeneration.bodiesMade++;
    int32_t i = gen.count;
    const MassClass& row = MassClassTable[massClassRow(mass)];
    Body& b = gen.bodies[i];
    b.luminosity = row.luminosity;
    b.bodyClass = row.bodyClass;
    b.temperature = row.temperature;
    b.model = row.model;
    nameBody(i, mass, parent, parentName, counters);
    placeOrbit(i, parent, orbitScale, zone, mass);
    // The body keeps its index; cities and starports of the post-step follow it.
    gen.count = i + 1;
    runPostStep(row.postStep, i, mass);
    if (made) *made = i;
    // Callers mask the result with 0xFFFF. A refused body's -1 therefore becomes 0xFFFF, and a
    // level started there ends after one draw because its first step passes 0xFFFF.
    return row.zone;
}

// With starsMade at 0, "Sol" becomes "Sol A,B", matching the letters its two star components take
// next. Names of 12 or more characters keep 11 characters and a dot.
void namePairNode(Body& node, const char* name) {
    char stem[20];
    if (std::strlen(name) < 12)
        std::snprintf(stem, sizeof stem, "%s ", name);
    else
        std::snprintf(stem, sizeof stem, "%.11s.", name);
    int32_t made = lastGeneration.starsMade;
    char full[32];
    std::snprintf(full, sizeof full, "%s%c,%c", stem, 'A' + made, 'B' + made);
    copyName(node.name, full);
}

// Two stars: a pair node with both components, or, for a giant, a smaller star orbiting it.
// Returns the zone where the pair's satellites start.
uint32_t makeStarPair(uint32_t parent, uint32_t mass, uint32_t orbitScale, uint32_t zone,
                      uint32_t spread, const char* name) {
    NameCounters fresh{0, 0, 0};
    // A mass of 0xFFFFFFEF or above, or one in 170000000..174999999, takes the giant branch
    // instead.
    if (mass < 0xFFFFFFEF && !(mass >= 170000000 && mass < 175000000)) {
        bodyGenNext();
        // f lies in 0xE000..0xFFFF, so the companion has from 7/8 up to almost all of mass. For
        // example, mass 0x10000000 with f 0xE000 gives 234881024.
        uint32_t f = (((gen.s0 & 0xFFFF) | 0xFFFF8000) >> 2) & 0xFFFF;
        uint32_t companion = (mass >> 16) * f;
        // Clamping to the star threshold means the companion is always named as a star.
        if (companion < 17000000) companion = 17000000;
        int32_t n = addBody();
        if (n >= 0) {
            Body& node = gen.bodies[n];
            // The node carries the summed mass, so orbits around the pair feel both components.
            placeOrbit(n, parent, orbitScale, zone, companion + mass);
            node.bodyClass = BodyPairNode;
            node.model = 23;
            namePairNode(node, name);
            int32_t primary, secondary;
            makeBody(mass, n + 1, orbitScale, spread, name, fresh, &primary);
            if (primary >= 0) {
                // Phases 0 and 32767 put the two components half a turn apart.
                gen.bodies[primary].phase = 0;
                node.luminosity = gen.bodies[primary].luminosity;
            }
            makeBody(companion, n + 1, orbitScale, spread, name, fresh, &secondary);
            if (secondary >= 0) {
                gen.bodies[secondary].phase = 32767;
                node.luminosity += gen.bodies[secondary].luminosity;
            }
        }
    } else {
        int32_t giant;
        makeBody(mass, parent, orbitScale, zone, name, fresh, &giant);
        if (giant >= 0) makeBody(mass >> 2, giant + 1, orbitScale, spread, name, fresh);
    }
    // This is returned whether or not any body was made.
    return spread * 8;
}

void fillOrbits(uint32_t parent, uint32_t seedWord, uint32_t zoneStart, uint32_t scaleA,
                uint32_t scaleB, const char* parentName, NameCounters counters) {
    // The doubling saturates at 0xFFFFFFFF instead of wrapping.
    uint32_t orbitScale = scaleA >= 0x80000000 ? 0xFFFFFFFF : scaleA * 2;
    uint32_t level = zoneCurve(zoneStart & 0xFFFF);
    uint32_t pos = zoneStart & 0xFFFF, step = 0;
    int stalls = 0;
    // pos walks the zone space. Each step adds about 3/8 of pos plus g, so orbits spread out
    // geometrically.
    while (pos + step <= 0xFFFF) {
        uint32_t g = ((bodyGenNext() & 0xFFFF) >> 3) + (seedWord & 0xFFFF);
        g = g < 0x10000 ? (g * pos) >> 16 : pos;
        // A level starting at zone 0 with g 0 would never move. It is flagged as overflow and
        // restarted at 8.
        if (g == 0 && pos == 0) {
            lastGeneration.overflow = true;
            g = 1;
            pos = 8;
            if (++stalls > 100) return;
        }
        step = (pos >> 2) + g + (pos >> 3);
        // A step past the zone space is skipped, and the loop test then ends the level.
        if (pos + step >= 0x10000) continue;

        uint32_t w = bodyGenNext() & 0xFFFF;
        w = (w * w) >> 16;
        // A signed 32-bit product: it wraps, and its upper half goes on as a bit pattern.
        int32_t d =
            static_cast<int32_t>((zoneCurve((pos + step) & 0xFFFF) - level) * ((w * w) >> 16));
        uint32_t dHigh = static_cast<uint32_t>(d >> 16);
        level = (level + dHigh) & 0xFFFF;
        // Masses of 32 or less make no body, but pos still advances.
        uint32_t mass = bf::scale(scaleB, dHigh);
        if (mass > 32) {
            // Small masses are made at an eighth of their size and restored for the child scale.
            // For example, 1000 gives a body of 125 and children scaled by 1000.
            if (mass < 15001) mass >>= 3;
            int32_t idx = gen.count;
            uint32_t half = static_cast<uint32_t>(static_cast<int32_t>(gen.primaryMass) >> 1);
            uint32_t zone = ((step >> 1) + pos) & 0xFFFF;
            uint32_t childZone;
            // A star is made singly unless two companions remain. With none left, its mass becomes
            // a random word times 259, which is at most 16973565 and so below the star threshold.
            // With one left, it is cut to half the primary, but no lower than 17000000.
            if (mass < 17000001 || gen.companionsLeft < 2) {
                if (mass > 17000000) {
                    if (gen.companionsLeft == 0) {
                        mass = (bodyGenNext() & 0xFFFF) * 259;
                    } else {
                        gen.companionsLeft--;
                        if (mass > half) mass = half < 17000001 ? 17000000 : half;
                    }
                }
                childZone = static_cast<uint32_t>(
                                makeBody(mass, parent, orbitScale, zone, parentName, counters)) &
                            0xFFFF;
            } else {
                if (mass > half) mass = half;
                bodyGenNext();
                makeStarPair(parent, mass, orbitScale, zone, (gen.s1 & 0xFFFF) >> 11, parentName);
                gen.companionsLeft -= 2;
                // A pair's satellites start at zone 0x3000 and scale from a quarter of the pair's
                // mass.
                childZone = 0x3000;
                mass >>= 2;
            }
            // The state is saved before the seed-word draw below. Everything the child level
            // draws, that word included, therefore leaves the following siblings unchanged.
            uint32_t s0 = gen.s0, s1 = gen.s1, depth = gen.depth;
            if (mass < 15001) mass <<= 3;
            // Children scale by the smaller of the mass and orbitScale/64. Under a star, depth
            // restarts at 0.
            uint32_t childScaleA = mass < (orbitScale >> 6) ? mass : orbitScale >> 6;
            if (mass < 17000001)
                gen.depth++;
            else
                gen.depth = 0;
            // A body refused at the limit has no record; its level still runs, with no name.
            char name[20] = "";
            if (idx < MaxBodies) std::memcpy(name, gen.bodies[idx].name, sizeof name);
            fillOrbits(idx + 1, bodyGenNext(), childZone, childScaleA, mass >> 7, name, counters);
            gen.s0 = s0;
            gen.s1 = s1;
            gen.depth = depth;
        }
        pos += step;
    }
}

} // namespace

uint32_t bodyGenNext() {
    // Each call advances both words. Callers use the returned s0, often only its low 16 bits, or
    // read s1 after the call.
    uint32_t t = gen.s0 + gen.s1;
    gen.s1 = rotl(t, 5);
    gen.s0 = rotl(gen.s0, 3) + t + gen.s1;
    return gen.s0;
}

int32_t addBody() {
    // Reserves the next slot but leaves it unfilled. Returns -1 once all MaxBodies slots are
    // taken.
    if (gen.count >= MaxBodies) return -1;
    return gen.count++;
}

BodyFloat orbitalPeriod(BodyFloat radius, BodyFloat parentMass) {
    // Takes the square root of radius cubed over the parent mass. It then keeps the high 16 bits
    // and multiplies the low 16 by 24283/32768 (about 0.741), so a low half of 0x8000 becomes
    // 24283.
    BodyFloat cube = bf::multiply(bf::multiply(radius, radius), radius);
    BodyFloat p = bf::sqrt(bf::divide(cube, parentMass));
    return (p & 0xFFFF0000) | ((((p & 0xFFFF) * 24283) >> 15) & 0xFFFF);
}

int32_t describeSystem(SystemId id, SystemDescriptor* out) {
    GalacticPos pos;
    int32_t index;
    uint8_t type, multiplicity;
    // -1 when no star has this id.
    if (findStar(id, &pos, &index, &type, &multiplicity) < 0) return -1;
    SystemEconomy economy = systemEconomy(id);
    out->development = economy.development;
    out->allegiance = economy.allegiance;
    starNameById(id, out->name);
    uint32_t x = static_cast<uint32_t>(pos.x), y = static_cast<uint32_t>(pos.y);
    // Type bit 0x80 gives seed 0, which generateSystem treats as a hand-made system.
    out->seed = (type & 0x80) ? 0 : rotl(y, 16) + x - static_cast<uint32_t>(pos.z);
    out->multiplicity = multiplicity & 7;
    uint32_t t = type & 15;
    // The upper five bits of multiplicity place the mass between this type's value and the next.
    // For example, a gap of 0x10000000 with multiplicity 0x80 adds 0x8000000, half the gap.
    out->primaryMass = StarTypeMass[t] + ((StarTypeMass[t + 1] - StarTypeMass[t]) >> 16) *
                                             ((multiplicity & 0xF8u) << 8);
    out->id = id;
    return 0;
}

int32_t generateSystem(SystemBodies bodies, SystemId id) {
    // The whole array and the counters are cleared first, so a star that cannot be found returns 0
    // with nothing left over from an earlier system.
    std::memset(bodies, 0, sizeof(Body) * MaxBodies);
    lastGeneration = GenerationCounters{0, 0, 0, 0, 0, 0, false};
    SystemDescriptor d;
    if (describeSystem(id, &d) < 0) return 0;
    if (d.seed == 0) return loadHandMadeSystem(bodies, id);

    gen = GenState{bodies,
                   0,
                   d.seed,
                   d.primaryMass,
                   d.primaryMass,
                   d.development,
                   d.allegiance,
                   id,
                   static_cast<int32_t>(d.multiplicity),
                   0};
    uint32_t m = d.primaryMass;
    NameCounters root{0, 0, 0};
    // A single star fills its orbits only when its class's zone value is nonzero.
    if (d.multiplicity == 0) {
        uint32_t zone = static_cast<uint32_t>(makeBody(m, 0, 0, 0, d.name, root)) & 0xFFFF;
        if (zone != 0) fillOrbits(1, bodyGenNext(), zone, m, m >> 8, d.name, root);
    } else if (d.multiplicity == 1) {
        gen.companionsLeft--;
        bodyGenNext();
        // m<<3 saturates when m's top three bits are set.
        uint32_t scaleA = (m >> 29) == 7 ? 0xFFFFFFFF : m << 3;
        uint32_t z = (gen.s1 & 0xFFFF) >> 3;
        uint32_t zone = makeStarPair(0, m, scaleA, 0, z, d.name);
        fillOrbits(1, bodyGenNext(), zone, scaleA, m >> 6, d.name, root);
    } else {
        bodyGenNext();
        uint32_t z = (gen.s1 & 0xFFFF) >> 8;
        makeStarPair(0, m, 0xFFFFFFFF, 0, z, d.name);
        gen.companionsLeft--;
        // With more than two companions remaining, the outer level's mass scale saturates.
        uint32_t scaleB = gen.companionsLeft > 2 ? 0xFFFFFFFF : m + 136000000;
        // Only the low 16 bits, which lie in 0xE000..0xFFFF, reach fillOrbits. The draw itself
        // still advances the random sequence.
        uint32_t seedWord = 0x3FFF0000 + ((((bodyGenNext() & 0xFFFF) | 0xFFFF8000) >> 2) & 0xFFFF);
        fillOrbits(1, seedWord, (z * 16) & 0xFFFF, 0xFFFFFFFF, scaleB, d.name, root);
    }
    // A negative result marks a stalled level; its magnitude is still the body count.
    return lastGeneration.overflow ? -gen.count : gen.count;
}

int32_t generateSystemOrFail(SystemId id, SystemBodies bodies) {
    // The arguments come in the opposite order to generateSystem. An overflow becomes -1, while 0
    // for an unknown star passes through unchanged.
    int32_t count = generateSystem(bodies, id);
    return count < 0 ? -1 : count;
}
