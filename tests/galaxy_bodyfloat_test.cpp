// The body number format: conversions, arithmetic with its own rounding, square roots.
#include "galaxy/bodyfloat.h"

#include <gtest/gtest.h>

namespace {

TEST(BodyFloat, ConvertsFromIntegers) {
    const struct {
        uint32_t v;
        BodyFloat word;
    } cases[] = {
        {0, 0xFFF90000},          {1, 0x00014000},          {2, 0x00024000},
        {3, 0x00026000},          {598, 0x000A4AC0},        {4458427, 0x00174407},
        {0x80000000, 0x00204000}, {0xFFFFFFFF, 0x00207FFF}, {175000000, 0x001C5372},
    };
    for (const auto& c : cases) EXPECT_EQ(bf::fromInt(c.v), c.word) << c.v;
}

TEST(BodyFloat, ConvertsToIntegers) {
    const struct {
        BodyFloat word;
        uint32_t toInt, toIntWide;
    } cases[] = {
        {0x00014000, 1, 1},
        {0x000A4AC0, 598, 598},
        {0x00204000, 0x80000000, 0x80000000}, // exponent 32: toIntWide is out of its range
        {0x001F4000, 0x40000000, 0x40000000},
        {0x00214000, 0xFFFFFFFF, 0x80000000},
        {0x00004000, 0, 0},          // one half
        {0xFFF94000, 0, 0x80000000}, // a negative exponent is out of toIntWide's range
        {0xFFF90000, 0, 0},          // zero
        {0x00107FFF, 0xFFFE, 0xFFFE},
        {0x00117FFF, 0x1FFFC, 0x1FFFC},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(bf::toInt(c.word), c.toInt) << std::hex << c.word;
        EXPECT_EQ(bf::toIntWide(c.word), c.toIntWide) << std::hex << c.word;
    }
}

TEST(BodyFloat, MultiplyAddsExponentsAndDoesNotRenormalise) {
    // 1 x 1: mantissas 0x4000 x 0x4000 >> 15 = 0x2000 under exponent 2.
    EXPECT_EQ(bf::multiply(0x00014000, 0x00014000), 0x00022000u);
    EXPECT_EQ(bf::toInt(bf::multiply(bf::fromInt(6), bf::fromInt(7))), 42u);
    // A negative mantissa's product carries into the exponent half of the word.
    EXPECT_EQ(bf::multiply(0x0001C000, 0x00014000), 0x0001E000u);
}

TEST(BodyFloat, DivideNormalisesOnce) {
    EXPECT_EQ(bf::divide(0x00014000, 0x00000000), 0x7FFF007Fu);
    EXPECT_EQ(bf::divide(0x12345678, 0x7FFF0000), 0x7FFF007Fu);
    // 6 / 3: 0x6000 x 16384 / 0x6000 = 16384, not doubled, exponent 3 - 2 + 1.
    EXPECT_EQ(bf::divide(bf::fromInt(6), bf::fromInt(3)), 0x00024000u);
    // 3 / 6: 0x6000 x 16384 / 0x6000 = 16384 again, exponent 2 - 3 + 1 = 0: one half.
    EXPECT_EQ(bf::divide(bf::fromInt(3), bf::fromInt(6)), 0x00004000u);
    // 1 / 3: 0x4000 x 16384 / 0x6000 = 10922 < 16384, doubled, exponent 1 - 2.
    EXPECT_EQ(bf::divide(bf::fromInt(1), bf::fromInt(3)), 0xFFFF5554u);
}

TEST(BodyFloat, AddAlignsToTheLargerExponent) {
    EXPECT_EQ(bf::toInt(bf::add(bf::fromInt(3), bf::fromInt(5))), 8u);
    EXPECT_EQ(bf::add(bf::fromInt(3), bf::fromInt(5)), bf::add(bf::fromInt(5), bf::fromInt(3)));
    // More than 31 apart: the larger one unchanged.
    EXPECT_EQ(bf::add(0x00404000, 0x00014000), 0x00404000u);
    EXPECT_EQ(bf::add(0x00014000, 0x00404000), 0x00404000u);
    // Exponents compare unsigned: the word of zero (exponent -7) wins over everything.
    EXPECT_EQ(bf::add(0xFFF90000, 0x00014000), 0xFFF90000u);
    // A plain 0 word adds nothing to a value of exponent 0.
    EXPECT_EQ(bf::add(0, 0x00004000), 0x00004000u);
    // A small sum is shifted up until normalised.
    EXPECT_EQ(bf::add(0x00050001, 0x00050001), 0xFFF84000u);
}

TEST(BodyFloat, SquareRootsThroughTheTable) {
    EXPECT_EQ(SqrtTable[0], 0);
    EXPECT_EQ(SqrtTable[1], 1448); // floor(sqrt(2^21))
    EXPECT_EQ(SqrtTable[2], 2048);
    EXPECT_EQ(SqrtTable[512], 32768);
    EXPECT_EQ(SqrtTable[2047], 65519);
    const uint32_t roots[][2] = {{1, 1},   {2, 2},     {3, 3},      {7, 7},
                                 {12, 12}, {100, 100}, {1000, 999}, {40000, 39974}};
    // The table keeps about 15 bits: larger roots come out a little low.
    for (const auto& r : roots) EXPECT_EQ(bf::toInt(bf::sqrt(bf::fromInt(r[0] * r[0]))), r[1]);
    // sqrt(4): odd exponent 3 gives exponent 2, mantissa T[512] >> 1 >> 1.
    EXPECT_EQ(bf::sqrt(bf::fromInt(4)), 0x00024000u);
    EXPECT_EQ(bf::sqrt(0), 0u);
}

TEST(BodyFloat, ScaleIsAFractionOfSixtyFiveThousand) {
    EXPECT_EQ(bf::scale(0xFFFFFFFF, 0x8000), 0x7FFFFFFFu);
    EXPECT_EQ(bf::scale(598, 43866), 400u);
    EXPECT_EQ(bf::scale(0x00010000, 3), 3u);
    EXPECT_EQ(bf::scale(123456, 0), 0u);
    // A factor wider than 16 bits is a 32-bit pattern: the products wrap.
    EXPECT_EQ(bf::scale(0x00020003, 0xFFFF0000), 0xFFFEFFFDu);
}

TEST(BodyFloat, AddExponentScalesByPowersOfTwo) {
    EXPECT_EQ(bf::addExponent(bf::fromInt(598), 63), 0x00494AC0u);
    EXPECT_EQ(bf::addExponent(0x00014000, -1), 0x00004000u);
}

} // namespace
