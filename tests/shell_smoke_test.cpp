// Start-up on the in-memory platform: the window, its title and placement, the first frame.
#include "app/shell.h"
#include "base/viewstate.h"
#include "platform/i_memory.h"
#include "tools/shot/shot.h"

#include <gtest/gtest.h>

TEST(StartUp, MakesTheWindowAndTheFirstFrame) {
    ASSERT_TRUE(shotStart());
    const MemoryRecord& r = memoryRecord();
    EXPECT_EQ(r.title, "Vantor Orbwick [Apr 29 2005]");
    EXPECT_EQ(r.frameWidth, 640);
    EXPECT_EQ(r.frameHeight, 480);
    EXPECT_EQ(View.screen, StartMenu);
    // The client area is centred: 512 - 320, 384 - 240 on a 1024 x 768 screen.
    EXPECT_EQ(r.windowX, 192);
    EXPECT_EQ(r.windowY, 144);
    EXPECT_TRUE(r.messageBoxes.empty());
}

TEST(StartUp, EndsQuietlyWhenNoWindowCanBeMade) {
    memoryFailWindowCreation(true);
    EXPECT_FALSE(shotStart());
    memoryFailWindowCreation(false);
    EXPECT_TRUE(memoryRecord().messageBoxes.empty());
}
