// The orbit view: which objects of the table are drawn where, their labels and hotspots, orbits,
// ship lines, crowding against the parent, and the time stamps that select the objects.
#include "base/viewstate.h"
#include "commander/savegame.h"
#include "gfx/framebuffer.h"
#include "gfx/primitives.h"
#include "model/orbitview.h"
#include "support/frame_fixture.h"
#include "text/text.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

constexpr int32_t CentreX = 320, CentreY = 218; // of the clip rectangle of a 640 x 480 frame
constexpr uint32_t NoShipLow = 0x33333333, NoShipHigh = 0x04091966;
constexpr uint8_t Planet = 0x20, Ship = 0x41, Hidden = 17;

class OrbitViewTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(useFrame(640, 480, 0));
        ASSERT_NE(ensureObjectTable(), nullptr);
        std::memset(ObjectTable, 0, ObjectTableSize);
        resetFontSettings();
        savedView = View3D;
        keptCommander = CommanderBlock; // a save game an earlier test loaded stays its own
        // No rotation and a viewing distance of 256: an object at the focus's depth lands at
        // the clip centre plus (x, -y).
        View3D = ViewTransform{0, 0, 0, {0, 0, 0}, 256.0};
        View.showAllShips = 1;
        orbitFocus = 1;
        tickCount = 0;
        dashPattern = 0xF0F0F0F0;
        clearHotspots();
    }
    void TearDown() override {
        View3D = savedView;
        CommanderBlock = keptCommander;
        orbitFocus = 0;
    }

    // An object with the no-ship stamp; the record is returned for further fields.
    uint8_t* put(int32_t i, uint8_t slot, int32_t parent, int32_t x, int32_t y, int32_t z,
                 int32_t model, const char* name) {
        ObjectTable[i] = slot;
        uint8_t* r = objectRecordForWriting(i);
        writeU32(r + 66, static_cast<uint32_t>(x));
        writeU32(r + 74, static_cast<uint32_t>(y));
        writeU32(r + 82, static_cast<uint32_t>(z));
        r[86] = static_cast<uint8_t>(parent);
        writeU32(r + 130, static_cast<uint32_t>(model));
        stamp(i, NoShipLow, NoShipHigh);
        std::strncpy(reinterpret_cast<char*>(r + 292), name, 46);
        return r;
    }
    void stamp(int32_t i, uint32_t low, uint32_t high) {
        uint8_t* r = objectRecordForWriting(i);
        writeU32(r + 168, low);
        writeU32(r + 172, high);
    }
    // An orbit of exactly the given radius (below 65536).
    void orbit(int32_t i, uint16_t radius) {
        uint8_t* r = objectRecordForWriting(i);
        writeU16(r + 176, radius);
        writeU16(r + 178, 40); // radius x 2^(40 - 25 - 15)
    }
    // A loaded save game whose game time is the given stamp.
    void loadCommander(uint32_t low, uint32_t high, int32_t player) {
        static uint8_t block[CommanderBlockSize];
        std::memset(block, 0, sizeof block);
        writeU32(block, low);
        writeU32(block + 4, high);
        writeU32(block + 192, static_cast<uint32_t>(player));
        CommanderBlock = block;
    }

    // The basic system: a sun at the focus, a planet 100 to its right, a ship up and left bound
    // for the planet, and an asteroid below.
    void putSystem() {
        put(1, Planet, 0, 0, 0, 0, 139, "Sol");
        put(2, Planet, 1, 100, 0, 0, 119, "Earth");
        put(3, Ship, 0, -100, 50, 0, 30, "Trader")[254] = 2;
        put(4, 0x05, 1, 0, -120, 0, 112, "ignored name");
    }

    static const Hotspot* hotspot(int32_t index) {
        for (int32_t i = 0; i < HotspotCount; i++)
            if (Hotspots[i].code == 0xF000 + index) return &Hotspots[i];
        return nullptr;
    }
    static std::string codes() {
        std::string all;
        for (int32_t i = 0; i < HotspotCount; i++)
            all += std::to_string(Hotspots[i].code - 0xF000) + " ";
        return all;
    }

    ViewTransform savedView;

    uint8_t* keptCommander = nullptr;
};

