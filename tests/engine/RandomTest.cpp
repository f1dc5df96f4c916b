/*
 * Checks that seeded generators repeat their sequences and that integer, float and geometric draws
 * stay within their bounds, using fixed seeds so that each run draws the same numbers.
 */
#include <gtest/gtest.h>

#include <set>

#include "engine/Random.h"

using engine::Random;
using engine::RandomGenerator;

TEST(Random, SameSeedSameSequenceAndStateCanBeRestored) {
    RandomGenerator a(42), b(42), c(43);
    bool differs = false;
    for (int i = 0; i < 100; ++i) {
        uint32_t va = a.NextUInt();
        EXPECT_EQ(va, b.NextUInt());
        // All three generators advance on each turn, and one difference in 100 draws is enough,
        // since single values may coincide.
        differs |= va != c.NextUInt();
    }
    EXPECT_TRUE(differs);
    Random::InitState(7);
    auto state = Random::GetState();
    float first = Random::Value();
    int32_t second = Random::Range(0, 1000);
    // The replay must make the same calls in the same order as after GetState, or the values would
    // not line up.
    Random::SetState(state);
    EXPECT_EQ(Random::Value(), first);
    EXPECT_EQ(Random::Range(0, 1000), second);
}

TEST(Random, IntegerRangeExcludesMaxAndCoversEveryValue) {
    RandomGenerator g(1);
    std::set<int32_t> seen;
    for (int i = 0; i < 2000; ++i) {
        int32_t v = g.Range(-2, 3);
        ASSERT_GE(v, -2);
        ASSERT_LT(v, 3);
        seen.insert(v);
    }
    EXPECT_EQ(seen.size(), 5u);
    EXPECT_EQ(g.Range(4, 4), 4);
    for (int i = 0; i < 200; ++i) {
        // The first argument stays included and the second excluded even when swapped, so 3, 4 and
        // 5 are possible.
        int32_t v = g.Range(5, 2);  // inverted: (2, 5]
        ASSERT_GT(v, 2);
        ASSERT_LE(v, 5);
    }
    // The full int range does not overflow.
    for (int i = 0; i < 100; ++i) (void)g.Range(INT32_MIN, INT32_MAX);
}

TEST(Random, FloatsStayInsideTheirRanges) {
    RandomGenerator g(3);
    for (int i = 0; i < 2000; ++i) {
        float v = g.Value();
        ASSERT_GE(v, 0.0f);
        ASSERT_LE(v, 1.0f);
        float r = g.Range(0.0f, 360.0f);
        ASSERT_GE(r, 0.0f);
        // Unlike the integer form, the float form may return its maximum.
        ASSERT_LE(r, 360.0f);
        ASSERT_LE(g.InsideUnitCircle().SqrMagnitude(), 1.0f + 1e-5f);
        ASSERT_NEAR(g.OnUnitSphere().Magnitude(), 1.0f, 1e-4f);
    }
}
