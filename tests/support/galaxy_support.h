// Helpers for the galaxy tests.
#pragma once

#include "galaxy/content.h"
#include "galaxy/sector.h"

#include <cctype>
#include <cstdint>
#include <functional>
#include <string>

// Sets galaxyVariant for a scope and restores it.
struct VariantScope {
    uint8_t saved;
    explicit VariantScope(uint8_t variant) : saved(galaxyVariant) { galaxyVariant = variant; }
    ~VariantScope() { galaxyVariant = saved; }
};

inline std::string starNameOf(SystemId id) {
    char name[20];
    starNameById(id, name);
    return name;
}

// The id of the first hand-made star whose name starts with `prefix` (any case), or 0.
inline SystemId firstHandMadeStarWithPrefix(const std::string& prefix) {
    int32_t s = 0;
    for (int32_t i = 0; i < SpecialStarCount; i++) {
        while (i >= SpecialStarStart[s + 1]) s++;
        std::string name = SpecialStars[i].name;
        if (name.size() < prefix.size()) continue;
        bool same = true;
        for (size_t k = 0; k < prefix.size(); k++)
            same = same && std::tolower(static_cast<unsigned char>(name[k])) ==
                               std::tolower(static_cast<unsigned char>(prefix[k]));
        if (same)
            return makeSystemId(SpecialSectors[s][0], SpecialSectors[s][1],
                                static_cast<uint32_t>(i - SpecialStarStart[s]));
    }
    return 0;
}

// Calls visit for every star of the generated (not special) sectors in [x0, x1) x [y0, y1), row by
// row, until it returns true; returns the id it stopped at, or 0.
inline SystemId visitGeneratedStars(uint32_t x0, uint32_t x1, uint32_t y0, uint32_t y1,
                                    const std::function<bool(SystemId, const StarRecord&)>& visit) {
    StarRecord stars[64];
    for (uint32_t y = y0; y < y1; y++)
        for (uint32_t x = x0; x < x1; x++) {
            if (findSpecialSector(x, y) >= 0) continue;
            int32_t n = generateSectorStars(stars, x, y);
            for (int32_t i = 0; i < n; i++)
                if (visit(makeSystemId(x, y, static_cast<uint32_t>(i)), stars[i]))
                    return makeSystemId(x, y, static_cast<uint32_t>(i));
        }
    return 0;
}