TEST_F(OrbitViewTest, DrawsBodiesShipsAndAsteroidsWithTheirLabels) {
    putSystem();
    drawOrbitView(-1);
    // Farthest first; at equal depth in slot order.
    EXPECT_EQ(codes(), "1 2 3 4 ");
    const int32_t ts = TextFont.size;

    // Sun: model 139 at depth 256 has radius 2949120 / 256, so its label moves right by that.
    const Hotspot* sun = hotspot(1);
    ASSERT_NE(sun, nullptr);
    EXPECT_EQ(sun->left, CentreX + 2949120 / 256);
    EXPECT_EQ(sun->top, CentreY - ts);
    EXPECT_EQ(sun->right - sun->left, measureText("Sol"));

    // Planet: 89 / 256 is 0, so the 5-pixel marker and the label just right of it.
    const Hotspot* planet = hotspot(2);
    ASSERT_NE(planet, nullptr);
    EXPECT_EQ(planet->left, CentreX + 100 + 5);
    EXPECT_EQ(planet->top, CentreY - ts);
    EXPECT_EQ(planet->bottom - planet->top, ts);

    // Ship: label box at the ship's point, as high as the plain font.
    const Hotspot* ship = hotspot(3);
    ASSERT_NE(ship, nullptr);
    EXPECT_EQ(ship->left, CentreX - 100);
    EXPECT_EQ(ship->top, CentreY - 50);
    EXPECT_EQ(ship->right - ship->left, measurePlainText("Trader"));
    EXPECT_EQ(ship->bottom - ship->top, PlainFont.size >> 6);

    // The asteroid is drawn whatever its slot byte, under its own label.
    const Hotspot* asteroid = hotspot(4);
    ASSERT_NE(asteroid, nullptr);
    EXPECT_EQ(asteroid->left, CentreX + 5);
    EXPECT_EQ(asteroid->top, CentreY + 120 - ts);
    EXPECT_EQ(asteroid->right - asteroid->left, measureText("Asteroid"));

    // The ship's dashed yellow line to the planet; the view leaves the frame state as it was.
    EXPECT_GT(countPixels(18), 0);
    EXPECT_EQ(countPixels(16), 0);
    EXPECT_EQ(Frame.clipLeft, 0);
    EXPECT_EQ(Frame.clipRight, 640);
    EXPECT_EQ(Frame.clipTop, 0);
    EXPECT_EQ(Frame.clipBottom, 480);
    EXPECT_EQ(Frame.plot, plotInFrame);
    EXPECT_TRUE(paddingIntact());
}

TEST_F(OrbitViewTest, SkipsObjectsByKindAndShipFilter) {
    putSystem();
    put(5, 0x07, 0, 0, 100, 0, 119, "No kind");
    put(6, Hidden, 0, 0, 150, 0, 119, "Hidden");
    put(7, Ship, 0, 150, 80, 0, 30, "Patrol");
    drawOrbitView(-1);
    EXPECT_EQ(codes(), "1 2 3 4 7 ");

    clearHotspots();
    View.showAllShips = 0;
    drawOrbitView(-1);
    EXPECT_EQ(codes(), "1 2 4 ");

    // The player's own ship stays.
    clearHotspots();
    loadCommander(NoShipLow, NoShipHigh, 7);
    drawOrbitView(7);
    EXPECT_EQ(codes(), "1 2 4 7 ");
}

