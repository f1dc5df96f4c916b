/*
 * Supplies the 3-D float vector, with short operations inline and the longer ones defined in
 * engine/Vector3.cpp. Methods return new values, apart from the setters, the in-place Normalize
 * and the velocity that SmoothDamp updates through a reference. The clamped interpolations limit t
 * and pass it to their unclamped versions. Conversion to and from Vector2 is implicit, which
 * shapes the end of the header: component-wise operators are deleted there, and the Vector2
 * constructor waits until both types are complete.
 */
#pragma once

#include <cmath>

#include "engine/Mathf.h"

namespace engine {

struct Vector2;

// A 3-D vector or point. Left-handed, y up, z forward.
struct Vector3 {
    // Below this length a vector counts as zero (normalising gives zero).
    static constexpr float kEpsilon = 0.00001f;
    // Angle's limit for the product of two lengths; below it the angle is reported as 0.
    static constexpr float kEpsilonNormalSqrt = 1e-15f;

    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;

    constexpr Vector3() = default;
    constexpr Vector3(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}
    // Leaves z at 0, just as the conversion from Vector2 does.
    constexpr Vector3(float x_, float y_) : x(x_), y(y_), z(0.0f) {}
    // From a 2-D vector, z = 0.
    constexpr Vector3(const Vector2& v);  // NOLINT(google-explicit-constructor)

    static constexpr Vector3 Zero() { return {0.0f, 0.0f, 0.0f}; }
    static constexpr Vector3 One() { return {1.0f, 1.0f, 1.0f}; }
    static constexpr Vector3 Up() { return {0.0f, 1.0f, 0.0f}; }
    static constexpr Vector3 Down() { return {0.0f, -1.0f, 0.0f}; }
    static constexpr Vector3 Left() { return {-1.0f, 0.0f, 0.0f}; }
    static constexpr Vector3 Right() { return {1.0f, 0.0f, 0.0f}; }
    static constexpr Vector3 Forward() { return {0.0f, 0.0f, 1.0f}; }
    static constexpr Vector3 Back() { return {0.0f, 0.0f, -1.0f}; }
    static constexpr Vector3 PositiveInfinity() { return {Mathf::Infinity, Mathf::Infinity, Mathf::Infinity}; }
    static constexpr Vector3 NegativeInfinity() {
        return {Mathf::NegativeInfinity, Mathf::NegativeInfinity, Mathf::NegativeInfinity};
    }

    // Index 0 is x, 1 is y, and every other value reaches z, so i has to stay within 0..2.
    float& operator[](int i) { return i == 0 ? x : i == 1 ? y : z; }
    float operator[](int i) const { return i == 0 ? x : i == 1 ? y : z; }

    float SqrMagnitude() const { return x * x + y * y + z * z; }
    float Magnitude() const { return std::sqrt(SqrMagnitude()); }
    // Unit vector in the same direction, or zero when shorter than kEpsilon.
    Vector3 Normalized() const {
        float m = Magnitude();
        if (m > kEpsilon) return {x / m, y / m, z / m};
        return Zero();
    }
    // Changes this vector in place; a vector too short to normalise becomes zero.
    void Normalize() { *this = Normalized(); }
    void Set(float x_, float y_, float z_) {
        x = x_;
        y = y_;
        z = z_;
    }

