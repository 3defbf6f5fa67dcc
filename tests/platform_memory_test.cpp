// The in-memory backend that the tests and the headless shots run on: its queue, paints, timers,
// clock, dropped files and clipboard must behave as the real window does.
#include "platform/i_memory.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A shown 640 x 480 window on a fresh backend.
class MemoryWindow : public ::testing::Test {
  protected:
    // Each test starts on a fresh backend; the window is shown because a paint requested for a
    // hidden window does not come out of the queue.
    void SetUp() override {
        memoryReset();
        ASSERT_TRUE(platformCreateWindow(640, 480, "Test"));
        platformShowWindow();
    }

    // Every message waiting now, in order.
    static std::vector<WindowMessage> drain() {
        // platformGetMessage returns false once the queue is empty, and a pending paint comes out
        // after every other message.
        std::vector<WindowMessage> out;
        WindowMessage m;
        while (platformGetMessage(&m)) out.push_back(m);
        return out;
    }
    static std::vector<MessageKind> kinds(const std::vector<WindowMessage>& messages) {
        std::vector<MessageKind> out;
        for (const WindowMessage& m : messages) out.push_back(m.kind);
        return out;
    }
    // The ids of the timer messages waiting now, in order.
    static std::vector<int> timerIds() {
        // Draining drops every message that is not a timer message.
        std::vector<int> ids;
        for (const WindowMessage& m : drain())
            if (m.kind == MsgTimer) ids.push_back(m.code);
        return ids;
    }
};

// Timer 1 fires at 20, 40 and 60, and timer 2 at 30 and 60; only the first two ids are checked,
// leaving open the order of the two at 60. After timer 1 stops, advancing to 125 fires timer 2 at
// 90 and 120.
TEST_F(MemoryWindow, TimersFireOncePerPeriodInTimeOrder) {
    platformStartTimer(1, 20);
    platformStartTimer(2, 30);
    memoryAdvanceClock(19);
    EXPECT_TRUE(timerIds().empty());
    memoryAdvanceClock(1); // 20
    EXPECT_EQ(timerIds(), (std::vector<int>{1}));
    memoryAdvanceClock(45); // up to 65: 2 at 30, 1 at 40, both at 60
    std::vector<int> ids = timerIds();
    ASSERT_EQ(ids.size(), 4u);
    EXPECT_EQ(ids[0], 2);
    EXPECT_EQ(ids[1], 1);
    EXPECT_EQ(platformMilliseconds(), 65u);

    platformStopTimer(1);
    memoryAdvanceClock(60); // 2 at 90 and 120
    EXPECT_EQ(timerIds(), (std::vector<int>{2, 2}));
}

// By 20 each timer has queued two messages, at 10 and 20; stopping 7 removes its pair. Timer 8,
// restarted at 25, next fires at 35, not at 34.
TEST_F(MemoryWindow, StoppingATimerTakesBackItsWaitingMessages) {
    platformStartTimer(7, 10);
    platformStartTimer(8, 10);
    memoryAdvanceClock(20);
    platformStopTimer(7);
    EXPECT_EQ(timerIds(), (std::vector<int>{8, 8}));
    // Started again, a timer counts its period from now.
    memoryAdvanceClock(5);
    platformStartTimer(8, 10);
    memoryAdvanceClock(9);
    EXPECT_TRUE(timerIds().empty());
    memoryAdvanceClock(1);
    EXPECT_EQ(timerIds(), (std::vector<int>{8}));
}

// Two repaint requests give one MsgPaint, and it follows both key messages even though it was
// requested first; peeking leaves the message queued.
TEST_F(MemoryWindow, APaintComesLastAndRequestsMerge) {
    platformRequestRepaint();
    memoryPost(WindowMessage{MsgKeyDown, 'A', 0, 0});
    platformRequestRepaint();
    memoryPost(WindowMessage{MsgKeyUp, 'A', 0, 0});
    EXPECT_TRUE(platformPeekMessage());
    EXPECT_EQ(kinds(drain()), (std::vector<MessageKind>{MsgKeyDown, MsgKeyUp, MsgPaint}));
    EXPECT_FALSE(platformPeekMessage());
}

// With width 3 and pitch 4 the padding byte of each row is dropped, leaving 6 frame bytes, and
// presenting clears the pending paint.
TEST_F(MemoryWindow, PresentingAFrameSatisfiesThePendingPaint) {
    platformRequestRepaint();
    const uint8_t pixels[8] = {1, 2, 3, 0, 4, 5, 6, 0}; // 3 x 2, pitch 4
    PaletteColour palette[256] = {};
    platformPresent(pixels, 3, 2, 4, palette);
    EXPECT_FALSE(platformPeekMessage());
    EXPECT_EQ(memoryRecord().frame, (std::vector<uint8_t>{1, 2, 3, 4, 5, 6}));
}

