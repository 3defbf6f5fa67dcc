// Speed of the 3-D pictures: the shipped title-screen ship drawn once as the title screen draws
// it, and one orbit-view frame with every one of the 115 object slots in use, on a 640 x 480
// frame with the built-in font.
#include "base/viewstate.h"
#include "commander/savegame.h"
#include "gfx/framebuffer.h"
#include "gfx/primitives.h"
#include "model/orbitview.h"
#include "model/shipmodel.h"
#include "platform/i_memory.h"
#include "text/text.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

namespace {

// Memory is reset first. The font settings are reset before initFonts, so their file names are
// empty and no outline font is loaded.
void prepareFrame() {
    memoryReset();
    buildPalette();
    completePalette();
    resizeFrameBuffer(640, 480);
    resetFontSettings();
    initFonts();
}

void clearFrame() {
    // Clears pitch × height bytes, which covers any padding past the width on each row.
    std::memset(Frame.pixels, 127, static_cast<size_t>(Frame.pitch) * Frame.height);
}

// The path is built from this source file's place, up to "bench/", so it does not depend on the
// working folder.
std::string shippedModelPath() {
    std::string here = __FILE__;
    return here.substr(0, here.rfind("bench/")) + "run/dravok.dat";
}

// A star in slot 114 with 15 planets, 45 moons, 30 ships bound for planets and 24 asteroids.
void fillSystem() {
    // The table is zeroed first, so every byte that put does not write is 0. Each record is placed
    // at distance × cos(angle) across, distance × sin(angle) on the third axis, and 5% of the
    // distance as height.
    ensureObjectTable();
    std::memset(ObjectTable, 0, ObjectTableSize);
    auto put = [](int32_t i, uint8_t slot, int32_t parent, double distance, double angle,
                  int32_t model, const char* name) {
        ObjectTable[i] = slot;
        uint8_t* r = objectRecordForWriting(i);
        writeU32(r + 66, static_cast<uint32_t>(static_cast<int32_t>(distance * std::cos(angle))));
        writeU32(r + 74, static_cast<uint32_t>(static_cast<int32_t>(distance * 0.05)));
        writeU32(r + 82, static_cast<uint32_t>(static_cast<int32_t>(distance * std::sin(angle))));
        r[86] = static_cast<uint8_t>(parent);
        writeU32(r + 130, static_cast<uint32_t>(model));
        writeU32(r + 168, 0x33333333);
        writeU32(r + 172, 0x04091966);
        // Orbit sizes are 128 times the distance: mantissa x 2^(exponent - 40).
        writeU16(r + 176, static_cast<uint16_t>(distance / 8));
        writeU16(r + 178, 50);
        // i × 997 truncated to 16 bits gives each slot a different value.
        writeU16(r + 192, static_cast<uint16_t>(i * 997));
        // Writes at most 45 characters plus the terminator.
        std::snprintf(reinterpret_cast<char*>(r + 292), 46, "%s %d", name, i);
        return r;
    };
    // Slot 114 is the star, slots 0–14 the planets, 15–59 the moons (15 + 3 × 14 + 2 = 59), 60–89
    // the ships and 90–113 the rocks, so all 115 slots are used.
    put(114, 0x30, 0, 0, 0, 143, "Star");
    for (int32_t p = 0; p < 15; p++) {
        put(p, 0x20, 114, 20000.0 + 18000.0 * p, p * 2.4, 119 + p, "Planet");
        for (int32_t m = 0; m < 3; m++)
            put(15 + 3 * p + m, 0x21, p, 900.0 + 600.0 * m, m * 2.1, 120 + m, "Moon");
    }
    for (int32_t s = 0; s < 30; s++)
        put(60 + s, 0x41, 0, 50000.0 + 8000.0 * s, s * 0.7, 30, "Ship")[254] =
            static_cast<uint8_t>(s % 15);
    for (int32_t a = 0; a < 24; a++)
        put(90 + a, 0x05, 114, 120000.0 + 1500.0 * a, a * 0.26, 112 + a % 3, "Rock");
}

} // namespace

static void ShippedShipModel(benchmark::State& state) {
    prepareFrame();
    ShipModel ship = {};
    if (!loadShipModel(shippedModelPath().c_str(), &ship)) {
        state.SkipWithError("run/dravok.dat did not load");
        return;
    }
    int32_t extent = 0;
    // The extent is the largest coordinate, truncated to an integer. The eye is placed 150 times
    // that far out along z.
    for (int32_t i = 0; i < ship.vertexCount; i++)
        for (double c : {ship.vertices[i].x, ship.vertices[i].y, ship.vertices[i].z})
            if (static_cast<int32_t>(c) > extent) extent = static_cast<int32_t>(c);
    View3D = ViewTransform{-90, 0, 90, {0, 0, 150 * extent}, 2000.0};
    const int32_t origin[3] = {0, 0, 0};
    for (auto _ : state) {
        clearFrame();
        // The clip window leaves 21 pixels on each side, 9 at the top and 53 at the bottom.
        // resetClip restores the full frame after each draw.
        Frame.clipLeft = 21, Frame.clipRight = Frame.width - 21;
        Frame.clipTop = 9, Frame.clipBottom = Frame.height - 53;
        Frame.plot = plotClipped;
        // The ship turns one degree per frame and wraps at 360.
        View3D.yawAngle = (View3D.yawAngle + 1) % 360;
        drawShipModel(ship, origin);
        resetClip();
    }
    // One item is one face of the model per frame.
    state.SetItemsProcessed(state.iterations() * ship.faceCount);
    freeShipModel(&ship);
}
BENCHMARK(ShippedShipModel);

static void OrbitViewAllSlots(benchmark::State& state) {
    prepareFrame();
    fillSystem();
    View.showAllShips = 1;
    orbitFocus = 0;
    View3D = ViewTransform{-20, 200, 30, {0, 0, 0}, 600000.0};
    for (auto _ : state) {
        clearFrame();
        // Hotspots are cleared on every frame, so the final count is that of the last frame alone.
        // tickCount advances as it would between frames.
        clearHotspots();
        tickCount++;
        View3D.yawAngle = (View3D.yawAngle + 1) % 360;
        drawOrbitView(-1);
    }
    state.SetItemsProcessed(state.iterations() * ObjectSlots);
    // The number of labels the last frame registered.
    state.counters["labelled"] = HotspotCount;
}
BENCHMARK(OrbitViewAllSlots);
