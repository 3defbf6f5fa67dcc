// The star map's colour modes and filters: each star's disc in the colour of its own economy
// row, only the discs changed; each filter hiding exactly the stars its rule hides, in the near
// and the far view, and from the centred-star search; the keys, the legend and the filter's
// words on the status line.
#include "app/features.h"
#include "app/overlays.h"
#include "app/shell.h"
#include "app/starmap.h"
#include "app/starmap_internal.h"
#include "base/viewstate.h"
#include "galaxy/economy.h"
#include "galaxy/handmade.h"
#include "galaxy/sectorcache.h"
#include "galaxy/tradeadvisor.h"
#include "gfx/framebuffer.h"
#include "gfx/primitives.h"
#include "support/frame_fixture.h"
#include "support/galaxy_support.h"
#include "text/text.h"
#include "tools/shot/shot.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

namespace {

class MapOverlayTest : public ::testing::Test {
  protected:
    void SetUp() override {
        resetFontSettings();
        initFonts();
        resetViewState();
        buildHandMadeStore();
        galaxyVariant = 1;
        View.screen = StarMap;
        ASSERT_TRUE(useFrame(640, 480));
        useDefaultPalette();
        clearHotspots();
    }
    void TearDown() override {
        resetViewState();
        galaxyVariant = 1;
    }
    // Start position 1: Ross 154 is the trade centre, a range of 8 light years.
    static void useStartPositionOne() {
        View.sectorX = 5911;
        View.sectorY = 5412;
        View.offsetX = 22;
        View.offsetY = 78;
        View.mapDistance = 300;
        View.tradeCentre = static_cast<int32_t>(makeSystemId(5911, 5412, 1));
        View.tradeCentrePos[0] = 5911 * 128 - 11;
        View.tradeCentrePos[1] = 5412 * 128 - 39;
        View.tradeCentrePos[2] = -26;
        View.hyperspaceRange = 800;
    }
    static int32_t draw() {
        clearHotspots();
        return drawStarMap();
    }
    // The stars whose labels the last frame drew.
    static std::set<SystemId> labelled() {
        std::set<SystemId> ids;
        for (int32_t i = 0; i < HotspotCount; i++)
            if (static_cast<uint32_t>(Hotspots[i].code) >= 128)
                ids.insert(static_cast<SystemId>(Hotspots[i].code));
        return ids;
    }
    // Centres the view on the star and draws the map; true when it became the centred star.
    static bool centreOn(SystemId id) {
        uint32_t x = systemSectorX(id), y = systemSectorY(id), index = systemStarIndex(id);
        SectorHandle s = cachedSector(x, y);
        for (int32_t k = 0; k < s->count; k++) {
            const StarRecord& star = s->byDepth[k];
            if (star.index != index) continue;
            View.sectorX = static_cast<int32_t>(x);
            View.sectorY = static_cast<int32_t>(y);
            View.offsetX = -2 * star.x;
            View.offsetY = -2 * star.y;
            int32_t v = draw();
            return v >= 0 && CurrentSectorList[v].index == index;
        }
        return false;
    }
};

// The colour of one star of each allegiance and of each government type that a row has; the
// governments no row has (2, 7, 8 and 13) follow from the groups' table. The expected entries are
// the cores of the pairs: allegiance a at AllegiancePairs + 2a + 1, group g at
// GovernmentPairs + 2g + 1, level step k at LevelRamp + k + 1.
TEST_F(MapOverlayTest, EachStarsDiscTakesTheColourOfItsRow) {
    struct Case {
        const char* name;
        SystemId id;
        uint32_t allegiance, government, population, techLevel; // what its row holds
        int32_t allegianceCore, governmentCore, populationCore, techCore;
    } cases[] = {
        {"Hadar", 0x029F9712, 0, 0, 0, 0, 211, 235, 221, 221},      // Independent; none
        {"Larkenfall", 0x02A5171E, 0, 1, 2, 3, 211, 237, 224, 224}, // anarchy
        {"Beeday", 0x02A4971D, 0, 3, 2, 5, 211, 241, 224, 226},     // policed by corporations
        {"Marrowen", 0x06A3D715, 0, 4, 6, 9, 211, 241, 229, 230},   // corporate state
        {"Sol", 0x02A49718, 2, 5, 9, 12, 215, 243, 233, 233},       // Federation; democracy
        {"Cewaeth", 0x16A45716, 2, 6, 3, 6, 215, 245, 225, 227},    // federal colonial rule
        {"Calvennor", 0x02A3D716, 0, 9, 5, 8, 211, 247, 228, 229},  // religious dictatorship
        {"Dunvar", 0x02A3D715, 0, 10, 7, 10, 211, 243, 230, 231},   // independent democracy
        {"Lialaa", 0x02A3D718, 1, 11, 5, 10, 213, 251, 228, 231},   // Imperial; imperial rule
        {"Marravel", 0x02A3D71E, 1, 12, 2, 5, 213, 245, 224, 226},  // imperial colonial rule
        {"Cegreeth", 0x16A43717, 4, 14, 3, 4, 219, 247, 225, 225},  // None; martial law
        {"Encea", 0x02A4D716, 3, 15, 3, 5, 217, 243, 225, 226},     // Alliance; democracy
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(starNameOf(c.id), c.name);
        const EconomyRow& row = economyRow(c.id);
        ASSERT_EQ((row.government >> 6) & 7, c.allegiance);
        ASSERT_EQ(row.government & 63, c.government);
        ASSERT_EQ(row.population, c.population);
        ASSERT_EQ(techLevel(row), static_cast<int32_t>(c.techLevel));
        const int32_t cores[ColourModeCount] = {0, c.allegianceCore, c.governmentCore, c.techCore,
                                                c.populationCore};
        for (uint8_t mode = ColourByAllegiance; mode < ColourModeCount; mode++) {
            View.colourMode = mode;
            ASSERT_TRUE(centreOn(c.id)) << "mode " << int{mode};
            // Beside the middle, where a far-side star's stalk starts.
            EXPECT_EQ(pixelAt(centredStarScreen.x + 1, centredStarScreen.y), cores[mode])
                << "mode " << int{mode};
        }
    }
    // The governments of no row, by the groups: barons feudal, dictatorship with the religious
    // one and martial law, communist alone, no stable government with anarchy.
    StarOverlay o = {ColourByGovernment, ShowAllStars, -1, NoSystem, false};
    StarFacts f = {};
    for (auto [government, group] : {std::pair{2, 2}, {7, 6}, {8, 7}, {13, 1}, {40, 0}}) {
        f.government = static_cast<uint8_t>(government);
        EXPECT_EQ(overlayDiscBase(o, f, 0), GovernmentPairs + 2 * group) << government;
    }
}

// Against the plain map, a colour mode changes only pixels of star discs, into its own entries;
// stalks, labels, markers and hotspots stay.
TEST_F(MapOverlayTest, AColourModeChangesOnlyTheDiscs) {
    useStartPositionOne();
    draw();
    std::vector<uint8_t> plain = framePixels();
    std::set<SystemId> plainLabels = labelled();
    for (uint8_t mode = ColourByAllegiance; mode < ColourModeCount; mode++) {
        View.colourMode = mode;
        draw();
        std::vector<uint8_t> coloured = framePixels();
        int32_t changed = 0;
        for (size_t i = 0; i < plain.size(); i++) {
            if (plain[i] == coloured[i]) continue;
            changed++;
            EXPECT_TRUE(plain[i] >= 94 && plain[i] <= 121) << "mode " << int{mode} << " at " << i;
            EXPECT_TRUE(coloured[i] >= AllegiancePairs && coloured[i] < 252)
                << "mode " << int{mode} << " at " << i;
        }
        EXPECT_GT(changed, 200) << "mode " << int{mode};
        EXPECT_EQ(labelled(), plainLabels) << "mode " << int{mode};
    }
}

// What each filter keeps, read from the economy rows and the generated systems directly.
bool keptByRule(uint8_t filter, SystemId id) {
    if (static_cast<int32_t>(id) == View.tradeCentre) return true;
    const EconomyRow& row = economyRow(id);
    uint32_t centre = (economyRow(static_cast<SystemId>(View.tradeCentre)).government >> 6) & 7;
    switch (filter) {
    case ShowInhabited: return row.population > 0;
    case ShowStarports: return systemHasStarport(id);
    case ShowAllegiance: return ((row.government >> 6) & 7) == centre;
    default: return true;
    }
}

// At the near views every star in view is labelled: a filter keeps exactly the labels of the
// stars its rule keeps, and draws no more (with all hidden, the stars' colours are gone).
TEST_F(MapOverlayTest, EachFilterHidesExactlyTheStarsItsRuleHides) {
    struct Place {
        const char* name;
        uint8_t variant;
        std::function<void()> place;
    } places[] = {
        {"start position 1", 1, [] { useStartPositionOne(); }},
        {"start position 1, earlier edition", 0, [] { useStartPositionOne(); }},
        {"around Lialaa, Imperial", 1,
         [] {
             View.tradeCentre = 0x02A3D718;
             View.sectorX = 5912;
             View.sectorY = 5406;
         }},
    };
    for (const Place& p : places) {
        SCOPED_TRACE(p.name);
        galaxyVariant = p.variant;
        p.place();
        View.starFilter = ShowAllStars;
        draw();
        std::set<SystemId> all = labelled();
        ASSERT_GT(all.size(), 30u);
        for (uint8_t filter = ShowInhabited; filter < StarFilterCount; filter++) {
            View.starFilter = filter;
            draw();
            std::set<SystemId> expected;
            for (SystemId id : all)
                if (keptByRule(filter, id)) expected.insert(id);
            EXPECT_EQ(labelled(), expected) << "filter " << int{filter};
            EXPECT_LT(expected.size(), all.size()) << "filter " << int{filter} << " hides some";
            EXPECT_GT(expected.size(), 1u) << "filter " << int{filter} << " keeps some";
        }
    }
}

TEST_F(MapOverlayTest, TheCentredStarSearchPassesOverHiddenStars) {
    // Hadar has no population: centred on it, the inhabited filter leaves no star in reach.
    const SystemId hadar = 0x029F9712;
    ASSERT_TRUE(centreOn(hadar));
    View.starFilter = ShowInhabited;
    EXPECT_FALSE(centreOn(hadar));
    EXPECT_EQ(centredStarScreen.x, -1);
    View.starFilter = ShowAllegiance; // Independent, unlike Sol, the trade centre
    EXPECT_FALSE(centreOn(hadar));
    View.tradeCentre = static_cast<int32_t>(hadar); // the trade centre is never hidden
    View.starFilter = ShowInhabited;
    EXPECT_TRUE(centreOn(hadar));
}

// The far view's stars of a sector, from a scan: those of a type above the faintest, of the
// map's stars, that the filter keeps, in the colour of the mode.
std::vector<FarStar> scannedFarStars(const SectorStars& s, int32_t faintest, uint8_t mode,
                                     uint8_t filter) {
    std::vector<FarStar> out;
    for (int32_t k = 0; k < s.count; k++) {
        const StarRecord& star = s.byDepth[k];
        int32_t t = star.type & 31;
        SystemId id = makeSystemId(s.x, s.y, star.index);
        if (star.index >= s.mapCount || t > 13 || t <= faintest || !keptByRule(filter, id))
            continue;
        const EconomyRow& row = economyRow(id);
        int32_t colour = StarColourBase[t];
        if (mode == ColourByAllegiance)
            colour = AllegiancePairs + 2 * ((row.government >> 6) & 7) + 1;
        if (mode == ColourByTechLevel) colour = LevelRamp + techLevel(row) + 1;
        out.push_back(FarStar{star.z, star.y, star.x, static_cast<uint8_t>(colour)});
    }
    return out;
}

TEST_F(MapOverlayTest, TheFarViewKeepsTheStarsItsFilterKeepsInTheColoursOfItsMode) {
    View.tradeCentre = static_cast<int32_t>(makeSystemId(HomeSectorX, HomeSectorY, 0));
    int32_t checked = 0;
    for (uint8_t mode : {ColourBySpectrum, ColourByAllegiance, ColourByTechLevel})
        for (uint8_t filter = ShowAllStars; filter < StarFilterCount; filter++) {
            View.colourMode = mode;
            View.starFilter = filter;
            StarOverlay o = frameOverlay();
            for (int32_t y = HomeSectorY - 6; y <= HomeSectorY + 6; y += 2)
                for (int32_t x = HomeSectorX - 6; x <= HomeSectorX + 6; x += 3) {
                    SectorHandle s =
                        cachedSector(static_cast<uint32_t>(x), static_cast<uint32_t>(y));
                    FarStar out[64];
                    int32_t n = farStarsOf(*s, 0, overlayActive(o) ? &o : nullptr, out);
                    std::vector<FarStar> expected = scannedFarStars(*s, 0, mode, filter);
                    ASSERT_EQ(static_cast<size_t>(n), expected.size()) << x << "," << y;
                    for (int32_t i = 0; i < n; i++) {
                        EXPECT_EQ(out[i].z, expected[i].z);
                        EXPECT_EQ(out[i].x, expected[i].x);
                        EXPECT_EQ(out[i].y, expected[i].y);
                        EXPECT_EQ(out[i].colour, expected[i].colour);
                        checked++;
                    }
                }
        }
    EXPECT_GT(checked, 1000);
}

// The far view keeps its packed stars from frame to frame; a change of the overlay packs them
// again, so that each frame is the one a fresh start draws.
TEST_F(MapOverlayTest, FarFramesFollowTheOverlay) {
    View.mapDistance = 4000;
    auto freshFrame = [] {
        forgetMapSectors();
        draw();
        return framePixels();
    };
    std::vector<uint8_t> plain = freshFrame();
    View.starFilter = ShowInhabited;
    std::vector<uint8_t> inhabited = freshFrame();
    View.starFilter = ShowAllStars;
    View.colourMode = ColourByAllegiance;
    std::vector<uint8_t> allegiance = freshFrame();
    EXPECT_NE(inhabited, plain);
    EXPECT_NE(allegiance, plain);
    EXPECT_GT(countPixels(AllegiancePairs + 1), 0) << "Independent";
    EXPECT_GT(countPixels(AllegiancePairs + 5), 0) << "Federation";
    struct Step {
        uint8_t mode, filter;
        const std::vector<uint8_t>* frame;
    } steps[] = {{0, 0, &plain},
                 {0, ShowInhabited, &inhabited},
                 {0, 0, &plain},
                 {ColourByAllegiance, 0, &allegiance},
                 {0, 0, &plain}};
    for (const Step& s : steps) {
        View.colourMode = s.mode;
        View.starFilter = s.filter;
        draw();
        EXPECT_TRUE(framePixels() == *s.frame) << int{s.mode} << "," << int{s.filter};
    }
}

// ---- The shell: keys, legend, status line, frames -------------------------------------------

class OverlayShellTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(shotStart());
        run("key 1\ntick 20");
    }
    void run(const std::string& script) {
        std::string error;
        ASSERT_TRUE(shotRunScript(script, &error)) << error;
    }
    // Pixels of the colour in the top right corner, where the legend stands.
    static int32_t cornerPixels(uint8_t colour) {
        int32_t n = 0;
        for (int32_t y = 0; y < 240; y++)
            for (int32_t x = Frame.width - 260; x < Frame.width; x++) n += pixelAt(x, y) == colour;
        return n;
    }
};

