// The screens with the most extreme files a user can give them: a configuration with the largest
// and smallest font sizes, and a ship model with coordinates past 32 bits. Each must draw (under
// the sanitizers: without an overflow anywhere in the layout, and in bounded time and memory).
#include "base/viewstate.h"
#include "model/shipmodel.h"
#include "platform/i_memory.h"
#include "support/savefile_writer.h"
#include "text/text.h"
#include "tools/shot/shot.h"

#include <gtest/gtest.h>

#include <string>
#include <unistd.h>

namespace {

Bytes textBytes(const std::string& text) {
    return Bytes(text.begin(), text.end());
}

// Runs start-up in the folder, where it finds the configuration, then the script.
void runIn(const TempFolder& folder, const std::string& script) {
    char previous[4096];
    ASSERT_NE(getcwd(previous, sizeof previous), nullptr);
    ASSERT_EQ(chdir(folder.path.c_str()), 0);
    bool started = shotStart(320, 240);
    std::string error;
    bool ran = started && shotRunScript(script, &error);
    ASSERT_EQ(chdir(previous), 0);
    ASSERT_TRUE(started);
    ASSERT_TRUE(ran) << error;
}

// Every screen, from the title through the star map and back to it each time.
const char* const EveryScreen = "key 1\nkey d\nkey h\nkey h\nkey d\nkey p\nkey p\nkey i\nkey i\n"
                                "key q\nkey p\nkey p\nkey q\nkey m\ntick 2\nkey m\n"
                                "key b\ntick 2\nkey b\n";

TEST(ExtremeInput, LargestAndSmallestFontSizes) {
    const char* const configurations[] = {
        // Without font files the sizes still set the layout.
        "TextFont ,2147483647\nPlainFont ,1e30\nBigFont ,4294967295\n",
        "TextFont ,0\nPlainFont ,0.001\nBigFont ,0\n",
        // With outline fonts every glyph is rendered at the size (held to 1024 pixels).
        "TextFont DejaVuSans.ttf, 2147483647\nPlainFont DejaVuSans.ttf, 1e30\n"
        "BigFont DejaVuSans-Bold.ttf, 99999\n",
    };
    for (const char* configuration : configurations) {
        TempFolder folder;
        folder.write("VantorOrbwick.cfg", textBytes(configuration));
        runIn(folder, EveryScreen);
        EXPECT_EQ(View.screen, StarMap) << configuration;
        EXPECT_TRUE(memoryRecord().messageBoxes.empty()) << configuration;
    }
    EXPECT_EQ(TextFont.size, 1024);
    EXPECT_EQ(PlainFont.size, 1024 * 64);
    resetFontSettings();
}

TEST(ExtremeInput, ShipModelWithCoordinatesPast32Bits) {
    // The title screen stands the eye 150 times the largest coordinate away.
    const char* const coordinates[] = {"100000000000000000000000 -2 3", "30000000 -2 3",
                                       "-99999999999 0 0"};
    for (const char* vertex : coordinates) {
        TempFolder folder;
        std::string model = std::string("NVERTS 3\nNFACES 1\nVERTEX\n0 0 0\n") + vertex +
                            "\n1 1 0\nFACES\n0,1,2, 0,0,-1, 0, 0,1,2\n";
        std::string path = folder.write("model.dat", textBytes(model));
        runIn(folder, "drop " + path + "\ntick 4\n");
        EXPECT_EQ(TitleShip.vertexCount, 3) << vertex;
        EXPECT_EQ(View.screen, StartMenu) << vertex;
        EXPECT_TRUE(memoryRecord().messageBoxes.empty()) << vertex;
    }
    freeShipModel(&TitleShip);
}

} // namespace
