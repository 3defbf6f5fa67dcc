// The real sky around Sol: every hand-made star that carries the name of a star in the committed
// catalogue (tools/authoring/real_stars.tsv) stands where the catalogue puts it, measured as the
// trade page measures, from Sol and from every other such star.
#include "galaxy/content.h"
#include "galaxy/handmade.h"
#include "galaxy/sector.h"
#include "galaxy/tradepage.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

struct CatalogueStar {
    std::string name;
    double ra, dec, ly; // J2000 degrees, light years
};

// The catalogue's rows: hip, name, ra, dec, parallax, ly, then columns this test does not read.
std::vector<CatalogueStar> readCatalogue() {
    std::vector<CatalogueStar> rows;
    std::ifstream in(VANTOR_SOURCE_DIR "/tools/authoring/real_stars.tsv");
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        std::vector<std::string> cells;
        std::stringstream cellStream(line);
        for (std::string cell; std::getline(cellStream, cell, '\t');) cells.push_back(cell);
        if (cells.size() < 6) {
            ADD_FAILURE() << "short catalogue row: " << line;
            continue;
        }
        rows.push_back({cells[1], std::atof(cells[2].c_str()), std::atof(cells[3].c_str()),
                        std::atof(cells[5].c_str())});
    }
    return rows;
}

// A hand-made star's place as the trade page reads it: 1/128 sector and the height byte.
struct MapPlace {
    const SpecialStar* star;
    int32_t x, y, z;
    int sectorDx, sectorDy;
};

// The hand-made stars by name; the far sectors that the overview labels hold landmarks whose
// sectors are fixed, not their distances, and are left out.
std::map<std::string, MapPlace> nearStars() {
    std::map<std::string, MapPlace> places;
    for (int k = 0; k < SpecialSectorCount; k++) {
        int dx = SpecialSectors[k][0] - HomeSectorX, dy = SpecialSectors[k][1] - HomeSectorY;
        if (std::max(std::abs(dx), std::abs(dy)) > 12) continue;
        for (int i = SpecialStarStart[k]; i < SpecialStarStart[k + 1]; i++) {
            const SpecialStar& s = SpecialStars[i];
            places[s.name] = {
                &s, SpecialSectors[k][0] * 128 + s.x, SpecialSectors[k][1] * 128 + s.y, s.z, dx,
                dy};
        }
    }
    return places;
}

double shownLightYears(const MapPlace& a, const MapPlace& b) {
    return tradeDistance(a.x, a.y, a.z, b.x, b.y, b.z) / 100.0;
}

struct Vector {
    double x, y, z;
};

Vector realPlace(const CatalogueStar& s) {
    const double degree = std::acos(-1.0) / 180.0;
    double ra = s.ra * degree, dec = s.dec * degree;
    return {s.ly * std::cos(dec) * std::cos(ra), s.ly * std::cos(dec) * std::sin(ra),
            s.ly * std::sin(dec)};
}

double realLightYears(const CatalogueStar& a, const CatalogueStar& b) {
    Vector p = realPlace(a), q = realPlace(b);
    return std::sqrt((p.x - q.x) * (p.x - q.x) + (p.y - q.y) * (p.y - q.y) +
                     (p.z - q.z) * (p.z - q.z));
}

// The catalogue's stars that the map holds, with their places.
struct PlacedStar {
    CatalogueStar real;
    MapPlace shown;
};

std::vector<PlacedStar> placedStars() {
    std::map<std::string, MapPlace> places = nearStars();
    std::vector<PlacedStar> placed;
    for (const CatalogueStar& row : readCatalogue()) {
        auto found = places.find(row.name);
        if (found != places.end()) placed.push_back({row, found->second});
    }
    return placed;
}

TEST(RealSky, CatalogueStarsStandAtTheirDistanceFromSol) {
    std::map<std::string, MapPlace> places = nearStars();
    const MapPlace& sol = places.at("Sol");
    std::vector<PlacedStar> placed = placedStars();
    int withinFifty = 0;
    for (const PlacedStar& p : placed) {
        double shown = shownLightYears(p.shown, sol);
        // 3 per cent; 0.3 light years for stars nearer than 10.
        double tolerance = std::max(0.03 * p.real.ly, 0.3);
        EXPECT_NEAR(shown, p.real.ly, tolerance) << p.real.name;
        withinFifty += p.real.ly <= 50.0;
    }
    // Not vacuous: the well-known stars are found by name, and the map holds many real stars.
    for (const char* name :
         {"Alpha Centauri", "Proxima Centauri", "Barnard's Star", "Sirius", "Ross 154",
          "Epsilon Eridani", "Procyon", "61 Cygni", "Tau Ceti", "Altair", "36 Ophiuchi"})
        EXPECT_TRUE(std::any_of(placed.begin(), placed.end(),
                                [&](const PlacedStar& p) { return p.real.name == name; }))
            << name << " is not on the map under its catalogue name";
    EXPECT_GE(withinFifty, 40);
}

TEST(RealSky, PairsOfCatalogueStarsKeepTheirSeparation) {
    std::vector<PlacedStar> placed = placedStars();
    ASSERT_FALSE(placed.empty());
    for (size_t i = 0; i < placed.size(); i++)
        for (size_t j = i + 1; j < placed.size(); j++) {
            const PlacedStar &a = placed[i], &b = placed[j];
            double real = realLightYears(a.real, b.real);
            double shown = shownLightYears(a.shown, b.shown);
            // 5 per cent, or 0.3 light years.
            EXPECT_NEAR(shown, real, std::max(0.05 * real, 0.3))
                << a.real.name << " to " << b.real.name;
        }
}

TEST(RealSky, ProximaIsAFewLightMonthsFromAlphaCentauri) {
    // As the system texts say; the two are 0.2 light years apart.
    std::map<std::string, MapPlace> places = nearStars();
    ASSERT_TRUE(places.count("Alpha Centauri") && places.count("Proxima Centauri"));
    EXPECT_LT(shownLightYears(places.at("Alpha Centauri"), places.at("Proxima Centauri")), 0.5);
}

TEST(RealSky, HandMadeSystemsAreTheStarsInTheirPlaces) {
    // A system's bodies begin with its star (or the primary, "... A") that the map puts at the
    // system's id: moving a name to another place must move its bodies too.
    for (int i = 0; HandMadeIndex[i].id != 0; i++) {
        SystemId id = HandMadeIndex[i].id;
        int sector = findSpecialSector(systemSectorX(id), systemSectorY(id));
        ASSERT_GE(sector, 0);
        const SpecialStar& star = SpecialStars[SpecialStarStart[sector] + systemStarIndex(id)];
        const HandMadeRow* root = nullptr;
        for (const HandMadeRow& r : HandMadeRows)
            if (r.record == HandMadeIndex[i].firstRecord) root = &r;
        ASSERT_NE(root, nullptr) << star.name;
        EXPECT_TRUE(std::string(root->name) == star.name ||
                    std::string(root->name) == std::string(star.name) + " A")
            << root->name << " at the place of " << star.name;
    }
}

} // namespace