TEST_F(OverlayShellTest, OAndUCycleOnTheMapAndShiftGoesBack) {
    EXPECT_FALSE(colourModeOn());
    EXPECT_FALSE(View.showFeatureBar);
    const uint8_t modes[] = {1, 2, 3, 4, 0, 1};
    for (uint8_t expected : modes) {
        run("key o");
        EXPECT_EQ(View.colourMode, expected);
    }
    EXPECT_TRUE(colourModeOn());
    EXPECT_TRUE(View.showFeatureBar) << "the buttons show once a feature key is used";
    run("hold shift\nkey o\nkey o\nrelease shift");
    EXPECT_EQ(View.colourMode, 4);
    const uint8_t filters[] = {1, 2, 3, 0};
    for (uint8_t expected : filters) {
        run("key u");
        EXPECT_EQ(View.starFilter, expected);
    }
    run("hold shift\nkey u\nrelease shift");
    EXPECT_EQ(View.starFilter, 3);
    EXPECT_TRUE(filterOn());
    // On a page the keys do nothing.
    run("key d\nkey o\nkey u");
    EXPECT_EQ(View.screen, TradeInfo);
    EXPECT_EQ(View.colourMode, 4);
    EXPECT_EQ(View.starFilter, 3);
}

TEST_F(OverlayShellTest, TheLegendShowsWithAColourModeAndHidesWithTheNames) {
    EXPECT_EQ(cornerPixels(192), 0);
    run("key o");
    EXPECT_GT(cornerPixels(192), 100) << "the legend's frame";
    for (int32_t a = 0; a < AllegianceColourCount; a++)
        EXPECT_GT(cornerPixels(static_cast<uint8_t>(AllegiancePairs + 2 * a + 1)), 0) << a;
    run("key n");
    EXPECT_EQ(cornerPixels(192), 0);
    run("key n\nkey o\nkey o\nkey o\nkey o");
    EXPECT_EQ(View.colourMode, ColourBySpectrum);
    EXPECT_EQ(cornerPixels(192), 0);
    run("key u");
    EXPECT_EQ(cornerPixels(192), 0) << "a filter alone has no legend";
}

