// The fixed palette, the configuration overrides and the luminance table.
#include "gfx/framebuffer.h"
#include "support/frame_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace {

struct Rgb {
    int red, green, blue;
    bool operator==(const Rgb& o) const {
        return red == o.red && green == o.green && blue == o.blue;
    }
};

std::ostream& operator<<(std::ostream& out, const Rgb& c) {
    return out << "(" << c.red << ", " << c.green << ", " << c.blue << ")";
}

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
    for (int i = 0; i < 256; i++) EXPECT_EQ(Palette[i].unused, 0) << "entry " << i;
}

TEST(Palette, LuminanceIsWeightedBrightness) {
    useDefaultPalette();
    struct Case {
        int index, luminance;
    } cases[] = {{0, 0}, {15, 80}, {16, 31}, {126, 40}, {127, 4}, {207, 85}};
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
        buildPalette();
        setPaletteColour(124, c.text);
        EXPECT_EQ(entry(124), c.colour) << '"' << c.text << '"';
        EXPECT_EQ(entry(252), (Rgb{84, 4, 84})) << "half-bright copy stays the default";
    }
}

TEST(Palette, StarColourPairTakesThreeQuartersForTheEvenEntry) {
    buildPalette();
    setStarColourPair(112, "ff ff 80");
    EXPECT_EQ(entry(113), (Rgb{255, 255, 128}));
    EXPECT_EQ(entry(112), (Rgb{191, 191, 96}));
    setStarColourPair(94, "1 2 3");
    EXPECT_EQ(entry(95), (Rgb{1, 2, 3}));
    EXPECT_EQ(entry(94), (Rgb{0, 1, 2}));
}

TEST(Palette, SpaceColourMovesTheWholeRampButNotItsHalfBrightCopy) {
    buildPalette();
    setPaletteColour(127, "40 0 0");
    completePalette();
    EXPECT_EQ(entry(127), (Rgb{64, 0, 0}));
    EXPECT_EQ(entry(176), (Rgb{64, 0, 0}));
    EXPECT_EQ(entry(192), (Rgb{162, 131, 131}));
    EXPECT_EQ(entry(207), (Rgb{255, 255, 255}));
    EXPECT_EQ(entry(255), (Rgb{4, 4, 28}));
    EXPECT_EQ(LuminanceTable[176], 8);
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
    EXPECT_EQ(entry(255), (Rgb{191, 191, 191}));
    EXPECT_EQ(entry(3), (Rgb{0, 0, 0}));
    for (int i = 4; i < 255; i++)
        EXPECT_EQ(entry(i), (Rgb{before[i].red, before[i].green, before[i].blue}));
    useDefaultPalette();
}

// ---- The colour modes' entries -----------------------------------------------------------------

// A colour as a person with one of the three kinds of colour blindness (or none) sees it, in the
// CIE L*a*b* space, where a distance of about 10 is a clear difference. The simulation is Machado,
// Oliveira and Fernandes' (2009) at full severity, on linear RGB.
struct Lab {
    double l, a, b;
};
enum Sight { Protan, Deutan, Tritan, Normal };
const double Simulation[4][3][3] = {
    {{0.152286, 1.052583, -0.204868},
     {0.114503, 0.786281, 0.099216},
     {-0.003882, -0.048116, 1.051998}},
    {{0.367322, 0.860646, -0.227968},
     {0.280085, 0.672501, 0.047413},
     {-0.011820, 0.042940, 0.968881}},
    {{1.255528, -0.076749, -0.178779},
     {-0.078411, 0.930809, 0.147602},
     {0.004733, 0.691367, 0.303900}},
    {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}},
};

double linear(int c) {
    double v = c / 255.0;
    return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
}

