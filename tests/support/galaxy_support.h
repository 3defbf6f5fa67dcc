// Helpers for the galaxy tests.
#pragma once

#include "galaxy/content.h"
#include "galaxy/sector.h"

#include <cctype>
#include <cstdint>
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
