// The configuration file: keys, values, comments, fonts, the save-game folder and bad input.
#include "app/config.h"
#include "base/settings.h"
#include "gfx/framebuffer.h"
#include "platform/i_memory.h"
#include "text/text.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Each test starts from a fresh temporary folder, a reset memory record, the default fonts, an
// empty save-game folder and a rebuilt palette, so no test sees another's configuration or message
// boxes.
class ConfigTest : public ::testing::Test {
  protected:
    std::string folder;

    void SetUp() override {
        // mkdtemp replaces the trailing XXXXXX in place with a unique name and creates that
        // folder; folder keeps a copy of the result.
        char pattern[] = "/tmp/vantor-config-XXXXXX";
        folder = mkdtemp(pattern);
        memoryReset();
        resetFontSettings();
        SaveGameDirectory[0] = 0;
        buildPalette();
    }
    // The whole folder is removed through the shell, including the saves folder and the file that
    // SaveGameFolder creates.
    void TearDown() override { std::system(("rm -rf " + folder).c_str()); }

    // Writes the text as the configuration and reads it.
    void load(const std::string& text) {
        std::string path = folder + "/VantorOrbwick.cfg";
        // The stream is a temporary, so it is closed and flushed before the next line reads the
        // file. Binary mode keeps a "\r\n" exactly as written.
        std::ofstream(path, std::ios::binary) << text;
        loadConfigurationFrom(path.c_str());
    }
    // Message boxes pile up across loads within one test, which is why SaveGameFolder checks
    // indices 0, 1 and 2 in turn.
    const std::vector<std::string>& messages() { return memoryRecord().messageBoxes; }
};

struct Colour {
    int red, green, blue;
};
void expectColour(int entry, Colour c) {
    EXPECT_EQ(Palette[entry].red, c.red) << "entry " << entry;
    EXPECT_EQ(Palette[entry].green, c.green) << "entry " << entry;
    EXPECT_EQ(Palette[entry].blue, c.blue) << "entry " << entry;
}

// The numbers are read as hexadecimal: "40" gives 64, "1FF" keeps its low byte 0xFF = 255, and
// "-1" wraps to 255. Keys match regardless of case.
TEST_F(ConfigTest, ColourKeysAndHowTheirNumbersAreRead) {
    struct Case {
        const char* line;
        int entry;
        Colour expected;
    } cases[] = {
        {"SpaceColor 0 0 40", 127, {0, 0, 64}},
        {"spacecolor 10,20,30", 127, {16, 0, 0}},       // reading stops at the comma
        {"GridLight 1FF 0x10 -1", 126, {255, 16, 255}}, // low 8 bits; a sign wraps
        {"GridDark\t  c0 c1 c2   ", 125, {0xc0, 0xc1, 0xc2}},
        {"Trade=ff 00 ff", 124, {0, 0, 0}},         // "=" stops all three numbers
        {"Starname 12", 122, {0x12, 0, 0}},         // missing numbers read as 0
        {"SpaceColorXYZ 10 20 30", 127, {0, 0, 0}}, // the key matches over its own length
        {"   Trade 01 02 03 ; a comment", 124, {1, 2, 3}},
        {"RouteColor ff 80 00", 208, {255, 128, 0}}, // the jump route
        {"Route 10 20 30", 208, {48, 192, 255}},     // not the key: the default stays
    };
    for (const Case& c : cases) {
        // The palette is rebuilt before each case. Without that, the Route case would see the 255
        // 128 0 that the RouteColor case just set, instead of the default 48 192 255.
        buildPalette();
        load(c.line);
        expectColour(c.entry, c.expected);
    }
    // None of these lines, including the malformed ones, raises a message box.
    EXPECT_TRUE(messages().empty());
}

TEST_F(ConfigTest, TheTradeAdvisorsRings) {
    expectColour(209, {252, 180, 40}); // amber until the configuration says otherwise
    load("AdvisorColor 40 c0 ff\n");
    expectColour(209, {0x40, 0xc0, 0xff});
}

