// A million random but valid messages through the window procedure, with the program's promises
// checked after each one. A failure names the seed and the message; set VANTOR_SOAK_SEED and
// VANTOR_SOAK_MESSAGES to replay it (or to run longer).
#include "app/shell.h"
#include "base/viewstate.h"
#include "gfx/framebuffer.h"
#include "model/shipmodel.h"
#include "platform/i_memory.h"
#include "support/soak_driver.h"
#include "support/soak_world.h"
#include "text/text.h"
#include "tools/shot/shot.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <string>

namespace {

uint64_t fromEnvironment(const char* name, uint64_t otherwise) {
    const char* value = std::getenv(name);
    return value && *value ? std::strtoull(value, nullptr, 10) : otherwise;
}

class SoakTest : public ::testing::Test {
  protected:
    void SetUp() override { ASSERT_TRUE(world.build(VANTOR_SOURCE_DIR)); }
    SoakWorld world;
};

TEST_F(SoakTest, AMillionMessages) {
    SoakPlan plan;
    plan.seed = fromEnvironment("VANTOR_SOAK_SEED", 20050429);
    plan.messages = static_cast<int64_t>(fromEnvironment("VANTOR_SOAK_MESSAGES", 1000000));
    plan.warmUp = plan.messages / 10;
    plan.world = &world;
    SoakOutcome out = runSoak(plan);
    ASSERT_EQ(out.failure, "");
    EXPECT_GE(out.messages, plan.messages);

    // The heap after a fresh start is what it was after the warm-up: nothing piles up. The
    // worker threads of the searches keep a few freed blocks of each small size in caches of
    // their own, which count as in use, so some tens of kilobytes come and go; a leak of a few
    // bytes a frame would still show as megabytes.
    constexpr size_t Tolerance = 64 * 1024;
    EXPECT_LE(out.heapAtEnd, out.heapAfterWarmUp + Tolerance)
        << "after warm-up " << out.heapAfterWarmUp << " bytes, at the end " << out.heapAtEnd;

    // The run went everywhere: every screen, save games, the entry, restarts, large frames.
    for (int32_t screen = 0; screen < 10; screen++)
        EXPECT_GE(out.screenMessages[screen], plan.messages / 1000) << "screen " << screen;
    EXPECT_GT(out.saveGamesLoaded, 0);
    EXPECT_GT(out.entriesAccepted, 0);
    EXPECT_GT(out.restarts, 1);
    EXPECT_GT(out.bigFrames, 0);
    EXPECT_GT(out.fullHotspotLists, 0);
    std::printf("soak: %lld messages, %lld frames (%lld large, %lld with a full hotspot list), "
                "%lld restarts, %lld save games loaded, %lld entries, %lld hotspot clicks\n",
                static_cast<long long>(out.messages), static_cast<long long>(out.frames),
                static_cast<long long>(out.bigFrames), static_cast<long long>(out.fullHotspotLists),
                static_cast<long long>(out.restarts), static_cast<long long>(out.saveGamesLoaded),
                static_cast<long long>(out.entriesAccepted),
                static_cast<long long>(out.hotspotClicks));
    std::printf("soak: messages per screen:");
    for (int64_t n : out.screenMessages) std::printf(" %lld", static_cast<long long>(n));
    std::printf("\nsoak: heap %zu bytes after warm-up, %zu at the end\n", out.heapAfterWarmUp,
                out.heapAtEnd);
}

// ---- What the soak found, each reproduced directly ------------------------------------------

class SoakFinding : public ::testing::Test {
  protected:
    void SetUp() override { ASSERT_TRUE(shotStart()); }
    void run(const std::string& script) {
        std::string error;
        ASSERT_TRUE(shotRunScript(script, &error)) << error;
    }
    static void send(MessageKind kind, int32_t code = 0, int32_t x = 0, int32_t y = 0) {
        memoryPost(WindowMessage{kind, code, x, y});
        int exitCode;
        dispatchPendingMessages(&exitCode);
    }
};

// A drag that began on the help page of the title screen, and whose button came up after
// Escape had gone back to the title screen, went on: every later mouse move dragged the map.
TEST_F(SoakFinding, ADragEndsWithItsButtonOnAScreenThatDoesNotDrag) {
    run("key h");
    ASSERT_EQ(View.screen, HelpScreen);
    memorySetCursorPosition(100, 100);
    send(MsgRightDown, 0, 100, 100);
    ASSERT_TRUE(memoryRecord().captured);
    send(MsgKeyDown, KeyEscape);
    ASSERT_EQ(View.screen, StartMenu);
    send(MsgRightUp, 0, 100, 100);
    EXPECT_FALSE(memoryRecord().captured);
    EXPECT_EQ(memoryRecord().cursor, CursorArrow);

    run("key x"); // the map, as start-up shows it
    ASSERT_EQ(View.screen, StarMap);
    int32_t sectorX = View.sectorX, offsetX = View.offsetX, offsetY = View.offsetY;
    run("move 3 3\nmove 200 150");
    EXPECT_EQ(View.sectorX, sectorX);
    EXPECT_EQ(View.offsetX, offsetX);
    EXPECT_EQ(View.offsetY, offsetY);
    EXPECT_EQ(View.pageScrollX, 0);
}

// In a window lower than one line of text a page was a negative distance: Page Down scrolled
// past the top of the page.
TEST_F(SoakFinding, PagingAWindowLowerThanALineStaysOnThePage) {
    run("key h\nresize 640 5");
    ASSERT_EQ(View.screen, HelpScreen);
    ASSERT_LT(Frame.height, PlainFont.size >> 6);
    run("key pagedown");
    EXPECT_EQ(View.pageScrollY, 0);
    View.pageScrollY = -50;
    run("key pageup");
    EXPECT_EQ(View.pageScrollY, -50);
    // A window of a few lines still pages by its height less a line.
    run("resize 640 100\nkey pagedown");
    EXPECT_EQ(View.pageScrollY, -50 - (100 - (PlainFont.size >> 6)));
}

// Far out (a distance of 12800 and more) a held arrow moves the view by more than a sector a
// tick, and one normalising step left the offset outside -128..127, further each tick.
TEST_F(SoakFinding, FarOutAHeldArrowKeepsTheOffsetsInRange) {
    run("key 2");
    View.mapDistance = 20000; // 400 a tick
    View.settleCount = 0;
    run("down up");
    mainLoopTick();
    EXPECT_EQ(View.offsetY, -32 - 400 + 2 * 256);
    EXPECT_EQ(View.sectorY, 5412 + 2);
    mainLoopTick();
    EXPECT_EQ(View.offsetY, -32 - 800 + 3 * 256);
    EXPECT_EQ(View.sectorY, 5412 + 3);
    // Near, a tick still moves by distance / 50 within the sector.
    View.mapDistance = 300;
    mainLoopTick();
    EXPECT_EQ(View.offsetY, -32 - 806 + 3 * 256);
    run("up up");
}

// A folder dropped on the window opened like a file and reported a size of exabytes, which the
// loader tried to allocate (the sanitizer build stops at such a request).
TEST_F(SoakFinding, AFolderIsNoShipModel) {
    TempFolder folder;
    ASSERT_FALSE(folder.path.empty());
    ShipModel model = {};
    EXPECT_EQ(loadShipModel(folder.path.c_str(), &model), 0);
    EXPECT_EQ(model.vertexCount, 0);
    memoryDropFile(folder.path.c_str());
    int exitCode;
    EXPECT_TRUE(dispatchPendingMessages(&exitCode));
    EXPECT_EQ(TitleShip.vertexCount, 0);
    // An empty file is no model either, and a real one loads again.
    std::string empty = folder.write("empty.dat", Bytes());
    EXPECT_EQ(loadShipModel(empty.c_str(), &model), 0);
    EXPECT_EQ(loadShipModel(VANTOR_SOURCE_DIR "/run/dravok.dat", &model), 1);
    EXPECT_GT(model.vertexCount, 0);
    freeShipModel(&model);
}

} // namespace