Lab seenAs(int i, Sight sight) {
    double rgb[3] = {linear(Palette[i].red), linear(Palette[i].green), linear(Palette[i].blue)};
    double s[3];
    for (int k = 0; k < 3; k++) {
        const double* m = Simulation[sight][k];
        s[k] = std::clamp(m[0] * rgb[0] + m[1] * rgb[1] + m[2] * rgb[2], 0.0, 1.0);
    }
    double x = (0.4124 * s[0] + 0.3576 * s[1] + 0.1805 * s[2]) / 0.9505;
    double y = 0.2126 * s[0] + 0.7152 * s[1] + 0.0722 * s[2];
    double z = (0.0193 * s[0] + 0.1192 * s[1] + 0.9505 * s[2]) / 1.089;
    auto f = [](double t) { return t > 0.008856 ? std::cbrt(t) : 7.787 * t + 16.0 / 116; };
    return Lab{116 * f(y) - 16, 500 * (f(x) - f(y)), 200 * (f(y) - f(z))};
}

double difference(int i, int j, Sight sight) {
    Lab a = seenAs(i, sight), b = seenAs(j, sight);
    return std::sqrt((a.l - b.l) * (a.l - b.l) + (a.a - b.a) * (a.a - b.a) +
                     (a.b - b.b) * (a.b - b.b));
}

TEST(Palette, TheColourModesColoursAreToldApartAlsoByColourBlindEyes) {
    useDefaultPalette();
    struct Mode {
        const char* name;
        int firstCore, count;
        double least; // the smallest difference between two of its colours
    } modes[] = {{"allegiance", AllegiancePairs + 1, AllegianceColourCount, 20},
                 {"government", GovernmentPairs + 1, GovernmentColourCount, 15}};
    for (Sight sight : {Protan, Deutan, Tritan, Normal}) {
        for (const Mode& m : modes)
            for (int i = 0; i < m.count; i++) {
                int core = m.firstCore + 2 * i;
                EXPECT_GT(difference(core, 127, sight), 30) << m.name << " " << i << " on space";
                for (int j = i + 1; j < m.count; j++)
                    EXPECT_GT(difference(core, m.firstCore + 2 * j, sight), m.least)
                        << m.name << " " << i << " and " << j << ", sight " << sight;
            }
        // The ramp rises in lightness all the way, from well above the space colour.
        EXPECT_GT(seenAs(LevelRamp, sight).l, seenAs(127, sight).l + 20);
        for (int k = 1; k < LevelRampEntries; k++)
            EXPECT_GT(seenAs(LevelRamp + k, sight).l, seenAs(LevelRamp + k - 1, sight).l + 1.5)
                << "step " << k << ", sight " << sight;
    }
}

TEST(Palette, TheColourModesPairsAndRamp) {
    useDefaultPalette();
    // A pair's rim is three quarters of its core, as for a configured star type.
    for (int base : {AllegiancePairs, AllegiancePairs + 8, GovernmentPairs, GovernmentPairs + 16}) {
        Rgb core = entry(base + 1);
        EXPECT_EQ(entry(base),
                  (Rgb{(core.red + (core.red >> 1)) >> 1, (core.green + (core.green >> 1)) >> 1,
                       (core.blue + (core.blue >> 1)) >> 1}))
            << base;
    }
    // The ramp between its three colours; 252..255 stay half-bright copies.
    buildPalette();
    setLevelRampColour(0, "0 0 0");
    setLevelRampColour(1, "80 80 80");
    setLevelRampColour(2, "ff ff ff");
    EXPECT_EQ(entry(LevelRamp), (Rgb{0, 0, 0}));
    EXPECT_EQ(entry(LevelRamp + 3), (Rgb{54, 54, 54}));
    EXPECT_EQ(entry(LevelRamp + 7), (Rgb{128, 128, 128}));
    EXPECT_EQ(entry(LevelRamp + 10), (Rgb{191, 191, 191}));
    EXPECT_EQ(entry(LevelRamp + 13), (Rgb{255, 255, 255}));
    setLevelRampColour(3, "ff 0 0"); // no such stop
    EXPECT_EQ(entry(LevelRamp + 13), (Rgb{255, 255, 255}));
    EXPECT_EQ(GovernmentPairs + 2 * GovernmentColourCount, 252);
    EXPECT_EQ(entry(252), (Rgb{84, 4, 84}));
    useDefaultPalette();
}

} // namespace
