// The hand-made stars as their systems show them: the planet page's primary is the kind of star
// the trade page names, the system holds as many stars as the trade page counts, and the texts
// that count a system's stars count the same.
#include "galaxy/bodies.h"
#include "galaxy/economy.h"
#include "galaxy/handmade.h"
#include "galaxy/tradepage.h"
#include "support/galaxy_support.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The class the body generator gives each star type's own mass, which the mass fraction of a
// hand-made star must not carry it out of.
const int TypeClass[16] = {18, 20, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 31, 31, 0};

bool isStarClass(int c) {
    return c >= 18 && c <= 31;
}

struct StarSystem {
    SystemId id;
    StarRecord star;
    std::string name;
};

// Every star of the special sectors in the active variant, as the map lists them.
std::vector<StarSystem> handMadeStars() {
    std::vector<StarSystem> stars;
    StarRecord list[64];
    for (int s = 0; s < SpecialSectorCount; s++) {
        if (SpecialStarStart[s + 1] == SpecialStarStart[s]) continue;
        uint32_t x = SpecialSectors[s][0], y = SpecialSectors[s][1];
        int32_t n = generateSectorStars(list, x, y);
        for (int32_t i = 0; i < n; i++) {
            SystemId id = makeSystemId(x, y, static_cast<uint32_t>(i));
            stars.push_back({id, list[i], starNameOf(id)});
        }
    }
    return stars;
}

class StarSystems : public ::testing::Test {
  protected:
    static void SetUpTestSuite() { buildHandMadeStore(); }
    SystemBodies bodies;

    // The bodies of a system; fails the test when there are none.
    int32_t generate(const StarSystem& s) {
        int32_t count = generateSystem(bodies, s.id);
        EXPECT_GT(count, 0) << s.name;
        return count;
    }

    // How many stars the planet page lists for a system.
    int starBodies(const StarSystem& s) {
        int32_t count = generate(s);
        int stars = 0;
        for (int32_t i = 0; i < count; i++) stars += isStarClass(bodies[i].bodyClass);
        return stars;
    }
};

TEST_F(StarSystems, PrimaryIsTheStarTheTradePageNames) {
    for (uint8_t variant : {0, 1}) {
        VariantScope scope(variant);
        for (const StarSystem& s : handMadeStars()) {
            int32_t count = generate(s);
            // A multiple system opens with the node that pairs its first two stars.
            int32_t i = 0;
            while (i < count && bodies[i].bodyClass == 0) i++;
            ASSERT_LT(i, count) << s.name;
            int type = s.star.type & 15;
            EXPECT_EQ(bodies[i].bodyClass, TypeClass[type])
                << s.name << " (variant " << int(variant) << "): the trade page says "
                << StarTypeNames[type] << ", the planet page "
                << BodyClassLabels[bodies[i].bodyClass];
        }
    }
}

TEST_F(StarSystems, StarsNumberTheCompanionsAndThePrimary) {
    for (uint8_t variant : {0, 1}) {
        VariantScope scope(variant);
        for (const StarSystem& s : handMadeStars()) {
            EXPECT_EQ(starBodies(s), (s.star.multiplicity & 7) + 1)
                << s.name << " (variant " << int(variant) << "): the trade page says "
                << MultiplicityPrefixes[s.star.multiplicity & 7] << StarTypeNames[s.star.type & 15];
        }
    }
}

TEST_F(StarSystems, TextsCountTheStarsTheSystemHolds) {
    // The words of a system's texts that count its stars, and the count they give.
    const struct {
        const char* name;
        const char* words;
        int stars;
    } cases[] = {
        {"Luyten 726-8", "a pair of dim red dwarfs", 2},
        {"Sirius", "with a white dwarf companion", 2},
        {"Procyon", "with a faint white dwarf companion", 2},
        {"Epsilon Indi", "an orange dwarf with a giant planet", 1},
        {"61 Cygni", "The two orange suns", 2},
        {"40 Eridani", "is a triple", 3},
        {"Vessaline", "and its orange companion", 2},
        {"36 Ophiuchi", "and a third keeps its distance", 3},
        {"Spica", "The two hot blue stars", 2},
        {"Antares", "only its hot companion", 2},
        {"Polaris", "Supergiant triple", 3},
        {"Polaris", "with two smaller companions", 3},
        {"Beta Lyrae", "The two stars of Beta Lyrae", 2},
    };
    for (uint8_t variant : {0, 1}) {
        VariantScope scope(variant);
        std::vector<StarSystem> stars = handMadeStars();
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.name) + ", variant " + std::to_string(variant));
            const StarSystem* s = nullptr;
            for (const StarSystem& candidate : stars)
                if (candidate.name == c.name) s = &candidate;
            ASSERT_NE(s, nullptr);
            SystemEconomy economy = systemEconomy(s->id);
            const char* summary = summaryText(economy.summaryText);
            const char* detail = detailText(economy.detailText);
            std::string texts = std::string(summary ? summary : "") + " " + (detail ? detail : "");
            EXPECT_NE(texts.find(c.words), std::string::npos) << texts;
            EXPECT_EQ((s->star.multiplicity & 7) + 1, c.stars);
            EXPECT_EQ(starBodies(*s), c.stars);
        }
    }
}

} // namespace
