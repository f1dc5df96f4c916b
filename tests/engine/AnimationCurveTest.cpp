/*
 * Checks curve evaluation against values worked out by hand: presets first, then segments built
 * from explicit tangents, then stepped keys, key insertion and wrap modes. Each test builds its
 * own curves, so no state passes between them.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/AnimationCurve.h"

using engine::AnimationCurve;
using engine::Keyframe;
using engine::WrapMode;

TEST(AnimationCurve, PresetsGiveKnownValues) {
    AnimationCurve linear = AnimationCurve::Linear(0, 0, 1, 1);
    AnimationCurve ease = AnimationCurve::EaseInOut(0, 0, 1, 1);
    AnimationCurve constant = AnimationCurve::Constant(0, 2, 0.75f);
    struct Case {
        float t, linear, ease;
    };
    // The ease column is 3t² - 2t³, so t = 0.25 gives 0.1875 - 0.03125 = 0.15625. The last two
    // rows lie outside the keys and must hold the end values.
    const Case cases[] = {{0.0f, 0.0f, 0.0f}, {0.25f, 0.25f, 0.15625f}, {0.5f, 0.5f, 0.5f}, {0.75f, 0.75f, 0.84375f},
                          {1.0f, 1.0f, 1.0f}, {-3.0f, 0.0f, 0.0f},      {9.0f, 1.0f, 1.0f}};
    for (const auto& c : cases) {
        EXPECT_NEAR(linear.Evaluate(c.t), c.linear, 1e-6f) << c.t;
        EXPECT_NEAR(ease.Evaluate(c.t), c.ease, 1e-6f) << c.t;
        EXPECT_FLOAT_EQ(constant.Evaluate(c.t), 0.75f) << c.t;
    }
    EXPECT_NEAR(AnimationCurve::Linear(2, 10, 4, 20).Evaluate(3.5f), 17.5f, 1e-5f);
}

TEST(AnimationCurve, HermiteUsesBothTangentsScaledBySegmentLength) {
    // Rises with slope 2, comes back with slope -2: the midpoint lifts to 0.5.
    AnimationCurve hump({Keyframe(0, 0, 0, 2), Keyframe(1, 0, -2, 0)});
    // At the midpoint each tangent counts for 1/8 of the segment length, the second one negated:
    // (2 + 2) / 8 = 0.5.
    EXPECT_NEAR(hump.Evaluate(0.5f), 0.5f, 1e-6f);
    // Same shape stretched over 2 s: tangents are per second, so the lift doubles.
    AnimationCurve wide({Keyframe(0, 0, 0, 2), Keyframe(2, 0, -2, 0)});
    EXPECT_NEAR(wide.Evaluate(1.0f), 1.0f, 1e-6f);
    // Three keys: the value at a key is exact.
    AnimationCurve three({Keyframe(0, 0), Keyframe(1, 5), Keyframe(2, 1)});
    EXPECT_FLOAT_EQ(three.Evaluate(1.0f), 5.0f);
    EXPECT_NEAR(three.Evaluate(1.5f), 3.0f, 1e-6f);
}

TEST(AnimationCurve, StepsKeysOrderAndEdgeCases) {
    // An infinite tangent turns the segment into a step: the left value holds until the next key's
    // time.
    AnimationCurve stepped({Keyframe(0, 1, 0, INFINITY), Keyframe(1, 3, INFINITY, 0)});
    EXPECT_FLOAT_EQ(stepped.Evaluate(0.99f), 1.0f);
    EXPECT_FLOAT_EQ(stepped.Evaluate(1.0f), 3.0f);
    AnimationCurve unsorted({Keyframe(1, 1, 1, 1), Keyframe(0, 0, 1, 1)});
    EXPECT_NEAR(unsorted.Evaluate(0.5f), 0.5f, 1e-6f);
    EXPECT_EQ(AnimationCurve().Evaluate(3.0f), 0.0f);
    EXPECT_EQ(AnimationCurve({Keyframe(5, 2)}).Evaluate(-1.0f), 2.0f);
    AnimationCurve added;
    EXPECT_EQ(added.AddKey(1, 10), 0);
    EXPECT_EQ(added.AddKey(0, 0), 0);
    EXPECT_EQ(added.AddKey(0.5f, 7), 1);
    // A second key at a time already taken is refused with -1, and the value there stays 7.
    EXPECT_EQ(added.AddKey(0.5f, 8), -1);
    EXPECT_EQ(added.Length(), 3);
    EXPECT_FLOAT_EQ(added[1].inTangent, 10.0f);  // follows its neighbours
    EXPECT_FLOAT_EQ(added.Evaluate(0.5f), 7.0f);
}

TEST(AnimationCurve, WrapModesOutsideTheKeys) {
    AnimationCurve c = AnimationCurve::Linear(0, 0, 2, 2);
    c.SetPostWrapMode(WrapMode::Loop);
    c.SetPreWrapMode(WrapMode::PingPong);
    // Looping over a length of 2 maps 2.5 to 0.5. Before the start ping-pong mirrors, so -0.5
    // reads 0.5 where a loop would read 1.5.
    EXPECT_NEAR(c.Evaluate(2.5f), 0.5f, 1e-5f);
    EXPECT_NEAR(c.Evaluate(5.0f), 1.0f, 1e-5f);
    EXPECT_NEAR(c.Evaluate(-0.5f), 0.5f, 1e-5f);
    EXPECT_NEAR(c.Evaluate(-3.0f), 1.0f, 1e-5f);
    EXPECT_FLOAT_EQ(c.Evaluate(NAN), 0.0f);
}
