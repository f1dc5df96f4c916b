/*
 * Checks the Mathf helpers against fixed numbers: rounding and conversion to integers, comparison,
 * clamping and interpolation, wrapping of values and angles, and damped motion. Exact equality is
 * used where the expected float is reached exactly, and a tolerance where a chain of float steps
 * may add an error. The tests share no state, but SmoothDamp carries its own from call to call in
 * the velocity argument.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/Mathf.h"

using engine::Mathf;

TEST(Mathf, RoundToIntGoesHalfToEven) {
    struct Case {
        float in;
        int32_t out;
    };
    // Ties go to the even neighbour on both sides of zero: 2.5 gives 2, 3.5 gives 4, -2.5 gives
    // -2. The value 0.49999997 is the float just below one half, which adding 0.5 and cutting off
    // the fraction would turn into 1.
    const Case cases[] = {{0.5f, 0},   {1.5f, 2},      {2.5f, 2},      {3.5f, 4},       {-0.5f, 0},
                          {-1.5f, -2}, {-2.5f, -2},    {-3.5f, -4},    {2.4999f, 2},    {2.5001f, 3},
                          {-2.5001f, -3}, {1e6f + 0.5f, 1000000}, {0.49999997f, 0}, {7.0f, 7}};
    for (const auto& c : cases) {
        EXPECT_EQ(Mathf::RoundToInt(c.in), c.out) << c.in;
        // For -0.5 either sign of zero passes, since -0.0 compares equal to 0.0.
        EXPECT_EQ(Mathf::Round(c.in), static_cast<float>(c.out)) << c.in;
    }
}

// Casting a float outside the int32_t range, or a NaN, is undefined in C++. The conversions
// therefore stop at the nearer end of the range, so 3e9 gives 2147483647, and NaN gives 0.
TEST(Mathf, FloatToIntConversionsSaturateInsteadOfOverflowing) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    EXPECT_EQ(Mathf::RoundToInt(3e9f), std::numeric_limits<int32_t>::max());
    EXPECT_EQ(Mathf::RoundToInt(-3e9f), std::numeric_limits<int32_t>::min());
    EXPECT_EQ(Mathf::FloorToInt(Mathf::Infinity), std::numeric_limits<int32_t>::max());
    EXPECT_EQ(Mathf::CeilToInt(Mathf::NegativeInfinity), std::numeric_limits<int32_t>::min());
    EXPECT_EQ(Mathf::RoundToInt(nan), 0);
    EXPECT_EQ(Mathf::FloorToInt(-1.5f), -2);
    EXPECT_EQ(Mathf::CeilToInt(-1.5f), -1);
    EXPECT_EQ(Mathf::FloorToInt(1.999f), 1);
    EXPECT_EQ(Mathf::CeilToInt(1.001f), 2);
}

TEST(Mathf, EpsilonIsTheSmallestDenormalAndApproximatelyUsesRelativeTolerance) {
    // This is the smallest step above zero, not the gap between 1 and the next float, so it is no
    // use as a rounding tolerance.
    EXPECT_EQ(Mathf::Epsilon, std::numeric_limits<float>::denorm_min());
    EXPECT_GT(Mathf::Epsilon, 0.0f);
    EXPECT_TRUE(Mathf::Approximately(1.0f, 1.0f + 1e-7f));
    EXPECT_FALSE(Mathf::Approximately(1.0f, 1.00001f));
    // The tolerance grows with the values: a difference of 0.5 passes at a million, while 0.00001
    // fails at 1. Next to zero it shrinks until even 1e-30 counts as different.
    EXPECT_TRUE(Mathf::Approximately(1000000.0f, 1000000.5f));
    EXPECT_TRUE(Mathf::Approximately(0.0f, Mathf::Epsilon));
    EXPECT_FALSE(Mathf::Approximately(0.0f, 1e-30f));
}

TEST(Mathf, ScalarHelpers) {
    EXPECT_EQ(Mathf::Sign(0.0f), 1.0f);
    EXPECT_EQ(Mathf::Sign(-0.1f), -1.0f);
    EXPECT_EQ(Mathf::Clamp(5, 0, 3), 3);
    EXPECT_EQ(Mathf::Clamp01(-2.0f), 0.0f);
    // Lerp limits the factor 1.5 to 1 and stops at 20, while LerpUnclamped goes on to 10 + 1.5 *
    // 10 = 25.
    EXPECT_EQ(Mathf::Lerp(10.0f, 20.0f, 1.5f), 20.0f);
    EXPECT_EQ(Mathf::LerpUnclamped(10.0f, 20.0f, 1.5f), 25.0f);
    EXPECT_EQ(Mathf::InverseLerp(10.0f, 20.0f, 12.5f), 0.25f);
    // Equal ends would mean a division by zero, so the result is fixed at 0.
    EXPECT_EQ(Mathf::InverseLerp(3.0f, 3.0f, 5.0f), 0.0f);
    EXPECT_EQ(Mathf::MoveTowards(0.0f, 10.0f, 3.0f), 3.0f);
    // A full step of 3 would reach 12, so the move stops at the target.
    EXPECT_EQ(Mathf::MoveTowards(9.0f, 10.0f, 3.0f), 10.0f);
    EXPECT_EQ(Mathf::MoveTowards(0.0f, -10.0f, 3.0f), -3.0f);
}

TEST(Mathf, RepeatPingPongAndAngles) {
    struct Case {
        float t, length, repeat, pingPong;
    };
    // Repeat wraps into the range from 0 up to but not including the length, so -1 gives 2 and 6
    // gives 0. PingPong runs up to 3 and back, so 3.5 gives 2.5, and it starts over after 6.
    const Case cases[] = {{0.0f, 3.0f, 0.0f, 0.0f},  {2.0f, 3.0f, 2.0f, 2.0f},  {3.5f, 3.0f, 0.5f, 2.5f},
                          {7.0f, 3.0f, 1.0f, 1.0f},  {-1.0f, 3.0f, 2.0f, 1.0f}, {6.0f, 3.0f, 0.0f, 0.0f}};
    for (const auto& c : cases) {
        EXPECT_NEAR(Mathf::Repeat(c.t, c.length), c.repeat, 1e-5f) << c.t;
        EXPECT_NEAR(Mathf::PingPong(c.t, c.length), c.pingPong, 1e-5f) << c.t;
    }
    EXPECT_NEAR(Mathf::DeltaAngle(10.0f, 350.0f), -20.0f, 1e-4f);
    EXPECT_NEAR(Mathf::DeltaAngle(350.0f, 10.0f), 20.0f, 1e-4f);
    EXPECT_NEAR(Mathf::DeltaAngle(0.0f, 180.0f), 180.0f, 1e-4f);
    // The shorter way from 350 to 10 is 20 degrees forward, half of that is 10, and the sum of 360
    // is not wrapped back to 0.
    EXPECT_NEAR(Mathf::LerpAngle(350.0f, 10.0f, 0.5f), 360.0f, 1e-4f);
    EXPECT_NEAR(Mathf::MoveTowardsAngle(350.0f, 10.0f, 5.0f), 355.0f, 1e-4f);
}

TEST(Mathf, SmoothDampReachesTheTargetWithoutOvershootAndSurvivesAZeroStep) {
    float velocity = 0.0f;
    float x = 0.0f;
    float maxSeen = 0.0f;
    // The 200 steps cover 4 seconds, many times the smoothing time of 0.3. The same velocity
    // variable has to go into every call, or the motion would start from rest each time.
    for (int i = 0; i < 200; ++i) {
        x = Mathf::SmoothDamp(x, 10.0f, velocity, 0.3f, Mathf::Infinity, 0.02f);
        maxSeen = std::max(maxSeen, x);
    }
    EXPECT_NEAR(x, 10.0f, 1e-3f);
    EXPECT_LE(maxSeen, 10.0f);
    // Speed limit: 1 unit/s at most.
    velocity = 0.0f;
    float limited = Mathf::SmoothDamp(0.0f, 100.0f, velocity, 0.1f, 1.0f, 0.5f);
    EXPECT_LE(limited, 0.5f + 1e-4f);
    // A zero frame time leaves the value where it is and keeps the velocity finite.
    velocity = 0.0f;
    EXPECT_EQ(Mathf::SmoothDamp(4.0f, 4.0f, velocity, 0.3f, Mathf::Infinity, 0.0f), 4.0f);
    EXPECT_TRUE(std::isfinite(velocity));
}
