/*
 * Pins the numeric rules of the vector types: thresholds, the sign of angles, clamping, rounding
 * and conversions. Vector3 compares approximately, and EXPECT_EQ uses that same operator, so an
 * exact result has to be checked through its components or its length.
 */
#include <gtest/gtest.h>

#include "engine/Vector2.h"
#include "engine/Vector2Int.h"
#include "engine/Vector3.h"
#include "engine/Vector3Int.h"
#include "engine/Vector4.h"

using engine::Vector2;
using engine::Vector2Int;
using engine::Vector3;
using engine::Vector3Int;
using engine::Vector4;

// The limit lies between the two lengths tried, 0.000009 and 0.00002: the shorter gives the zero
// vector, the longer a full unit vector.
TEST(Vector3, NormalisingBelowTheThresholdGivesZero) {
    EXPECT_EQ(Vector3(0.000009f, 0.0f, 0.0f).Normalized().SqrMagnitude(), 0.0f);
    Vector3 n = Vector3(0.00002f, 0.0f, 0.0f).Normalized();
    EXPECT_FLOAT_EQ(n.x, 1.0f);
    // The length is 5, so the parts are 3 / 5 and 4 / 5.
    Vector3 d = Vector3(3.0f, 0.0f, 4.0f).Normalized();
    EXPECT_FLOAT_EQ(d.x, 0.6f);
    EXPECT_FLOAT_EQ(d.z, 0.8f);
}

// A difference of about 0.000001 still counts as equal, 0.0001 does not.
TEST(Vector3, EqualityIsApproximate) {
    EXPECT_TRUE(Vector3(1, 2, 3) == Vector3(1.000001f, 2, 3));
    EXPECT_FALSE(Vector3(1, 2, 3) == Vector3(1.0001f, 2, 3));
}

TEST(Vector3, CrossAnglesAndProjections) {
    EXPECT_EQ(Vector3::Cross(Vector3::Right(), Vector3::Up()), Vector3::Forward());
    EXPECT_NEAR(Vector3::Angle(Vector3::Forward(), Vector3::Right()), 90.0f, 1e-4f);
    EXPECT_NEAR(Vector3::Angle(Vector3::Forward(), Vector3(1, 0, 1)), 45.0f, 1e-4f);
    // A zero vector has no direction; the angle is defined as 0 instead of a division by zero.
    EXPECT_EQ(Vector3::Angle(Vector3::Zero(), Vector3::Right()), 0.0f);
    // Turning forward to right is clockwise seen from above: positive about up.
    EXPECT_NEAR(Vector3::SignedAngle(Vector3::Forward(), Vector3::Right(), Vector3::Up()), 90.0f, 1e-4f);
    EXPECT_NEAR(Vector3::SignedAngle(Vector3::Forward(), Vector3::Left(), Vector3::Up()), -90.0f, 1e-4f);
    EXPECT_EQ(Vector3::Project(Vector3(2, 3, 4), Vector3::Up()), Vector3(0, 3, 0));
    // The complement of the projection above: (0, 3, 0) + (2, 0, 4) gives the vector back.
    EXPECT_EQ(Vector3::ProjectOnPlane(Vector3(2, 3, 4), Vector3::Up()), Vector3(2, 0, 4));
    EXPECT_EQ(Vector3::Reflect(Vector3(1, -1, 0), Vector3::Up()), Vector3(1, 1, 0));
    EXPECT_NEAR(Vector3::Distance(Vector3(1, 2, 3), Vector3(4, 6, 3)), 5.0f, 1e-6f);
}

