// Names of settlements, starports and settled worlds: a place pattern from a pool, with a
// person's name put in for its placeholder, both picked by a generator seeded from the body.
#include "galaxy/bodygen.h"
#include "galaxy/content.h"

#include <cstdio>
#include <cstring>

namespace {

uint32_t rotr(uint32_t v, int n) {
    return (v >> n) | (v << (32 - n));
}

// The pool marks where the person's name goes with these three bytes.
const char PersonPlaceholder[] = "\xFF\x30\x16";

struct NamePicker {
    uint32_t a, b;

    explicit NamePicker(uint32_t seed) {
        a = seed;
        b = rotr(seed, 16);
        a += b;
        b = rotr(b, 25);
        a += b;
        b = rotr(b, 28);
        a += b;
    }
    uint32_t pick(uint32_t n) {
        a += b;
        b = rotr(b, 27);
        a += b;
        a = rotr(a, 16);
        return ((a & 0xFFFF) * n) >> 16;
    }
};

const char* placePattern(int kind, NamePicker& r) {
    switch (kind) {
    case 6: return PoolA19[r.pick(19)];
    case 7: return PoolB11[r.pick(11)];
    case 8: return PoolC24[r.pick(24)];
    case 9: return PoolD34[r.pick(34)];
    case 10: return PoolE16[r.pick(16)];
    case 11: return PoolG19[r.pick(19)];
    case 12: return PoolH7[r.pick(7)];
    case 13: return PoolI9[r.pick(9)];
    case 14: r.pick(1); return "Police";
    case 15: return PoolP88[r.pick(88)];
    case 16: return PoolJ11[r.pick(11)];
    case 17: return PoolK17[r.pick(17)];
    default: return "UNDEFINED";
    }
}

} // namespace

void nameSettlement(int32_t index, int kind) {
    lastGeneration.namedBodies++;
    Body& body = gen.bodies[index];
    body.depthFlags |= 0x80;
    NamePicker r(body.seed);
    // Alliance systems of the default edition name their worlds and settlements their own way.
    if (galaxyVariant != 0 && gen.allegiance == 3) {
        if (kind == 8 || kind == 9) kind = 16;
        if (kind == 6 || kind == 7) kind = 17;
    }
    char person[48];
    if (kind == 16 || kind == 17) {
        std::snprintf(person, sizeof person, "%s", PoolP88[r.pick(88)]);
    } else if ((r.a & 0xFF) < 25) {
        const char* first = PoolF10[r.pick(10)];
        std::snprintf(person, sizeof person, "%ss%s", first, (r.a & 0x800) ? "" : "on");
    } else {
        std::snprintf(person, sizeof person, "%s", PoolS138[r.pick(138)]);
    }
    const char* pattern = placePattern(kind, r);
    char name[128];
    const char* mark = std::strstr(pattern, PersonPlaceholder);
    if (mark)
        std::snprintf(name, sizeof name, "%.*s%s%s", static_cast<int>(mark - pattern), pattern,
                      person, mark + 3);
    else
        std::snprintf(name, sizeof name, "%s", pattern);
    copyName(body.name, name);
}