TEST_F(OrbitViewTest, LineToThePlayerIsRedAndNeedsDistanceInBothDirections) {
    putSystem();
    put(7, Ship, 0, 150, 80, 0, 30, "Pirate")[254] = 3;
    objectRecordForWriting(3)[254] = 0;
    loadCommander(NoShipLow, NoShipHigh, 3);
    drawOrbitView(3);
    EXPECT_GT(countPixels(16), 0);
    EXPECT_EQ(countPixels(18), 0);

    // A target straight above is too close across, so no line is drawn.
    ASSERT_TRUE(useFrame(640, 480, 0));
    put(7, Ship, 0, -100 + TextFont.size, 150, 0, 30, "Pirate")[254] = 3;
    drawOrbitView(3);
    EXPECT_EQ(countPixels(16), 0);
}

TEST_F(OrbitViewTest, NamesAreCutToTwentyCharacters) {
    put(1, Planet, 0, 0, 0, 0, 119, "Abcdefghijklmnopqrstuvwxyz");
    drawOrbitView(-1);
    ASSERT_NE(hotspot(1), nullptr);
    EXPECT_EQ(hotspot(1)->right - hotspot(1)->left, measureText("Abcdefghijklmnopqrst"));
}

TEST_F(OrbitViewTest, BodySizeFollowsModelAndDepth) {
    struct Case {
        int32_t model;
        double depth;
        int32_t labelShift; // the label's left edge right of the body's point
    };
    const Case cases[] = {
        {139, 1000.0, 2949}, // 2949120 / 1000
        {119, 100.0, 5},     // 89 / 100 = 0: the marker
        {134, 700.0, 5},     // 3584 / 700 = 5: a disc of radius 5, the label not moved
        {134, 400.0, 8},     // 3584 / 400 = 8: the label moves right by 3
        {134, 1000.0, 5},    // 3 pixels: the marker
        {149, 100.0, 5},     // no size for this model
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.model);
        clearHotspots();
        put(1, Planet, 0, 0, 0, 0, c.model, "Body");
        View3D.viewDepth = c.depth;
        drawOrbitView(-1);
        ASSERT_NE(hotspot(1), nullptr);
        EXPECT_EQ(hotspot(1)->left - CentreX, c.labelShift);
    }
}

TEST_F(OrbitViewTest, DrawsOrbitsFromRadius256) {
    put(1, Planet, 0, 0, 0, 0, 139, "Sol");
    put(2, Planet, 1, 0, 200, 0, 119, "Earth");
    orbit(2, 255);
    drawOrbitView(-1);
    EXPECT_EQ(countPixels(126) + countPixels(125), 0);

    orbit(2, 25600); // about 140 pixels across at this depth
    drawOrbitView(-1);
    EXPECT_GT(countPixels(126), 0);
    EXPECT_GT(countPixels(125), 0);
}

TEST_F(OrbitViewTest, OrbitsTooLargeForTheDepthAreLeftOut) {
    const int32_t centre[3] = {0, 0, 0};
    orbitViewCentre[0] = orbitViewCentre[1] = orbitViewCentre[2] = 0;
    View3D.viewDepth = 2000.0;
    drawOrbit(centre, 32768001, 0, 0);
    EXPECT_EQ(countPixels(126) + countPixels(125), 0);
    drawOrbit(centre, 255, 0, 0);
    EXPECT_EQ(countPixels(126) + countPixels(125), 0);
    drawOrbit(centre, 256000, 0, 0);
    EXPECT_GT(countPixels(126), 0);
}

TEST_F(OrbitViewTest, ABodyOnTopOfItsParentIsLeftOut) {
    put(1, Planet, 0, 0, 0, 0, 139, "Sol");
    put(2, Planet, 1, 5, 5, 0, 119, "Earth");
    drawOrbitView(-1);
    EXPECT_EQ(codes(), "1 ");
}

