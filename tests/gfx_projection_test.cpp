// The perspective projection, the rotation and the unpacking of scaled sizes.
#include "gfx/framebuffer.h"
#include "gfx/primitives.h"
#include "support/frame_fixture.h"

#include <climits>
#include <gtest/gtest.h>

namespace {

TEST(Projection, ScreenPositions) {
    struct Case {
        int32_t x, y, z;
        int32_t result, sx, sy; // on a 640 x 480 frame, centre (320, 240)
    } cases[] = {
        {0, 0, 63, 0, -32768, -32768}, // too near
        {5, 5, INT32_MIN, 0, -32768, -32768},
        {1, 0, 64, 1, 324, 240},
        {0, 1, 64, 1, 320, 236}, // y grows upward
        {-1, -1, 64, 1, 316, 244},
        {65536, 0, 65536, 1, 576, 240},   // shifted divisor from z = 65536
        {1000, 1000, 65535, 1, 323, 237}, // (1000 x 256) / 65535 = 3
        {-7, 0, 1000, 1, 319, 240},       // -1792 / 1000 truncates toward zero
        {300, 0, 70000, 1, 321, 240},     // 300 / (70000 >> 8 = 273) = 1
        // Far-off points are halved toward (0, 0) until within 7936.
        {4000, 0, 64, 1, 4080, 60},
        {-4000, 0, 64, 1, -7840, 120},
        {0, -1000000, 64, 1, 0, 7812},
    };
    ASSERT_TRUE(useFrame(640, 480));
    for (const Case& c : cases) {
        int32_t sx = 1, sy = 1;
        EXPECT_EQ(projectPoint(c.x, c.y, c.z, &sx, &sy), c.result)
            << c.x << ", " << c.y << ", " << c.z;
        EXPECT_EQ(sx, c.sx) << c.x << ", " << c.y << ", " << c.z;
        EXPECT_EQ(sy, c.sy) << c.x << ", " << c.y << ", " << c.z;
    }
}

TEST(Projection, CentreIsTheMiddleOfTheClipRectangle) {
    ASSERT_TRUE(useFrame(640, 480));
    setClip(21, 9, 640 - 21, 480 - 53); // the title screen's frame
    int32_t sx, sy;
    EXPECT_EQ(projectPoint(0, 0, 100, &sx, &sy), 1);
    resetClip();
    EXPECT_EQ(sx, 21 + (598 >> 1));
    EXPECT_EQ(sy, 9 + (418 >> 1));

    ASSERT_TRUE(useFrame(641, 481));
    EXPECT_EQ(projectPoint(0, 0, 100, &sx, &sy), 1);
    EXPECT_EQ(sx, 320);
    EXPECT_EQ(sy, 240);
}

// Beyond |x| or |y| of 2^23, x * 256 leaves 32 bits; the quotient is then taken exactly and pulled
// into range like any far-off point.
TEST(Projection, HugeCoordinatesStayInRange) {
    ASSERT_TRUE(useFrame(640, 480));
    const int32_t values[] = {INT32_MIN, -(1 << 23), 1 << 23, INT32_MAX};
    for (int32_t x : values)
        for (int32_t y : values)
            for (int32_t z : {64, 65535, 65536, INT32_MAX}) {
                int32_t sx, sy;
                ASSERT_EQ(projectPoint(x, y, z, &sx, &sy), 1);
                EXPECT_LE(std::abs(sx) | std::abs(sy), 7936) << x << ", " << y << ", " << z;
            }
    int32_t sx, sy;
    projectPoint(1 << 23, 0, 64, &sx, &sy); // 2^25 + 320, halved 13 times
    EXPECT_EQ(sx, ((1 << 25) + 320) >> 13);
    EXPECT_EQ(sy, 240 >> 13);
}

struct ViewAngles {
    int32_t roll, pitch, yaw;
};

void setAngles(ViewAngles a) {
    View3D.rollAngle = a.roll;
    View3D.pitchAngle = a.pitch;
    View3D.yawAngle = a.yaw;
}

// Chosen so that no coordinate lies within rounding of a whole number: each result is its
// truncation toward zero.
TEST(Rotation, RollThenPitchThenYaw) {
    ViewTransform saved = View3D;
    struct Case {
        ViewAngles angles;
        int32_t point[3];
        int32_t out[3];
    } cases[] = {
        {{0, 0, 0}, {17, -4, 9}, {17, -4, 9}},
        // roll 30: x' = 0.866 x - 0.5 y, y' = 0.5 x + 0.866 y
        {{30, 0, 0}, {1000, 1, 0}, {865, 500, 0}},     // 865.5, 500.9
        {{30, 0, 0}, {-1000, -1, 0}, {-865, -500, 0}}, // toward zero, not down
        // pitch 30: y'' = 0.866 y - 0.5 z, z' = 0.5 y + 0.866 z
        {{0, 30, 0}, {0, 1000, 1}, {0, 865, 500}},
        // yaw 30: x'' = 0.866 x + 0.5 z, z'' = 0.866 z - 0.5 x
        {{0, 0, 30}, {1000, 0, 1}, {866, 0, -499}}, // 866.5, -499.1
        {{-45, 0, 0}, {100, 0, 0}, {70, -70, 0}},   // 70.71, -70.71
        // All three: 874.78, 436.76, -209.88 only in the order roll, pitch, yaw.
        {{30, 30, 30}, {1000, 7, 3}, {874, 436, -209}},
    };
    for (const Case& c : cases) {
        setAngles(c.angles);
        int32_t out[3];
        rotatePoint(c.point, out, nullptr);
        EXPECT_EQ(std::vector<int32_t>(out, out + 3), std::vector<int32_t>(c.out, c.out + 3))
            << "angles " << c.angles.roll << ", " << c.angles.pitch << ", " << c.angles.yaw;
    }
    View3D = saved;
}

TEST(Rotation, AboutAnOriginWithOffsetAndDepth) {
    ViewTransform saved = View3D;
    View3D = ViewTransform{0, 0, 0, {1, 2, 3}, 2000.5};
    const int32_t origin[3] = {10, 20, 30};
    const int32_t point[3] = {15, 25, 35};
    int32_t out[3];
    rotatePoint(point, out, origin);
    EXPECT_EQ(out[0], 5 + 10 + 1);
    EXPECT_EQ(out[1], 5 + 20 + 2);
    EXPECT_EQ(out[2], 2038); // trunc(38 + 2000.5)

    // In place, and with sums that would leave 32 bits: they stop at the range's ends.
    View3D = ViewTransform{0, 0, 0, {INT32_MAX, INT32_MIN, 0}, 1e30};
    int32_t p[3] = {INT32_MAX, INT32_MIN, 0};
    const int32_t near[3] = {1, -1, 0};
    rotatePoint(p, p, near);
    EXPECT_EQ(p[0], INT32_MAX);
    EXPECT_EQ(p[1], INT32_MIN);
    EXPECT_EQ(p[2], INT32_MAX);
    View3D = saved;
}

TEST(Rotation, StartsWithTheTitleView) {
    // Nothing in the tests may have left it changed.
    EXPECT_EQ(View3D.rollAngle, -90);
    EXPECT_EQ(View3D.pitchAngle, 180);
    EXPECT_EQ(View3D.yawAngle, 90);
    EXPECT_EQ(View3D.viewDepth, 2000.0);
}

TEST(ScaledSizes, UnpackToMantissaTimesPowerOfTwo) {
    struct Case {
        uint16_t mantissa;
        int16_t exponent;
        uint32_t value;
    } cases[] = {
        {1, 15, 1},           {0x8000, 0, 1},         {0x4000, 14, 0x2000},
        {3, 16, 6},           {1, 32, 1u << 17},      {0xFFFF, 32, 0xFFFE0000u},
        {1, 33, 0xFFFFFFFFu}, {0, 33, 0xFFFFFFFFu},   {0xFFFF, INT16_MAX, 0xFFFFFFFFu},
        {0xFFFF, 0, 1},       {0xFFFF, -1, 0},        {0xFFFF, -16, 0},
        {0xFFFF, -17, 0},     {0xFFFF, INT16_MIN, 0}, {0, 20, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(unpackScaled16(c.mantissa, c.exponent), c.value)
            << c.mantissa << " x 2^(" << c.exponent << " - 15)";
}

} // namespace
