// What a planet becomes after it is placed: its final class and model from its temperature and
// the system's development, with its surface cities and orbital starports; and the collapse of
// giant stars.
#include "galaxy/bodygen.h"

namespace {

uint32_t rotl(uint32_t v, int n) {
    return (v << n) | (v >> (32 - n));
}

// Caps cities and starports together for one generation. The cap is checked against
// lastGeneration.settlements before each one is added.
constexpr int MaxSettlements = 18;

// Starport kinds: trading post, station, orbital city, and the two special ones.
enum StarportKind { TradingPost, Station, OrbitalCity, SpecialPostA, SpecialPostB };

// Each kind's class and its models, picked by bits 8..9 of the generator's first word.
struct StarportStyle {
    uint16_t bodyClass;
    uint8_t models[4];
};
// Indexed by StarportKind. The two special kinds use one model whatever the bits.
const StarportStyle StarportStyles[5] = {
    {BodyTradingPost, {72, 75, 76, 78}}, {BodyStation, {73, 78, 77, 76}},
    {BodyOrbitalCity, {80, 80, 74, 74}}, {BodyTradingPost, {69, 69, 69, 69}},
    {BodyTradingPost, {79, 79, 79, 79}},
};

// Surface cities of body c: one to four, from copies of the generator words.
void addCities(int32_t c, uint32_t factor) {
    if (lastGeneration.settlements >= MaxSettlements) return;
    // n comes from the low 16 bits of s1 times factor, over 65536, capped at 3, and the loop makes
    // n + 1 cities. Factor 0 gives one city; low bits 32768 with factor 3 give n = 1, so two
    // cities.
    uint32_t n = ((gen.s1 & 0xFFFF) * factor) >> 16;
    if (n > 3) n = 3;
    // The sequence steps local copies, not gen's words. Each step's a becomes one city's seed.
    uint32_t a = gen.s0, b = gen.s1;
    for (uint32_t k = 0; k <= n && lastGeneration.settlements < MaxSettlements; k++) {
        b = b + a;
        a = rotl(rotl(a, 5) + b, 16) + b;
        int32_t i = addBody();
        // A failed addBody ends the cities early.
        if (i < 0) return;
        Body& city = gen.bodies[i];
        city.bodyClass = BodyCity;
        city.mass = 0x00390000;
        city.parent = static_cast<uint16_t>(c + 1);
        city.seed = a;
        city.inclination = 1;
        city.phase = 1;
        city.model = 1;
        lastGeneration.bodiesPlaced++;
        nameSettlement(i, 6);
        lastGeneration.settlements++;
    }
}

void addStarport(int32_t c, int kind) {
    if (lastGeneration.settlements >= MaxSettlements) return;
    int32_t i = addBody();
    if (i < 0) return;
    lastGeneration.settlements++;
    lastGeneration.starports++;
    Body& port = gen.bodies[i];
    const Body& parent = gen.bodies[c];
    const StarportStyle& style = StarportStyles[kind];
    port.bodyClass = style.bodyClass;
    port.model = style.models[(gen.s0 >> 8) & 3];
    // One deeper than the parent's low seven depth bits, with bit 7 set. A parent at depth 2 gives
    // 3 plus 128.
    port.depthFlags = static_cast<uint8_t>(((parent.depthFlags & 127) + 1) | 128);
    port.mass = 0x00390000;
    port.parent = static_cast<uint16_t>(c + 1);
    port.seed = gen.s0;
    port.orbitRadius = 0x00227FFF;
    port.period = orbitalPeriod(port.orbitRadius, parent.mass);
    // The special kinds get a fixed placeholder name instead of a generated one.
    if (kind <= OrbitalCity)
        nameSettlement(i, 7);
    else
        copyName(port.name, "????");
}

// 1 or 2 by the development thresholds, one lower below 50.
int starportKind(uint32_t d, uint32_t bigFrom) {
    // With bigFrom 180: d 40 gives 0 (TradingPost), d 100 gives 1 (Station), and d 200 gives 2
    // (OrbitalCity).
    return (d < bigFrom ? 1 : 2) - (d < 50 ? 1 : 0);
}

void thinAtmosphere(int32_t i) {
    Body& b = gen.bodies[i];
    uint32_t d = gen.development;
    // The tests below see the raised temperature: 240 becomes 260 and falls in the temperate band.
    b.temperature += 20;
    uint32_t t = b.temperature;
    if (d >= 20 && t >= 258 && t <= 313) {
        if (t < 295) b.temperature = 295;
        b.model = 126;
        b.bodyClass = 9;
        nameSettlement(i, 8);
        addCities(i, d >> 6);
        if (d >= 30) addStarport(i, starportKind(d, 180));
        return;
    }
    b.model = 121;
    b.bodyClass = 4;
    if (t > 530) return;
    // Named only when not above 530 and warm enough for the development. For example, 200 with d
    // 10 passes the second test but makes no cities, which need d 30.
    if (!((d >= 200 && t >= 160) || (t >= 180 && d >= 7) || (d >= 250 && t >= 136))) return;
    nameSettlement(i, 10);
    if (d >= 30) addCities(i, 0);
    if (d >= 100) addStarport(i, d >= 170 ? Station : TradingPost);
}

// A settled world: its name, its cities, and starports where development allows.
void settledWorld(int32_t i, uint32_t cityShift) {
    Body& b = gen.bodies[i];
    uint32_t d = gen.development;
    // The temperature is raised to at least 295 and never lowered.
    if (b.temperature < 295) b.temperature = 295;
    b.model = 126;
    b.bodyClass = 11;
    nameSettlement(i, 8);
    addCities(i, d >> cityShift);
    if (d >= 30) addStarport(i, starportKind(d, 242));
}

bool isSpecialWorldSystem(SystemId id) {
    return id == 0x1AA89738 || id == 0x02AE1718 || id == 0x0EB6973D;
}

// The lowest development at which a post-step below makes a city: the life-bearing world's.
// Every other city and starport needs more, but for the special worlds' starports.
constexpr uint32_t FirstSettledDevelopment = 16;

void earthLike(int32_t i, uint32_t mass) {
    Body& b = gen.bodies[i];
    uint32_t d = gen.development;
    uint32_t t = b.temperature;
    if (t >= 314) {
        b.model = 123;
        b.bodyClass = 12;
        b.temperature = static_cast<uint16_t>(t + (mass >> 1));
    } else if (t >= 216) {
        b.temperature += 35;
        t = b.temperature;
        // Draws one generator word for the life test and the model bits. The draw happens on every
        // pass through this band, so all later draws shift.
        bodyGenNext();
        uint32_t s0 = gen.s0;
        // A signed compare of a quarter of s0's low byte against t minus 250. With t at 290 the
        // limit is 40, so a low byte of 156 (giving 39) means life.
        if (static_cast<int32_t>((s0 & 0xFF) >> 2) <= static_cast<int32_t>(t) - 250) {
            // Indigenous life.
            if (d < 4) return;
            nameSettlement(i, 9);
            if (d < 16) return;
            // This model survives only for t from 281 to 308 with s0's low four bits not all set.
            // In every other case the later assignments replace it.
            if ((s0 & 0xF0) == 0xF0) b.model = 132;
            if (t <= 280) {
                b.model = 127;
                addCities(i, d >> 6);
                if (d >= 40) addStarport(i, d >= 80 ? Station : TradingPost);
                return;
            }
            if (t > 308) b.model = 131;
            if (t > 338) b.model = 130;
            if ((s0 & 15) == 15) b.model = 128;
            addCities(i, d >> 5);
            if (d >= 30) addStarport(i, starportKind(d, 242));
        } else if (d < 120) {
            b.model = 128;
            b.bodyClass = 8;
        } else {
            settledWorld(i, 5);
        }
    } else if (t >= 170) {
        b.temperature += 25;
        if (d >= 200) {
            settledWorld(i, 5);
            return;
        }
        b.model = 123;
        b.bodyClass = 6;
        // Only in a non-default variant and in the listed systems. The special starports also need
        // the exact body seed.
        if (galaxyVariant == 0 || !isSpecialWorldSystem(gen.id)) return;
        b.model = 133;
        if (gen.id == 0x02AE1718 && b.seed == 0x5B5FF290) addStarport(i, SpecialPostA);
        if (gen.id == 0x0EB6973D && b.seed == 0x70740190) addStarport(i, SpecialPostB);
    } else if (t >= 66 && t <= 123) {
        b.temperature += 22;
        b.model = 124;
        b.bodyClass = 7;
    } else {
        thinAtmosphere(i);
    }
}

void giantCollapse(int32_t i) {
    // Skipped while two or fewer bodies have been placed.
    if (lastGeneration.bodiesPlaced <= 2) return;
    Body& b = gen.bodies[i];
    b.model = 148;
    b.bodyClass = 25;
    b.luminosity = 994;
    b.temperature = 11273;
    // Lowers the mass word's exponent by one.
    b.mass = bf::addExponent(b.mass, -1);
}

bool drawsNegative() {
    // Advances the generator. The result is true when the word's top bit is set.
    return static_cast<int32_t>(bodyGenNext()) < 0;
}

} // namespace