// A click on the legend opens nothing: the names of the stars under it no longer take clicks.
TEST_F(OverlayShellTest, TheLegendCoversTheNamesUnderIt) {
    auto labelInTheCorner = [] {
        for (int32_t i = 0; i < HotspotCount; i++) {
            const Hotspot& h = Hotspots[i];
            int32_t x = (h.left + h.right) / 2, y = (h.top + h.bottom) / 2;
            if (static_cast<uint32_t>(h.code) >= 128 && x >= Frame.width - 120 && y < 100)
                return &h;
        }
        return static_cast<const Hotspot*>(nullptr);
    };
    const Hotspot* label = labelInTheCorner();
    ASSERT_NE(label, nullptr) << "a star's name in the corner the legend takes";
    int32_t x = (label->left + label->right) / 2, y = (label->top + label->bottom) / 2;
    run("key o");
    ASSERT_GT(cornerPixels(192), 100);
    EXPECT_EQ(labelInTheCorner(), nullptr);
    run("click " + std::to_string(x) + " " + std::to_string(y));
    EXPECT_EQ(View.screen, StarMap);
}

TEST_F(OverlayShellTest, TheStatusLineNamesTheFilter) {
    EXPECT_EQ(filterStatusText(), nullptr);
    const char* const words[] = {"Filter: inhabited systems", "Filter: systems with a starport",
                                 "Filter: trade centre's allegiance (Federation)"};
    for (const char* expected : words) {
        run("key u");
        ASSERT_NE(filterStatusText(), nullptr);
        EXPECT_EQ(std::string(filterStatusText()), expected);
    }
    View.tradeCentre = NoSystem;
    EXPECT_EQ(std::string(filterStatusText()),
              "Filter: trade centre's allegiance (no trade centre)");
    // The words take a box of their own, of one line, above the status line's.
    auto boxTop = [] {
        int32_t y = Frame.height - 1;
        while (y > 0 && pixelAt(0, y - 1) == 184) y--;
        return y;
    };
    run("key u");
    ASSERT_EQ(View.starFilter, ShowAllStars);
    int32_t plainTop = boxTop();
    ASSERT_LT(plainTop, Frame.height - 20);
    run("key u");
    EXPECT_EQ(boxTop(), plainTop - 2 * (PlainFont.size >> 6) - 4);
}

TEST_F(OverlayShellTest, AChangeOfModeOrFilterOutsideAMessageComposesAFrame) {
    run("tick 5");
    ASSERT_TRUE(frameIsCurrent());
    View.colourMode = ColourByGovernment;
    EXPECT_FALSE(frameIsCurrent());
    run("tick 1");
    EXPECT_TRUE(frameIsCurrent());
    View.starFilter = ShowStarports;
    EXPECT_FALSE(frameIsCurrent());
}

} // namespace
