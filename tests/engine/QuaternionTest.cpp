/*
 * Checks how rotations are built from angles, directions and axes, applied to vectors, read back
 * as angles and blended, all against numbers worked out by hand. ExpectQuat and ExpectVec compare
 * component by component within 1e-5, while the tests that call == rely on the class's own
 * comparison. The tests share no state and can run in any order.
 */
#include <gtest/gtest.h>

#include "engine/Quaternion.h"

using engine::Quaternion;
using engine::Vector3;

namespace {
// Flips q to the side of the expected value before comparing, so a result of (0, 0, 0, -1) passes
// for (0, 0, 0, 1). A dot product of exactly zero keeps the sign as it is.
void ExpectQuat(const Quaternion& q, float x, float y, float z, float w) {
    // q and -q are the same rotation.
    float sign = (q.w * w + q.x * x + q.y * y + q.z * z) < 0 ? -1.0f : 1.0f;
    EXPECT_NEAR(q.x * sign, x, 1e-5f);
    EXPECT_NEAR(q.y * sign, y, 1e-5f);
    EXPECT_NEAR(q.z * sign, z, 1e-5f);
    EXPECT_NEAR(q.w * sign, w, 1e-5f);
}
void ExpectVec(const Vector3& v, float x, float y, float z) {
    EXPECT_NEAR(v.x, x, 1e-5f);
    EXPECT_NEAR(v.y, y, 1e-5f);
    EXPECT_NEAR(v.z, z, 1e-5f);
}
}  // namespace

TEST(Quaternion, EulerMatchesKnownValues) {
    ExpectQuat(Quaternion::Euler(0, 90, 0), 0, 0.7071068f, 0, 0.7071068f);
    ExpectQuat(Quaternion::Euler(90, 0, 0), 0.7071068f, 0, 0, 0.7071068f);
    // Three non-zero angles bring every half-angle term into play: x is cos 22.5 * sin 15 * cos 30
    // + sin 22.5 * cos 15 * sin 30 = 0.2071 + 0.1848.
    ExpectQuat(Quaternion::Euler(30, 45, 60), 0.3919038f, 0.2005621f, 0.3604234f, 0.8223632f);
    ExpectQuat(Quaternion::Euler(0, 0, 0), 0, 0, 0, 1);
}

// The last case tells the order apart: with y applied first, up would stay up and z would then
// turn it to (-1, 0, 0).
TEST(Quaternion, EulerAppliesZThenXThenY) {
    ExpectVec(Quaternion::Euler(0, 90, 0) * Vector3::Forward(), 1, 0, 0);
    ExpectVec(Quaternion::Euler(90, 0, 0) * Vector3::Forward(), 0, -1, 0);
    ExpectVec(Quaternion::Euler(0, 0, 90) * Vector3::Right(), 0, 1, 0);
    // z first turns up to left, then y turns left to forward.
    ExpectVec(Quaternion::Euler(0, 90, 90) * Vector3::Up(), 0, 0, 1);
}

TEST(Quaternion, EulerAnglesRoundTrip) {
    // Each x is below 90 or above 270, because a pitch past the pole has a second set of angles
    // and could come back as that one.
    const Vector3 cases[] = {{30, 45, 60}, {0, 270, 0}, {10, 200, 350}, {300, 10, 20}, {0, 0, 0}, {89, 0, 0}};
    for (const auto& e : cases) {
        Vector3 back = Quaternion::Euler(e).EulerAngles();
        // A plain difference in degrees, so 359.9999 for an expected 0 fails.
        EXPECT_NEAR(back.x, e.x, 1e-3f) << e.x << "," << e.y << "," << e.z;
        EXPECT_NEAR(back.y, e.y, 1e-3f) << e.x << "," << e.y << "," << e.z;
        EXPECT_NEAR(back.z, e.z, 1e-3f) << e.x << "," << e.y << "," << e.z;
    }
    // Negative input comes back in [0, 360).
    Vector3 wrapped = Quaternion::Euler(-90, 0, 0).EulerAngles();
    EXPECT_NEAR(wrapped.x, 270.0f, 1e-3f);
    // Straight down: the same rotation, whatever the split between y and z.
    Quaternion pitched = Quaternion::Euler(90, 30, 0);
    EXPECT_TRUE(Quaternion::Euler(pitched.EulerAngles()) == pitched);
}

