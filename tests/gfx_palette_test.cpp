// The fixed palette, the configuration overrides and the luminance table.
#include "gfx/framebuffer.h"
#include "support/frame_fixture.h"

#include <gtest/gtest.h>

namespace {

// Compares only the three colour channels, so a mismatch in the unused byte is caught by its own
// check below.
struct Rgb {
    int red, green, blue;
    bool operator==(const Rgb& o) const {
        return red == o.red && green == o.green && blue == o.blue;
    }
};

// Lets gtest print a mismatching colour as "(r, g, b)".
std::ostream& operator<<(std::ostream& out, const Rgb& c) {
    return out << "(" << c.red << ", " << c.green << ", " << c.blue << ")";
}

// Reads the global Palette directly, so the caller must keep i within 0..255.
Rgb entry(int i) {
    return Rgb{Palette[i].red, Palette[i].green, Palette[i].blue};
}

TEST(Palette, DefaultEntries) {
    useDefaultPalette();
    struct Case {
        int index;
        Rgb colour;
    } cases[] = {
        {0, {0, 0, 0}},         {1, {16, 16, 16}},      {15, {240, 240, 240}}, // grey ramp
        {16, {240, 0, 0}},      {93, {120, 252, 124}},                         // base table x 4
        {122, {252, 252, 252}}, {123, {8, 104, 8}},     {124, {168, 8, 168}},  // map colours
        {125, {56, 88, 56}},    {126, {8, 232, 8}},     {127, {8, 8, 56}},
        {128, {0, 0, 0}},       {129, {8, 8, 8}},       {143, {120, 120, 120}}, // half-bright greys
        {144, {0, 0, 0}},       {175, {216, 216, 192}},                         // overview shades
        {176, {8, 8, 56}},      {191, {127, 127, 152}}, {207, {255, 255, 255}}, // space to white
        {208, {48, 192, 255}},  {255, {4, 4, 28}}, // the route's colour; half of 80..127
    };
    for (const Case& c : cases) EXPECT_EQ(entry(c.index), c.colour) << "entry " << c.index;
    // The fourth byte is checked on all 256 entries, not just the sampled ones.
    for (int i = 0; i < 256; i++) EXPECT_EQ(Palette[i].unused, 0) << "entry " << i;
}

TEST(Palette, LuminanceIsWeightedBrightness) {
    useDefaultPalette();
    struct Case {
        int index, luminance;
    } cases[] = {{0, 0}, {15, 80}, {16, 31}, {126, 40}, {127, 4}, {207, 85}};
    // These values hold only for the default palette, which is why useDefaultPalette runs first.
    for (const Case& c : cases) EXPECT_EQ(LuminanceTable[c.index], c.luminance) << c.index;
}

TEST(Palette, ColourTextsReadAsThreeHexNumbers) {
    struct Case {
        const char* text;
        Rgb colour;
    } cases[] = {
        {"0 0 40", {0, 0, 64}},
        {"10,20,30", {16, 0, 0}},       // reading stops at the comma for the other two
        {"=ff 00 ff", {0, 0, 0}},       // and at an equals sign for all three
        {" ff ff 80", {255, 255, 128}}, // leading blanks skipped
        {"1FF 0x10 7", {255, 16, 7}},   // low 8 bits; "0x" prefix accepted
        {"\t20\t30", {32, 48, 0}},      // a missing number reads as 0
        {"", {0, 0, 0}},
    };
    for (const Case& c : cases) {
        // The palette is rebuilt for each case, so one case's override cannot carry into the next.
        buildPalette();
        setPaletteColour(124, c.text);
        EXPECT_EQ(entry(124), c.colour) << '"' << c.text << '"';
        // Entry 252 keeps its default, (84, 4, 84), whatever text entry 124 gets.
        EXPECT_EQ(entry(252), (Rgb{84, 4, 84})) << "half-bright copy stays the default";
    }
}

TEST(Palette, StarColourPairTakesThreeQuartersForTheEvenEntry) {
    buildPalette();
    // The odd entry takes the colour and the even entry three quarters of it, truncated: 255
    // becomes 191, and 128 becomes 96.
    setStarColourPair(112, "ff ff 80");
    EXPECT_EQ(entry(113), (Rgb{255, 255, 128}));
    EXPECT_EQ(entry(112), (Rgb{191, 191, 96}));
    // With 1, 2 and 3, the quarters truncate to 0, 1 and 2.
    setStarColourPair(94, "1 2 3");
    EXPECT_EQ(entry(95), (Rgb{1, 2, 3}));
    EXPECT_EQ(entry(94), (Rgb{0, 1, 2}));
}

TEST(Palette, SpaceColourMovesTheWholeRampButNotItsHalfBrightCopy) {
    buildPalette();
    setPaletteColour(127, "40 0 0");
    // Entry 176 takes the new colour and 192 lies between it and white, while 207 and 255 keep
    // their defaults.
    completePalette();
    EXPECT_EQ(entry(127), (Rgb{64, 0, 0}));
    EXPECT_EQ(entry(176), (Rgb{64, 0, 0}));
    EXPECT_EQ(entry(192), (Rgb{162, 131, 131}));
    EXPECT_EQ(entry(207), (Rgb{255, 255, 255}));
    EXPECT_EQ(entry(255), (Rgb{4, 4, 28}));
    // The table is recomputed from (64, 0, 0).
    EXPECT_EQ(LuminanceTable[176], 8);
    // Later tests expect the default palette.
    useDefaultPalette();
}

TEST(Palette, EntriesOutsideThePaletteAreIgnored) {
    useDefaultPalette();
    PaletteColour before[256];
    std::copy(Palette, Palette + 256, before);
    setPaletteColour(256, "ff ff ff");
    setPaletteColour(-1, "ff ff ff");
    setStarColourPair(255, "ff ff ff"); // its odd entry would be 256
    setPaletteColour(3, nullptr);       // no text reads as three zeros
    // Only the out-of-range half of the pair is dropped, so the even entry 255 still takes three
    // quarters of 255.
    EXPECT_EQ(entry(255), (Rgb{191, 191, 191}));
    EXPECT_EQ(entry(3), (Rgb{0, 0, 0}));
    // Every entry from 4 to 254 must match the snapshot taken before the writes.
    for (int i = 4; i < 255; i++)
        EXPECT_EQ(entry(i), (Rgb{before[i].red, before[i].green, before[i].blue}));
    useDefaultPalette();
}

} // namespace
