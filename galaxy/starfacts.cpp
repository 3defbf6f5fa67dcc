// A star's facts from its economy row; its starport from its generated system, which is generated
// only where the development allows settlements.
#include "galaxy/starfacts.h"

#include "galaxy/bodies.h"
#include "galaxy/economy.h"
#include "galaxy/tradeadvisor.h"

#include <cstring>

StarFacts starFacts(SystemId id, uint8_t typeByte, bool withStarport) {
    const EconomyRow& row = economyRow(id);
    StarFacts f;
    f.population = row.population;
    f.techLevel = static_cast<uint8_t>(techLevel(row));
    f.government = static_cast<uint8_t>(row.government & 63);
    f.allegiance = static_cast<uint8_t>((row.government >> 6) & 7);
    f.starport =
        withStarport && settlementsPossible(id, typeByte, row.development) && systemHasStarport(id);
    return f;
}

void sectorFacts(uint32_t x, uint32_t y, const StarRecord* stars, int32_t count, SectorFacts* out) {
    std::memset(out, 0, sizeof *out);
    for (int32_t k = 0; k < count; k++) {
        const StarRecord& s = stars[k];
        out->star[s.index & 63] = starFacts(makeSystemId(x, y, s.index), s.type, true);
    }
}