TEST(Quaternion, LookRotationAngleAxisAndInverse) {
    ExpectVec(Quaternion::LookRotation(Vector3::Right()) * Vector3::Forward(), 1, 0, 0);
    Quaternion down = Quaternion::LookRotation(Vector3(0, -1, 1), Vector3::Up());
    ExpectVec(down * Vector3::Forward(), 0, -0.7071068f, 0.7071068f);
    // The up hint is tilted to stand square to forward: (0, 1, 0) less its part along forward is
    // (0, 0.5, 0.5), then scaled to length 1.
    ExpectVec(down * Vector3::Up(), 0, 0.7071068f, 0.7071068f);
    // Up parallel to forward still points forward where asked.
    ExpectVec(Quaternion::LookRotation(Vector3::Up(), Vector3::Up()) * Vector3::Forward(), 0, 1, 0);
    EXPECT_TRUE(Quaternion::LookRotation(Vector3::Zero()) == Quaternion::Identity());
    ExpectVec(Quaternion::AngleAxis(90, Vector3::Up()) * Vector3::Forward(), 1, 0, 0);
    EXPECT_TRUE(Quaternion::AngleAxis(90, Vector3::Zero()) == Quaternion::Identity());
    Quaternion q = Quaternion::Euler(30, 45, 60);
    EXPECT_TRUE(Quaternion::Inverse(q) * q == Quaternion::Identity());
    ExpectVec(Quaternion::Inverse(q) * (q * Vector3(1, 2, 3)), 1, 2, 3);
    ExpectVec(Quaternion::FromToRotation(Vector3::Up(), Vector3::Right()) * Vector3::Up(), 1, 0, 0);
    // Opposite vectors have a zero cross product and so no axis of their own; only where Up lands
    // is checked.
    ExpectVec(Quaternion::FromToRotation(Vector3::Up(), Vector3::Down()) * Vector3::Up(), 0, -1, 0);
}

TEST(Quaternion, InterpolationTakesTheShortArcAndStaysNormalised) {
    Quaternion a = Quaternion::Identity();
    Quaternion b = Quaternion::Euler(0, 90, 0);
    ExpectQuat(Quaternion::Slerp(a, b, 0.5f), 0, 0.3826834f, 0, 0.9238795f);
    Quaternion lerped = Quaternion::Lerp(a, b, 0.5f);
    // The plain average of a and b has a squared length of about 0.854, so Lerp has to normalise
    // it.
    EXPECT_NEAR(Quaternion::Dot(lerped, lerped), 1.0f, 1e-5f);
    ExpectQuat(lerped, 0, 0.3826834f, 0, 0.9238795f);
    // The same target written as -b must give the same result.
    Quaternion negB{-b.x, -b.y, -b.z, -b.w};
    // Without the sign flip the halfway point would be a turn of -135 degrees instead of 45.
    ExpectQuat(Quaternion::Slerp(a, negB, 0.5f), 0, 0.3826834f, 0, 0.9238795f);
    ExpectQuat(Quaternion::Lerp(a, negB, 0.5f), 0, 0.3826834f, 0, 0.9238795f);
    // A t of 3 is held at 1 and ends on b.
    ExpectQuat(Quaternion::Slerp(a, b, 3.0f), b.x, b.y, b.z, b.w);
    EXPECT_NEAR(Quaternion::Angle(a, b), 90.0f, 1e-3f);
    EXPECT_NEAR(Quaternion::Angle(Quaternion::RotateTowards(a, b, 30.0f), a), 30.0f, 1e-3f);
    // Setting a component by hand and normalising gives a valid rotation.
    Quaternion edited = Quaternion::Euler(20, 40, 0);
    edited.x = 0;
    edited.Normalize();
    EXPECT_NEAR(Quaternion::Dot(edited, edited), 1.0f, 1e-6f);
}
