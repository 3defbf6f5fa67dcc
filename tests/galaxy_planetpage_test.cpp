// The planet tree: titles, details and the rows that open themselves.
#include "galaxy/handmade.h"
#include "galaxy/planetpage.h"
#include "galaxy/tradepage.h"
#include "support/galaxy_support.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>

namespace {

class PlanetPageTest : public ::testing::Test {
  protected:
    // The store is built once for the suite; teardown resets the tree that the page fills.
    static void SetUpTestSuite() { buildHandMadeStore(); }
    static void TearDownTestSuite() { resetBodyTree(); }

    // planetScreenText writes the header text and fills BodyTree for the system. The header is
    // static, and its text is copied into the returned string.
    std::string build(SystemId id) {
        static PageText header;
        planetScreenText(id, header);
        return header.text;
    }
    // The tree ends at the first entry without a title, or after MaxBodies entries.
    static int entries() {
        int n = 0;
        while (n < MaxBodies && BodyTree[n].title) n++;
        return n;
    }
    // An entry without detail reads as empty text.
    static std::string detail(int e) { return BodyTree[e].detail ? BodyTree[e].detail : ""; }
};

// The entry of the home list's record that matches, counting only the records that have one.
int homeEntryOf(const std::function<bool(const Body&)>& match, int32_t* record) {
    *record = -1;
    // Cities are not tree entries, so only non-city records advance the entry number. With no
    // match, -1 is returned and the record stays -1.
    int entry = 0;
    for (int32_t r = 0; r < HandMadeStoreSize && HandMadeStore[r].mass != 0; r++) {
        if (HandMadeStore[r].bodyClass == BodyCity) continue;
        if (match(HandMadeStore[r])) {
            *record = r;
            return entry;
        }
        entry++;
    }
    return -1;
}

// Builds the starport line from the city records right after a body. One city gives "\rMajor
// starport: A", two give "\rMajor starports: A, B", and none gives empty text.
std::string citiesAfter(int32_t record) {
    std::string names;
    int n = 0;
    for (int32_t r = record + 1; r < HandMadeStoreSize && HandMadeStore[r].mass != 0 &&
                                 HandMadeStore[r].bodyClass == BodyCity;
         r++, n++)
        names += (n ? ", " : "") + std::string(HandMadeStore[r].name);
    if (n == 0) return "";
    return (n > 1 ? "\rMajor starports: " : "\rMajor starport: ") + names;
}

// Reads the word as an unsigned 16-bit value where 16384 is 90 degrees, with one decimal. 1274
// gives 6.9, and -1 reads as 65535, giving 359.9.
std::string inclination(int16_t word) {
    uint32_t u = static_cast<uint16_t>(word);
    return std::to_string(u * 90 / 16384) + "." + std::to_string(u * 900 / 16384 % 10);
}

TEST_F(PlanetPageTest, TheHomeSystem) {
    int32_t bodies = 0;
    // Counts the home list's non-city records, which are the tree's entries.
    for (int32_t r = 0; r < HandMadeStoreSize && HandMadeStore[r].mass != 0; r++)
        bodies += HandMadeStore[r].bodyClass != BodyCity;
    EXPECT_EQ(build(0x02A49718),
              "Stable system with " + std::to_string(bodies) + " major bodies\r\r");
    EXPECT_EQ(entries(), bodies);

    // The home star: 200000000 units are 334670.16 Earth masses; no orbit.
    EXPECT_EQ(std::string(BodyTree[0].title), "Sol\x03\x16 - Type 'G' yellow star");
    EXPECT_EQ(detail(0),
              "Mass: 334670.16 Earth masses\rSurface temperature: 5800" + citiesAfter(0));
    EXPECT_EQ(BodyTree[0].depth, 0);
    // The root entry has flag bit 1 set.
    EXPECT_EQ(BodyTree[0].flags & 1, 1);
    EXPECT_EQ(BodyTree[0].imageIndex, 22);
    EXPECT_EQ(BodyTree[0].firstChild, 1);

    // Mercury: 33 units, 1725554 out: 0.05 Earth masses, 87 days, 0.387 A.U.
    int32_t record = -1;
    // Stored mass 34 is the 33-unit body plus the stored one; parent 1 is the home star.
    int e = homeEntryOf(
        [](const Body& b) { return b.mass == 34 && b.orbitRadius == 1725554 && b.parent == 1; },
        &record);
    ASSERT_GE(e, 0);
    const Body& mercury = HandMadeStore[record];
    EXPECT_EQ(std::string(BodyTree[e].title),
              std::string(mercury.name) + "\x03\x16 - " + BodyClassLabels[mercury.bodyClass]);
    EXPECT_EQ(detail(e), "Mass: 0.05 Earth masses\rSurface temperature: " +
                             std::to_string(mercury.temperature - 273) + citiesAfter(record) +
                             "\rOrbital period: 87 days\rOrbital radius: 0.387 A.U.\r"
                             "Orbit Ecc. and Incl.: 0.206, " +
                             inclination(mercury.inclination));
    EXPECT_EQ(BodyTree[e].depth, 1);

    // Earth: 598 units at 4458427: one Earth mass, 365 days, 1.000 A.U.
    e = homeEntryOf([](const Body& b) { return b.mass == 599 && b.orbitRadius == 4458427; },
                    &record);
    ASSERT_GE(e, 0);
    const Body& earth = HandMadeStore[record];
    char ecc[16];
    // Eccentricity is kept in thousandths, e.g. 17 prints as 0.017.
    std::snprintf(ecc, sizeof ecc, "%d.%03d", earth.eccentricity / 1000, earth.eccentricity % 1000);
    EXPECT_EQ(detail(e), "Mass: 1.00 Earth masses\rSurface temperature: " +
                             std::to_string(earth.temperature - 273) + citiesAfter(record) +
                             "\rOrbital period: 365 days\rOrbital radius: 1.000 A.U.\r"
                             "Orbit Ecc. and Incl.: " +
                             ecc + ", " + inclination(earth.inclination));
}

// Flags as the tree's rule opens them: the root, and the entries above a body with cities or
// above a starport that lie on its way up (walking back while the depth is smaller).
void expectOpened(const Body* bodies, int32_t count) {
    // i walks the bodies and e the tree entries, which skip cities.
    int32_t flags[MaxBodies] = {};
    int32_t e = 0;
    for (int32_t i = 0; i < count; e++) {
        const Body& b = bodies[i];
        // Entries whose body has parent 0 start open.
        flags[e] = b.parent == 0 ? 1 : 0;
        bool cities = i + 1 < count && bodies[i + 1].bodyClass == BodyCity;
        // Planet classes 1 to 31 open their way up when cities follow them; station classes 32 to
        // 34 do so whenever they sit below the top level.
        bool opens = (b.bodyClass >= 1 && b.bodyClass <= 31 && cities) ||
                     (b.bodyClass >= 32 && b.bodyClass <= 34 && BodyTree[e].depth > 0);
        // Marks the run of preceding entries shallower than this one. With depths 0, 1, 2, an
        // opening entry 2 marks entries 1 and 0; the walk stops at the first entry as deep or
        // deeper.
        for (int32_t k = e - 1; opens && k >= 0 && BodyTree[k].depth < BodyTree[e].depth; k--)
            flags[k] |= 1;
        for (i++; i < count && bodies[i].bodyClass == BodyCity; i++) {
        }
    }
    for (int32_t k = 0; k < e; k++) EXPECT_EQ(BodyTree[k].flags, flags[k]) << k;
}

// The whole detail of a planet or moon without cities, written from the page's rules.
std::string planetDetail(const Body& b) {
    char text[256];
    // Mass in hundredths of an Earth mass, printed with two decimals: 100 prints as 1.00.
    uint32_t mass = bf::scale(bf::toInt(b.mass - 0x003F0000), 43866) >> 2;
    int32_t p = static_cast<int32_t>(b.period);
    char period[32];
    // The period word picks the unit: years with one decimal for the largest values, then days,
    // then hours.
    if (p >= 0x001C0000) {
        int32_t v = static_cast<int32_t>(bf::toInt(bf::multiply(b.period, 0xFFEB551F)));
        std::snprintf(period, sizeof period, "%d.%d years", v / 10, v % 10);
    } else if (p >= 0x00140000) {
        std::snprintf(period, sizeof period, "%d days",
                      static_cast<int32_t>(bf::toInt(bf::multiply(b.period, 0xFFF06117))));
    } else {
        std::snprintf(period, sizeof period, "%d hours",
                      static_cast<int32_t>(bf::toInt(bf::multiply(b.period, 0xFFF548D1))));
    }
    // Orbital radius in thousandths of an A.U.; a zero word prints 0.000.
    uint32_t au = b.orbitRadius ? bf::toInt(bf::multiply(b.orbitRadius, 0xFFDB759A)) : 0;
    // Eccentricity is written as 0.000 for every body.
    std::snprintf(text, sizeof text,
                  "Mass: %u.%02u Earth masses\rSurface temperature: %d\rOrbital period: %s\r"
                  "Orbital radius: %u.%03u A.U.\rOrbit Ecc. and Incl.: 0.000, %s",
                  mass / 100, mass % 100, b.temperature - 273, period, au / 1000, au % 1000,
                  inclination(b.inclination).c_str());
    return text;
}

TEST_F(PlanetPageTest, GeneratedSystemsShowStationsCitiesAndPairs) {
    static SystemBodies bodies;
    int pairNodes = 0, stations = 0, citiesShown = 0, systems = 0, planets = 0;
    // Visits every generated star in sectors 5890 to 5940 by 5390 to 5440; returning false keeps
    // the visit going.
    visitGeneratedStars(5890, 5940, 5390, 5440, [&](SystemId id, const StarRecord&) {
        int32_t count = generateSystem(bodies, id);
        // Systems with no bodies, and unexplored ones, are skipped.
        if (count <= 0) return false;
        build(id);
        systems++;
        expectOpened(bodies, count);
        int e = 0;
        for (int32_t i = 0; i < count; e++) {
            const Body& b = bodies[i];
            std::string text = detail(e);
            EXPECT_EQ(std::string(BodyTree[e].title),
                      std::string(b.name) + "\x03\x16 - " + BodyClassLabels[b.bodyClass]);
            // A body shows an orbital period only when it and its parent both have a non-zero
            // class.
            bool orbit = b.bodyClass != 0 && b.parent != 0 && bodies[b.parent - 1].bodyClass != 0;
            EXPECT_EQ(text.find("Orbital period: ") != std::string::npos, orbit) << text;
            if (b.bodyClass == BodyPairNode) {
                pairNodes++;
                static const Body none{};
                const Body& first = i + 1 < count ? bodies[i + 1] : none;
                // The separation is twice the first star's orbital radius, in thousandths of an
                // A.U.; with no following body, a zero record is used.
                uint32_t sep = 2 * bf::toInt(bf::multiply(first.orbitRadius, 0xFFDB759A));
                EXPECT_EQ(text.rfind("Co-orbital period:", 0), 0u) << text;
                char line[64];
                std::snprintf(line, sizeof line, "\rSeparation: %u.%03u A.U.", sep / 1000,
                              sep % 1000);
                EXPECT_NE(text.find(line), std::string::npos) << text;
            }
            if (b.bodyClass >= 32 && b.bodyClass <= 34) {
                stations++;
                // Only stations with models 72 to 78 begin their detail with a type line.
                bool typed = b.model >= 72 && b.model <= 78;
                EXPECT_EQ(text.rfind("Type: ", 0) == 0, typed) << b.model << text;
            }
            int cities = 0;
            for (int32_t k = i + 1; k < count && bodies[k].bodyClass == BodyCity; k++) cities++;
            // Planets with an orbit and no cities are compared with the whole expected detail.
            if (orbit && !cities && b.bodyClass >= 1 && b.bodyClass <= 31) {
                EXPECT_EQ(text, planetDetail(b));
                planets++;
            }
            if (cities) {
                citiesShown++;
                std::string line = cities > 1 ? "\rMajor starports: " : "\rMajor starport: ";
                line += bodies[i + 1].name;
                // Only the first two city names are checked.
                if (cities > 1) line += ", " + std::string(bodies[i + 2].name);
                EXPECT_NE(text.find(line), std::string::npos) << text;
            }
            // Skips the body and its cities to reach the next entry.
            i += 1 + cities;
        }
        EXPECT_EQ(entries(), e);
        return false;
    });
    // The lower bounds keep the sector range large enough to exercise every case.
    EXPECT_GT(systems, 1000);
    EXPECT_GT(pairNodes, 20);
    EXPECT_GT(stations, 10);
    EXPECT_GT(citiesShown, 10);
    EXPECT_GT(planets, 1000);
}

TEST_F(PlanetPageTest, AnUnexploredSystemShowsTheWarningAndNoTree) {
    static SystemBodies bodies;
    // The first star whose generation returns a negative count.
    SystemId stalled =
        visitGeneratedStars(5800, 6000, 5300, 5500, [&](SystemId id, const StarRecord&) {
            return generateSystem(bodies, id) < 0;
        });
    ASSERT_NE(stalled, 0u);
    // The home tree is built first, so the unexplored page is seen to empty it.
    build(0x02A49718);
    EXPECT_EQ(build(stalled), UnexploredWarning);
    EXPECT_EQ(BodyTree[0].title, nullptr);
    EXPECT_EQ(std::string(UnexploredWarning).rfind("WARNING:\x03\x18\rUnexplored System.", 0), 0u);
}

TEST_F(PlanetPageTest, ASmallerSystemEndsTheTreeEarlier) {
    // The home tree has more than three entries, so a three-body tree must end earlier.
    build(0x02A49718);
    int before = entries();
    // A binary with no planets: the pair node and its two stars.
    static SystemBodies bodies;
    SystemId small =
        visitGeneratedStars(5880, 5900, 5400, 5401, [&](SystemId id, const StarRecord&) {
            // The first star in the range whose system has exactly three bodies.
            return generateSystem(bodies, id) == 3;
        });
    ASSERT_NE(small, 0u);
    build(small);
    EXPECT_EQ(entries(), 3);
    EXPECT_LT(entries(), before);
    // A star that does not exist: no bodies, an empty tree.
    EXPECT_EQ(build(makeSystemId(5912, 5412, 40)), "Stable system with 0 major bodies\r\r");
    EXPECT_EQ(entries(), 0);
}

} // namespace