// A star key sets a pair: the higher entry takes the colour and the lower takes three quarters of
// it, rounded down, so 255 gives 191, 128 gives 96, and 0x10, 0x20, 0x30 give 12, 24, 36.
TEST_F(ConfigTest, StarColourPairsTakeThreeQuartersForTheRim) {
    load("GYellowStar ff ff 80\nContactBinaryStar 10 20 30\n");
    expectColour(113, {255, 255, 128});
    expectColour(112, {191, 191, 96});
    expectColour(95, {16, 32, 48});
    expectColour(94, {12, 24, 36});
}

// Each key of the colour modes sets its own pair and nothing else: no key before it in the table
// takes its line (the keys match by prefix).
TEST_F(ConfigTest, TheColourModesKeysSetTheirOwnPairs) {
    struct Case {
        const char* key;
        int base;
    } cases[] = {
        {"IndependentColor", AllegiancePairs},      {"ImperialColor", AllegiancePairs + 2},
        {"FederationColor", AllegiancePairs + 4},   {"AllianceColor", AllegiancePairs + 6},
        {"NoAllegianceColor", AllegiancePairs + 8}, {"NoGovernmentColor", GovernmentPairs},
        {"AnarchyColor", GovernmentPairs + 2},      {"FeudalColor", GovernmentPairs + 4},
        {"CorporateColor", GovernmentPairs + 6},    {"DemocracyColor", GovernmentPairs + 8},
        {"ColonialColor", GovernmentPairs + 10},    {"DictatorshipColor", GovernmentPairs + 12},
        {"CommunistColor", GovernmentPairs + 14},   {"ImperialRuleColor", GovernmentPairs + 16},
    };
    // For each key, base + 1 should take 80 40 20 and base three quarters of it (128→96, 64→48,
    // 32→24); every other entry must match the snapshot taken just after the rebuild.
    for (const Case& c : cases) {
        buildPalette();
        PaletteColour before[256];
        std::copy(Palette, Palette + 256, before);
        load(std::string(c.key) + " 80 40 20");
        expectColour(c.base + 1, {0x80, 0x40, 0x20});
        expectColour(c.base, {0x60, 0x30, 0x18});
        for (int i = 0; i < 256; i++) {
            if (i == c.base || i == c.base + 1) continue;
            // memcmp compares the whole PaletteColour byte for byte, not only the three channels
            // that expectColour checks.
            EXPECT_EQ(std::memcmp(&Palette[i], &before[i], sizeof before[i]), 0)
                << c.key << " changed entry " << i;
        }
    }
}

// The keys are given in the order low, high, middle, yet the ramp is filled between all three.
// There are seven steps from low to middle and six from middle to high, rounded down: entry 4 is
// 128·4/7 = 73, and entry 12 is 128 + 127·5/6 = 233.
TEST_F(ConfigTest, TheLevelRampsThreeColours) {
    load("RampLowColor 0 0 0\nRampHighColor ff ff ff\nRampMiddleColor 80 80 80\n");
    expectColour(LevelRamp, {0, 0, 0});
    expectColour(LevelRamp + 7, {128, 128, 128});
    expectColour(LevelRamp + 13, {255, 255, 255});
    expectColour(LevelRamp + 4, {73, 73, 73});
    expectColour(LevelRamp + 12, {233, 233, 233});
    EXPECT_TRUE(messages().empty());
}