TEST(Vector3, InterpolationAndMovement) {
    // The factor 2 is clamped to 1, so the result stops at the end point; the unclamped form goes
    // on to 20.
    EXPECT_EQ(Vector3::Lerp(Vector3::Zero(), Vector3(10, 0, 0), 2.0f), Vector3(10, 0, 0));
    EXPECT_EQ(Vector3::LerpUnclamped(Vector3::Zero(), Vector3(10, 0, 0), 2.0f), Vector3(20, 0, 0));
    EXPECT_EQ(Vector3::MoveTowards(Vector3::Zero(), Vector3(10, 0, 0), 4.0f), Vector3(4, 0, 0));
    // A step of 4 is longer than the distance of 1, and the movement must not overshoot.
    EXPECT_EQ(Vector3::MoveTowards(Vector3::Zero(), Vector3(1, 0, 0), 4.0f), Vector3(1, 0, 0));
    EXPECT_EQ(Vector3::ClampMagnitude(Vector3(0, 0, 10), 2.0f), Vector3(0, 0, 2));
    Vector3 mid = Vector3::Slerp(Vector3::Forward(), Vector3::Right(), 0.5f);
    EXPECT_EQ(mid, Vector3(1, 0, 1).Normalized());
    // Between opposite directions there is no single shortest arc, so the test asks for a unit
    // vector at right angles to the start, not for a particular one.
    Vector3 opposite = Vector3::Slerp(Vector3::Forward(), Vector3::Back(), 0.5f);
    EXPECT_NEAR(opposite.Magnitude(), 1.0f, 1e-5f);
    EXPECT_NEAR(Vector3::Dot(opposite, Vector3::Forward()), 0.0f, 1e-5f);
}

TEST(Vector2, ConversionsAndAngles) {
    Vector3 v3 = Vector2(1, 2);
    EXPECT_EQ(v3, Vector3(1, 2, 0));
    Vector2 v2 = Vector3(1, 2, 3);
    EXPECT_EQ(v2, Vector2(1, 2));
    // Counterclockwise is positive in the plane.
    EXPECT_NEAR(Vector2::SignedAngle(Vector2::Right(), Vector2::Up()), 90.0f, 1e-4f);
    EXPECT_NEAR(Vector2::SignedAngle(Vector2::Up(), Vector2::Right()), -90.0f, 1e-4f);
    EXPECT_EQ(Vector2::Perpendicular(Vector2::Right()), Vector2::Up());
    EXPECT_EQ(Vector2(0.000001f, 0).Normalized(), Vector2::Zero());
}

TEST(Vector4, BasicsAndConversions) {
    Vector4 v(1, 2, 3, 4);
    EXPECT_FLOAT_EQ(Vector4::Dot(v, Vector4::One()), 10.0f);
    // The conversion is implicit and drops w.
    Vector3 xyz = v;
    EXPECT_EQ(xyz, Vector3(1, 2, 3));
    EXPECT_EQ(Vector4::Lerp(Vector4::Zero(), v, 0.5f), Vector4(0.5f, 1, 1.5f, 2));
}

TEST(VectorInt, ArithmeticAndRounding) {
    EXPECT_EQ(Vector2Int(1, 2) + Vector2Int(3, 4), Vector2Int(4, 6));
    EXPECT_EQ(Vector2Int(3, 4).SqrMagnitude(), 25);
    EXPECT_FLOAT_EQ(Vector2Int(3, 4).Magnitude(), 5.0f);
    // Halves go to the even neighbour: 2.5 becomes 2 and -1.5 becomes -2.
    EXPECT_EQ(Vector2Int::RoundToInt(Vector2(2.5f, -1.5f)), Vector2Int(2, -2));
    // Floor goes towards minus infinity, so -0.5 becomes -1, where a plain cast to int would give
    // 0.
    EXPECT_EQ(Vector3Int::FloorToInt(Vector3(-0.5f, 1.5f, 2.0f)), Vector3Int(-1, 1, 2));
    EXPECT_EQ(Vector3Int::CeilToInt(Vector3(-0.5f, 1.5f, 2.0f)), Vector3Int(0, 2, 2));
    Vector3 f = Vector3Int(1, 2, 3);
    EXPECT_EQ(f, Vector3(1, 2, 3));
    Vector2Int c(10, -10);
    // Changes the vector in place, axis by axis: 10 comes down to 5 and -10 goes up to 0.
    c.Clamp(Vector2Int(0, 0), Vector2Int(5, 5));
    EXPECT_EQ(c, Vector2Int(5, 0));
}