bool settlementsPossible(SystemId id, uint8_t typeByte, uint32_t development) {
    // Bit 7 of the type byte is enough on its own, whatever the development.
    return (typeByte & 0x80) || development >= FirstSettledDevelopment || isSpecialWorldSystem(id);
}

void runPostStep(PostStep step, int32_t i, uint32_t mass) {
    Body& b = gen.bodies[i];
    uint32_t d = gen.development;
    uint32_t t = b.temperature;
    switch (step) {
    case NoPostStep: break;
    case AsteroidStep:
        // The asteroid's mass is replaced by a fixed word, whatever it was.
        b.mass = 0x00380000;
        if (t >= 220 && d >= 50) nameSettlement(i, 10);
        break;
    case SmallRockStep:
        if (t >= 220 && d >= 51) {
            nameSettlement(i, 10);
            if (d >= 80) addCities(i, 0);
        }
        break;
    case PlanetoidStep:
        if (t < 150 || t > 500) break;
        // Passes with d of 200 or more, or with t at least 200 and d above 8. t 180 needs d 200,
        // while t 250 passes with d 9.
        if (d < 200 && (t < 200 || d <= 8)) break;
        nameSettlement(i, 10);
        if (d >= 45) addCities(i, 0);
        if (d >= 150) addStarport(i, TradingPost);
        break;
    case ThinAtmosphereStep: thinAtmosphere(i); break;
    case EarthLikeStep: earthLike(i, mass); break;
    case GiantCollapseStep: giantCollapse(i); break;
    case QuarterCollapseStep:
        // The second draw happens only when the first is negative, so one or two words are drawn.
        if (drawsNegative() && drawsNegative()) giantCollapse(i);
        break;
    case HalfCollapseStep:
        if (drawsNegative()) giantCollapse(i);
        break;
    }
}