// The example configuration lists the colour modes' keys and the route's and the trade
// advisor's colours with their defaults, commented out: taken in, they change nothing.
TEST_F(ConfigTest, TheExampleConfigurationGivesTheColourModesDefaults) {
    std::ifstream example(std::string(VANTOR_SOURCE_DIR) + "/run/VantorOrbwick.cfg");
    std::string line, uncommented;
    int keys = 0;
    while (std::getline(example, line)) {
        // Only lines that begin with ";" and contain "Color " are taken, leaving out any that
        // mention Space; substr(1) drops the ";" so the line becomes a live key.
        bool colour = line.find("Color ") != std::string::npos && line.rfind(";", 0) == 0 &&
                      line.find("Space") == std::string::npos;
        if (!colour) continue;
        uncommented += line.substr(1) + "\n";
        keys++;
    }
    // The fixed count fails the test if the example file gains or loses such a line, instead of
    // quietly checking fewer keys.
    EXPECT_EQ(keys, 19);
    PaletteColour defaults[256];
    std::copy(Palette, Palette + 256, defaults);
    load(uncommented);
    // This range covers every allegiance and government pair, and any entries between them,
    // compared byte for byte against the palette as built.
    for (int i = AllegiancePairs; i < GovernmentPairs + 2 * GovernmentColourCount; i++)
        EXPECT_EQ(std::memcmp(&Palette[i], &defaults[i], sizeof defaults[i]), 0) << "entry " << i;
    for (int i : {RouteColour, AdvisorColour})
        EXPECT_EQ(std::memcmp(&Palette[i], &defaults[i], sizeof defaults[i]), 0) << "entry " << i;
}

TEST_F(ConfigTest, CommentsCutTheLine) {
    // Each of ";", "#" and "/" starts a comment, so a path written with "/" is cut there.
    load("SpaceColor 11 # 22 33\nGridDark 44 / 55 66\nGridLight 77 ; 88 99\n");
    // Only the value before the comment sign is read; the two cut-off numbers read as 0.
    expectColour(127, {0x11, 0, 0});
    expectColour(125, {0x44, 0, 0});
    expectColour(126, {0x77, 0, 0});
}

// Without a size, TextFont keeps 18 and BigFont 48. A negative size loses its sign, and values
// above 1024 are clamped to 1024. The name ends at the last comma, so "My,Font.ttf" survives, with
// trailing spaces trimmed. PlainFont holds its size in 64ths: 10.5 gives 672 and 2.25 gives 144,
// while 0 becomes 768.
TEST_F(ConfigTest, FontNamesAndSizes) {
    struct Case {
        const char* line;
        FontSetting* font;
        const char* name;
        int32_t size;
    } cases[] = {
        {"textfont Arial.ttf, 14", &TextFont, "Arial.ttf", 14},
        {"TextFont", &TextFont, "", 18},
        {"TextFont   ", &TextFont, "", 18},
        {"TextFont Plain.ttf", &TextFont, "Plain.ttf", 18},
        {"TextFont Comma.ttf,", &TextFont, "Comma.ttf", 0},
        {"TextFont Minus.ttf, -20", &TextFont, "Minus.ttf", 20},
        {"PlainFont My,Font.ttf  , 10.5", &PlainFont, "My,Font.ttf", 672},
        {"PlainFont Zero.ttf, 0", &PlainFont, "Zero.ttf", 768},
        {"PlainFont Negative.ttf, -2.25", &PlainFont, "Negative.ttf", 144},
        // Sizes are held to 1024 pixels.
        {"PlainFont Huge.ttf, 1e30", &PlainFont, "Huge.ttf", 1024 * 64},
        {"PlainFont Huge.ttf, -70000", &PlainFont, "Huge.ttf", 1024 * 64},
        {"PlainFont Huge.ttf, 1023.5", &PlainFont, "Huge.ttf", 65504},
        {"TextFont ,2147483647", &TextFont, "", 1024},
        {"TextFont Big.ttf, 1024", &TextFont, "Big.ttf", 1024},
        {"BigFont Big.ttf, 1025", &BigFont, "Big.ttf", 1024},
        {"BigFont Big.ttf, -30", &BigFont, "Big.ttf", 30},
        {"BigFont Big.ttf", &BigFont, "Big.ttf", 48},
    };
    for (const Case& c : cases) {
        resetFontSettings();
        load(c.line);
        EXPECT_STREQ(c.font->fileName, c.name) << c.line;
        EXPECT_EQ(c.font->size, c.size) << c.line;
    }
}