    static float Dot(const Vector3& a, const Vector3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
    // Order matters, since swapping the arguments flips the sign. Cross(Right, Up) is Forward, and
    // parallel vectors give zero.
    static Vector3 Cross(const Vector3& a, const Vector3& b) {
        return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
    }
    // Returns a normalised copy and leaves v alone, unlike the member function without arguments.
    static Vector3 Normalize(const Vector3& v) { return v.Normalized(); }
    static float Magnitude(const Vector3& v) { return v.Magnitude(); }
    static float SqrMagnitude(const Vector3& v) { return v.SqrMagnitude(); }
    static float Distance(const Vector3& a, const Vector3& b) {
        float dx = a.x - b.x, dy = a.y - b.y, dz = a.z - b.z;
        return std::sqrt(dx * dx + dy * dy + dz * dz);
    }
    static Vector3 Scale(const Vector3& a, const Vector3& b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
    // Takes each axis separately, so folding points through Min and Max yields the corners of
    // their bounding box.
    static Vector3 Min(const Vector3& a, const Vector3& b) {
        return {Mathf::Min(a.x, b.x), Mathf::Min(a.y, b.y), Mathf::Min(a.z, b.z)};
    }
    static Vector3 Max(const Vector3& a, const Vector3& b) {
        return {Mathf::Max(a.x, b.x), Mathf::Max(a.y, b.y), Mathf::Max(a.z, b.z)};
    }
    static Vector3 Lerp(const Vector3& a, const Vector3& b, float t) { return LerpUnclamped(a, b, Mathf::Clamp01(t)); }
    // A t outside 0..1 extrapolates: between x = 2 and x = 6, t = 1.5 gives 8, while Lerp stops at
    // 6.
    static Vector3 LerpUnclamped(const Vector3& a, const Vector3& b, float t) {
        return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t};
    }
    // Moves in a straight line by at most maxDistanceDelta and returns target exactly once it is
    // in reach. A negative value moves away.
    static Vector3 MoveTowards(const Vector3& current, const Vector3& target, float maxDistanceDelta);
    // Shortens v to maxLength while keeping its direction; shorter vectors return unchanged. (3,
    // 4, 0) limited to 2 gives (1.2, 1.6, 0).
    static Vector3 ClampMagnitude(const Vector3& v, float maxLength);
    // Unsigned angle in degrees, 0..180.
    static float Angle(const Vector3& from, const Vector3& to);
    // Angle in degrees from `from` to `to`, signed by the turn about `axis`.
    static float SignedAngle(const Vector3& from, const Vector3& to, const Vector3& axis);
    // The part of v along onNormal, which need not have unit length; an almost zero onNormal gives
    // zero.
    static Vector3 Project(const Vector3& v, const Vector3& onNormal);
    // What remains of v after removing its part along planeNormal: (3, 4, 0) with normal (0, 1, 0)
    // gives (3, 0, 0).
    static Vector3 ProjectOnPlane(const Vector3& v, const Vector3& planeNormal);
    // Expects a unit normal, because f is not divided by its squared length. (1, -1, 0) on (0, 1,
    // 0) gives (1, 1, 0).
    static Vector3 Reflect(const Vector3& direction, const Vector3& normal);
    // Spherical interpolation of directions (lengths interpolate linearly).
    static Vector3 Slerp(const Vector3& a, const Vector3& b, float t);
    // Does not limit t, so values outside 0..1 keep turning and keep changing the length.
    static Vector3 SlerpUnclamped(const Vector3& a, const Vector3& b, float t);
    // Limits the turn and the length change separately. The angle is in radians here, whereas
    // Angle returns degrees.
    static Vector3 RotateTowards(const Vector3& current, const Vector3& target, float maxRadiansDelta,
                                 float maxMagnitudeDelta);
    // Meant to be called once per step, with the returned position fed back as current. The caller
    // keeps currentVelocity between calls, since it carries the motion and is overwritten here;
    // resetting it makes the motion start from rest. smoothTime is raised to at least 0.0001, and
    // a larger value follows more slowly.
    static Vector3 SmoothDamp(const Vector3& current, const Vector3& target, Vector3& currentVelocity,
                              float smoothTime, float maxSpeed, float deltaTime);
    // Uses Time::DeltaTime() as the step and sets no speed limit.
    static Vector3 SmoothDamp(const Vector3& current, const Vector3& target, Vector3& currentVelocity,
                              float smoothTime);
};

constexpr Vector3 operator+(const Vector3& a, const Vector3& b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
constexpr Vector3 operator-(const Vector3& a, const Vector3& b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
constexpr Vector3 operator-(const Vector3& a) { return {-a.x, -a.y, -a.z}; }
constexpr Vector3 operator*(const Vector3& a, float d) { return {a.x * d, a.y * d, a.z * d}; }
constexpr Vector3 operator*(float d, const Vector3& a) { return {a.x * d, a.y * d, a.z * d}; }
constexpr Vector3 operator/(const Vector3& a, float d) { return {a.x / d, a.y / d, a.z / d}; }
inline Vector3& operator+=(Vector3& a, const Vector3& b) { return a = a + b; }
inline Vector3& operator-=(Vector3& a, const Vector3& b) { return a = a - b; }
inline Vector3& operator*=(Vector3& a, float d) { return a = a * d; }
inline Vector3& operator/=(Vector3& a, float d) { return a = a / d; }
// Approximate equality: the difference is shorter than 1e-5.
inline bool operator==(const Vector3& a, const Vector3& b) {
    float dx = a.x - b.x, dy = a.y - b.y, dz = a.z - b.z;
    // Compares squared lengths to avoid a root. A NaN component makes the test false, so
    // operator!= is then true.
    return dx * dx + dy * dy + dz * dz < Vector3::kEpsilon * Vector3::kEpsilon;
}
inline bool operator!=(const Vector3& a, const Vector3& b) { return !(a == b); }
// No component-wise product: it would silently convert both sides to Vector2. Use Vector3::Scale.
Vector3 operator*(const Vector3& a, const Vector3& b) = delete;
// Deleted for the same reason: Vector2's component-wise division would otherwise accept both
// operands and drop z.
Vector3 operator/(const Vector3& a, const Vector3& b) = delete;

}  // namespace engine

#include "engine/Vector2.h"

namespace engine {
// Stands below the include because it reads the members of Vector2, which was only
// forward-declared above.
constexpr Vector3::Vector3(const Vector2& v) : x(v.x), y(v.y), z(0.0f) {}
}  // namespace engine