TEST_F(OrbitViewTest, AHiddenParentIsShownInPlaceOfItsCrowdedChild) {
    put(1, Planet, 0, 0, 0, 0, 139, "Sol");
    put(5, Hidden, 1, 200, 0, 0, 119, "Barycentre");
    put(6, Planet, 5, 3, -4, 0, 119, "Twin A");
    drawOrbitView(-1);
    // The hidden slot itself is not drawn; its child's code labels it with the parent's name.
    EXPECT_EQ(codes(), "1 6 ");
    const Hotspot* h = hotspot(6);
    EXPECT_EQ(h->left, CentreX + 200 + 5);
    EXPECT_EQ(h->top, CentreY - TextFont.size);
    EXPECT_EQ(h->right - h->left, measureText("Barycentre"));
}

TEST_F(OrbitViewTest, ShowsOnlyTheObjectsOfTheReferenceStamp) {
    putSystem();
    stamp(2, 0x12345678, NoShipHigh);
    stamp(3, NoShipLow, 0);
    drawOrbitView(-1);
    EXPECT_EQ(codes(), "1 4 ");

    // With a save game the game time selects.
    clearHotspots();
    for (int32_t i = 1; i <= 4; i++) stamp(i, 0x12345678, 0x00001234);
    stamp(4, NoShipLow, NoShipHigh);
    loadCommander(0x12345678, 0x00001234, 3);
    drawOrbitView(3);
    EXPECT_EQ(codes(), "1 2 3 ");
}

// The view turns about the focus's absolute position, the sum of its own and its parents'.
TEST_F(OrbitViewTest, TurnsAboutTheFocusOrSlot114) {
    put(1, Planet, 0, 1000, 2000, 3000, 139, "Sol");
    put(2, Planet, 1, 10, 20, 30, 119, "Earth");
    put(114, Planet, 2, 1, 1, 1, 119, "Moon");
    put(3, Planet, 200, 5, 6, 7, 119, "Lost parent"); // an index past the table reads as empty
    put(5, Planet, 6, 1, 0, 0, 119, "Loop A");        // a loop in a damaged file
    put(6, Planet, 5, 1, 0, 0, 119, "Loop B");
    struct Case {
        int32_t focus, x, y, z;
    };
    const Case cases[] = {{2, 1010, 2020, 3030}, {0, 1011, 2021, 3031}, {3, 5, 6, 7}};
    for (const Case& c : cases) {
        orbitFocus = c.focus;
        drawOrbitView(-1);
        EXPECT_EQ(orbitViewCentre[0], c.x) << c.focus;
        EXPECT_EQ(orbitViewCentre[1], c.y) << c.focus;
        EXPECT_EQ(orbitViewCentre[2], c.z) << c.focus;
        EXPECT_EQ(View3D.viewOffset[0], -c.x) << c.focus;
    }
    orbitFocus = 5;
    drawOrbitView(-1); // ends
    EXPECT_EQ(orbitViewCentre[1], 0);
}

TEST_F(OrbitViewTest, DashesMoveOnOddTicks) {
    putSystem();
    tickCount = 2;
    drawOrbitView(-1);
    EXPECT_EQ(dashPattern, 0xF0F0F0F0u);
    tickCount = 3;
    drawOrbitView(-1);
    EXPECT_EQ(dashPattern, 0xE1E1E1E1u);
}

TEST_F(OrbitViewTest, NearerLabelsAreBrighter) {
    put(1, Planet, 0, 0, 0, 0, 119, "Far");
    put(2, Planet, 0, 0, 100, -100, 119, "Near");
    drawOrbitView(-1);
    EXPECT_EQ(codes(), "1 2 ");
    // Two entries: ranks 0 and 1 give label colours 192 and 200.
    EXPECT_GT(countPixels(192), 0);
    EXPECT_GT(countPixels(200), 0);
}

TEST_F(OrbitViewTest, DrawsNothingWithoutATable) {
    uint8_t* table = ObjectTable;
    ObjectTable = nullptr;
    drawOrbitView(-1);
    ObjectTable = table;
    EXPECT_EQ(HotspotCount, 0);
    EXPECT_EQ(countPixels(0), 640 * 480);
}

} // namespace
