// Frames only when something changed: idle repaints compose nothing and present nothing, a
// window that lost its picture gets the last frame again, and whatever changes what a frame shows
// (the cursor's blink, a flight, the overview's refinement, a drag, the title's animation) still
// makes new frames.
#include "app/entry.h"
#include "app/shell.h"
#include "base/viewstate.h"
#include "platform/i_memory.h"
#include "tools/shot/shot.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class RepaintTest : public ::testing::Test {
  protected:
    void SetUp() override { ASSERT_TRUE(shotStart()); }
    void run(const std::string& script) {
        std::string error;
        ASSERT_TRUE(shotRunScript(script, &error)) << error;
    }
    static void deliver(MessageKind kind, int32_t code = 0) {
        memoryPost(WindowMessage{kind, code, 0, 0});
        int exitCode;
        dispatchPendingMessages(&exitCode);
    }
    static int presents() { return memoryRecord().presents; }
};

TEST_F(RepaintTest, IdleOnTheMapWithAStarCentredNothingIsDrawn) {
    run("key 2\ntick 40");
    ASSERT_EQ(View.screen, StarMap);
    ASSERT_NE(View.centredStar, NoSystem);
    ASSERT_EQ(View.toolbarSlide, 95);
    uint64_t composed = framesComposed;
    int shown = presents();
    std::vector<uint8_t> frame = memoryRecord().frame;
    run("tick 200");
    deliver(MsgPaint);
    EXPECT_EQ(framesComposed, composed);
    EXPECT_EQ(presents(), shown);
    // A window that lost its picture is given the last frame again, without composing it.
    deliver(MsgPaint, 1);
    EXPECT_EQ(framesComposed, composed);
    EXPECT_EQ(presents(), shown + 1);
    EXPECT_EQ(memoryRecord().frame, frame);
}

// Each case: the script that leads there, then the script of which each step (line) must or must
// not bring a new frame.
struct Case {
    const char* what;
    const char* before;
    std::vector<std::pair<const char*, bool>> steps;
};

TEST_F(RepaintTest, WhatChangesAFrameMakesANewOne) {
    const Case cases[] = {
        // The black hole search moves the view every tick.
        {"flight",
         "key 2\ntick 40\nkey f\nkey b\nkey l\nkey a\nkey c\nkey k\nkey space\nkey h"
         "\nkey o\nkey l\nkey e\nkey enter",
         {{"tick 1", true}, {"tick 1", true}}},
        // A drag moves the view (and the toolbar follows the centred star for a while); then
        // the map rests.
        {"drag",
         "key 2\ntick 40",
         {{"drag 300 200 310 205", true}, {"tick 20", true}, {"tick 3", false}}},
        // The title screen's ship turns and its credit scrolls with every frame.
        {"title", "", {{"tick 2", true}, {"tick 2", true}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(shotStart());
        run(c.before);
        for (const auto& [step, draws] : c.steps) {
            uint64_t composed = framesComposed;
            run(step);
            EXPECT_EQ(framesComposed > composed, draws) << step;
        }
    }
}

TEST_F(RepaintTest, TheEntrysCursorBlinksAtItsOwnPace) {
    // The entry asks for a repaint every tick; only the cursor's turns (every 128 ms) show.
    run("key 2\ntick 40\nkey f\nkey s\ntick 2");
    uint64_t composed = framesComposed;
    run("tick 100"); // one second
    EXPECT_GE(framesComposed - composed, 7u);
    EXPECT_LE(framesComposed - composed, 9u);
}

TEST_F(RepaintTest, TheOverviewIsDrawnAgainOnlyWhenItsDetailChanges) {
    run("key 2\ntick 40\nkey m");
    ASSERT_EQ(View.screen, GalaxyOverview);
    View.toolbarSlide = 0; // the toolbar slid out already: only the overview changes
    deliver(MsgTimer, TimerId);
    std::vector<int32_t> drawnAt;
    for (int32_t i = 0; i < 14 && View.settleCount > 0; i++) {
        uint64_t composed = framesComposed;
        deliver(MsgTimer, TimerId);
        if (framesComposed > composed) drawnAt.push_back(View.settleCount);
    }
    // Coarse blocks from 12 down to 8, finer ones from 7 to 1, full detail at 0.
    EXPECT_EQ(drawnAt, (std::vector<int32_t>{7, 0}));
    EXPECT_EQ(View.settleCount, 0);
}

} // namespace