// A paint requested while hidden is held until the window is shown; after destroying, only
// MsgDestroy comes out.
TEST(MemoryPaint, NeedsAShownWindowThatStillExists) {
    memoryReset();
    ASSERT_TRUE(platformCreateWindow(640, 480, "Test"));
    platformRequestRepaint();
    EXPECT_FALSE(platformPeekMessage()); // hidden
    platformShowWindow();
    EXPECT_TRUE(platformPeekMessage());
    platformDestroyWindow();
    WindowMessage m;
    ASSERT_TRUE(platformGetMessage(&m));
    EXPECT_EQ(m.kind, MsgDestroy);
    EXPECT_FALSE(platformGetMessage(&m)) << "no paint for a destroyed window";
}

// The timer message queued at 10 is gone, the second destroy adds nothing, and no timer fires in
// the following 100 ms.
TEST_F(MemoryWindow, DestroyingQueuesOneDestroyAndEndsTheTimers) {
    platformStartTimer(1, 10);
    memoryAdvanceClock(10);
    platformDestroyWindow();
    platformDestroyWindow();
    memoryAdvanceClock(100);
    EXPECT_EQ(kinds(drain()), (std::vector<MessageKind>{MsgDestroy}));
}

// With nothing queued, the first wait advances the clock by the full 50, and timer 1 queues
// messages at 20 and 40; the second wait returns at once.
TEST_F(MemoryWindow, WaitingLetsTimePassOnlyWhileNothingWaits) {
    platformStartTimer(1, 20);
    platformWaitMessage(50);
    EXPECT_EQ(platformMilliseconds(), 50u);
    platformWaitMessage(50); // two timer messages wait: no time passes
    EXPECT_EQ(platformMilliseconds(), 50u);
    EXPECT_EQ(timerIds().size(), 2u);
}

// The size message carries the new width and height in x and y.
TEST_F(MemoryWindow, ResizingQueuesTheSizeThenAPaint) {
    memoryResize(800, 600);
    std::vector<WindowMessage> messages = drain();
    ASSERT_EQ(kinds(messages), (std::vector<MessageKind>{MsgSize, MsgPaint}));
    EXPECT_EQ(messages[0].x, 800);
    EXPECT_EQ(messages[0].y, 600);
    int w, h;
    platformClientSize(&w, &h);
    EXPECT_EQ(w, 800);
    EXPECT_EQ(h, 600);
}

// With room 16, "/home/me/models/ship.dat" is cut to 15 characters plus the terminator; the second
// call fails because the name is given out only once.
TEST_F(MemoryWindow, ADroppedFileIsNamedOnceAndCutToTheRoom) {
    char name[16];
    EXPECT_FALSE(platformDroppedFile(name, sizeof name));
    memoryDropFile("/home/me/models/ship.dat");
    EXPECT_EQ(kinds(drain()), (std::vector<MessageKind>{MsgDropFiles}));
    ASSERT_TRUE(platformDroppedFile(name, sizeof name));
    EXPECT_STREQ(name, "/home/me/models");
    EXPECT_FALSE(platformDroppedFile(name, sizeof name));
}

// While the clipboard is busy, setting it fails and records nothing; otherwise the text, with its
// bytes above 127, carriage returns and control bytes, is stored byte for byte.
TEST_F(MemoryWindow, TheClipboardTakesTextUnchangedUnlessBusy) {
    const char* text = "Price 12.5\xA2\r\x03\x02Level\r";
    memorySetClipboardBusy(true);
    EXPECT_FALSE(platformSetClipboardText(text));
    EXPECT_TRUE(memoryRecord().clipboard.empty());
    memorySetClipboardBusy(false);
    EXPECT_TRUE(platformSetClipboardText(text));
    ASSERT_EQ(memoryRecord().clipboard.size(), 1u);
    EXPECT_EQ(memoryRecord().clipboard[0], text);
}

// x = (screenW - w) / 2, so (1024 - 640) / 2 = 192 and (641 - 640) / 2 = 0; a screen narrower than
// the window gives (600 - 640) / 2 = -20.
TEST(MemoryWindowPlacement, CentresTheClientAreaOnTheScreen) {
    struct Case {
        int screenW, screenH, w, h, x, y;
    } cases[] = {
        {1024, 768, 640, 480, 192, 144},
        {1920, 1080, 640, 480, 640, 300},
        {641, 481, 640, 480, 0, 0}, // halves round toward zero on their own
        {600, 400, 640, 480, -20, -40},
    };
    for (const Case& c : cases) {
        memoryReset(c.screenW, c.screenH);
        ASSERT_TRUE(platformCreateWindow(c.w, c.h, "Test"));
        EXPECT_EQ(memoryRecord().windowX, c.x) << c.screenW << " x " << c.screenH;
        EXPECT_EQ(memoryRecord().windowY, c.y) << c.screenW << " x " << c.screenH;
    }
}

} // namespace
