// The sector cache is invisible: a random walk of star-map views (drags, zooms near and far, jumps
// across the galaxy, the variant key, resizes, a trade centre, a range) gives the same frames, byte
// for byte, the same hotspots and the same centred stars whether the sectors come from the cache
// and the boxes the map keeps between frames, from a cache too small to keep a view, or are
// generated afresh for every frame.
#include "app/shell.h"
#include "app/starmap.h"
#include "base/viewstate.h"
#include "galaxy/sectorcache.h"
#include "gfx/primitives.h"
#include "platform/i_memory.h"
#include "tools/shot/shot.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

namespace {

// One step of the walk: a script for the headless program, or a jump the sector entry or the
// zoom keys would take many keystrokes for.
struct Step {
    std::string script;
    int32_t sectorX = -1, sectorY = -1; // jump there (offsets 0) when not -1
    int32_t distance = -1;              // set the map distance when not -1
};

std::vector<Step> randomWalk(uint32_t seed, int32_t steps) {
    std::mt19937 random(seed);
    auto pick = [&random](int32_t n) { return static_cast<int32_t>(random() % n); };
    const int32_t distances[] = {100, 300, 640, 1200, 1800, 1810, 2400, 4100, 9000, 15990, 20000};
    const int32_t places[][2] = {{5912, 5412}, {5944, 5444}, {4096, 4096}, {4506, 4144},
                                 {0, 0},       {8191, 8191}, {5910, 5416}, {5000, 7000}};
    const char* sizes[] = {"640 480", "800 600", "333 222", "1024 768", "641 481"};
    std::vector<Step> walk;
    for (int32_t i = 0; i < steps; i++) {
        Step s;
        switch (pick(9)) {
        case 0:
        case 1: { // a drag of a few pixels or across the window
            int32_t reach = pick(2) ? 12 : 200;
            s.script = "drag 300 200 " + std::to_string(300 + pick(2 * reach) - reach) + " " +
                       std::to_string(200 + pick(2 * reach) - reach);
            break;
        }
        case 2: s.distance = distances[pick(11)]; break;
        case 3: s.script = "wheel " + std::to_string(pick(2) ? 120 : -120); break;
        case 4: {
            const auto& p = places[pick(8)];
            s.sectorX = p[0] + pick(5) - 2;
            s.sectorY = p[1] + pick(5) - 2;
            break;
        }
        case 5: s.script = "key v"; break;
        case 6: s.script = std::string("resize ") + sizes[pick(5)]; break;
        case 7: s.script = pick(2) ? "hold ctrl\nkey c\nrelease ctrl" : "key c"; break;
        default: // a range, then a few ticks
            s.script = "key r\nkey " + std::to_string(1 + pick(9)) + "\nkey enter\ntick 3";
            break;
        }
        walk.push_back(s);
    }
    return walk;
}

// What a frame shows: its pixels, its hotspots and the centred star, as one number.
uint64_t frameFingerprint() {
    uint64_t h = 1469598103934665603ull;
    auto mix = [&h](const void* data, size_t n) {
        const uint8_t* p = static_cast<const uint8_t*>(data);
        for (size_t i = 0; i < n; i++) h = (h ^ p[i]) * 1099511628211ull;
    };
    const MemoryRecord& r = memoryRecord();
    mix(&r.frameWidth, sizeof r.frameWidth);
    mix(&r.frameHeight, sizeof r.frameHeight);
    mix(r.frame.data(), r.frame.size());
    mix(Hotspots, sizeof(Hotspot) * static_cast<size_t>(HotspotCount));
    mix(&View.centredStar, sizeof View.centredStar);
    return h;
}

std::vector<uint64_t> walkFrames(const std::vector<Step>& walk) {
    forgetMapSectors();
    std::vector<uint64_t> frames;
    EXPECT_TRUE(shotStart(640, 480));
    std::string error;
    EXPECT_TRUE(shotRunScript("key space\ntick 20", &error)) << error;
    for (const Step& s : walk) {
        if (s.sectorX >= 0) {
            View.sectorX = s.sectorX;
            View.sectorY = s.sectorY;
            View.offsetX = View.offsetY = 0;
        }
        if (s.distance >= 0) View.mapDistance = s.distance;
        if (!s.script.empty()) {
            EXPECT_TRUE(shotRunScript(s.script, &error)) << error;
        }
        if (View.screen != StarMap) View.screen = StarMap;
        composeFrame();
        frames.push_back(frameFingerprint());
    }
    return frames;
}

TEST(MapCache, TheCacheChangesNoFrame) {
    const std::vector<Step> walk = randomWalk(20050429, 160);
    clearSectorCache();
    std::vector<uint64_t> cached = walkFrames(walk);
    // A cache too small for one view: the map's boxes hold sectors the cache has let go.
    setSectorCacheLimit(16 << 10);
    clearSectorCache();
    std::vector<uint64_t> small = walkFrames(walk);
    setSectorCacheLimit(DefaultSectorCacheLimit);
    setSectorCacheEnabled(false);
    std::vector<uint64_t> fresh = walkFrames(walk);
    setSectorCacheEnabled(true);
    ASSERT_EQ(cached.size(), walk.size());
    for (size_t i = 0; i < walk.size(); i++) {
        EXPECT_EQ(cached[i], fresh[i]) << "step " << i << ": " << walk[i].script;
        EXPECT_EQ(small[i], fresh[i]) << "step " << i << ": " << walk[i].script;
    }
}

} // namespace