// A key with no value resets the font to an empty name and the default size, rather than keeping
// First.ttf at 12; B.ttf without a size falls back to 48, not the earlier 20.
TEST_F(ConfigTest, ALaterLineWins) {
    load("TextFont First.ttf, 12\nTextFont\nBigFont A.ttf, 20\nBigFont B.ttf\n");
    EXPECT_STREQ(TextFont.fileName, "");
    EXPECT_EQ(TextFont.size, 18);
    EXPECT_STREQ(BigFont.fileName, "B.ttf");
    EXPECT_EQ(BigFont.size, 48);
}

TEST_F(ConfigTest, SaveGameFolder) {
    std::string saves = folder + "/saves";
    // A real folder, and next to it a plain file, to reach both the accepted path and the "does
    // not specify a directory" path.
    mkdir(saves.c_str(), 0755);
    std::string file = folder + "/afile";
    std::ofstream(file) << "x";
    // Written with "\" as the separator, as the file's comments require.
    auto backslashed = [](std::string path) {
        for (char& c : path)
            if (c == '/') c = '\\';
        return path;
    };
    std::string written = backslashed(saves);
    // The spaces around the path and the trailing comment are stripped, so the stored folder
    // equals the written path exactly.
    load("Vantordirectory   " + written + "   ; the game's folder\n");
    EXPECT_EQ(std::string(SaveGameDirectory), written);
    EXPECT_TRUE(messages().empty());

    // A folder that does not exist clears SaveGameDirectory and raises one error box.
    load("Vantordirectory " + written + "\\missing\n");
    EXPECT_STREQ(SaveGameDirectory, "");
    ASSERT_EQ(messages().size(), 1u);
    EXPECT_EQ(messages()[0],
              "The Save Game directory \"" + written + "\\missing\" could not be found");
    EXPECT_EQ(memoryRecord().captions[0], "Vantor Orbwick Error");

    load("Vantordirectory " + backslashed(file) + "\n");
    EXPECT_STREQ(SaveGameDirectory, "");
    ASSERT_EQ(messages().size(), 2u);
    EXPECT_EQ(messages()[1],
              "The Save Game directory \"" + backslashed(file) + "\" does not specify a directory");

    // An empty value still goes through the existence check and reports a path of "".
    load("Vantordirectory\n");
    ASSERT_EQ(messages().size(), 3u);
    EXPECT_EQ(messages()[2], "The Save Game directory \"\" could not be found");
}

// A missing file raises no message and leaves the defaults, such as TextFont's 18, in place.
TEST_F(ConfigTest, NoFileIsSilent) {
    loadConfigurationFrom((folder + "/none.cfg").c_str());
    EXPECT_TRUE(messages().empty());
    EXPECT_EQ(TextFont.size, 18);
}

TEST_F(ConfigTest, GarbageIsIgnoredQuietly) {
    std::string garbage = "Nonsense 1 2 3\n\x01\x02\xff\xfe binary\0bytes\n=\n\t\t\n";
    // 1 << 20 = 1,048,576 characters is 4,112 full pieces of 255 plus 16 left over; each piece is
    // taken as a line that matches no key.
    garbage += std::string(1 << 20, 'x') + "\n"; // a 1 MB line, read in 255-character pieces
    // The "\r" ends the third number the same way a space would, so 03 is read as 3.
    garbage += "SpaceColor 01 02 03\r\n";        // a DOS line end
    load(garbage);
    EXPECT_TRUE(messages().empty());
    expectColour(127, {1, 2, 3});
    // Nothing in the garbage sets a font name.
    EXPECT_STREQ(TextFont.fileName, "");
}

TEST_F(ConfigTest, PiecesOfALongLineAreLinesOfTheirOwn) {
    // The 256th character starts a new piece, which is read as a line.
    std::string line = std::string(255, ' ') + "SpaceColor 05 06 07\n";
    // The 255 spaces fill the first piece exactly, so the key starts the second piece and is read
    // as though it began a line.
    load(line);
    expectColour(127, {5, 6, 7});
}

} // namespace
