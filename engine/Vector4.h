/*
 * Supplies the 4-component float vector and its implicit conversions to and from the smaller
 * vectors. Widening fills the added components with 0 and narrowing drops them, so a round trip
 * through Vector3 loses w. Lengths, dot products and equality treat w like the other three
 * components.
 */
#pragma once

#include <cmath>

#include "engine/Mathf.h"
#include "engine/Vector3.h"

namespace engine {

// A 4-component vector (shader parameters, homogeneous points).
struct Vector4 {
    // Used as a length limit in Normalized and, squared, as the distance limit in operator==.
    static constexpr float kEpsilon = 0.00001f;

    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float w = 0.0f;

    constexpr Vector4() = default;
    constexpr Vector4(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}
    constexpr Vector4(float x_, float y_, float z_) : x(x_), y(y_), z(z_), w(0.0f) {}
    // w becomes 0, which in homogeneous coordinates marks a direction that translation does not
    // move. For a point, pass w = 1 through the four-value constructor.
    constexpr Vector4(const Vector3& v) : x(v.x), y(v.y), z(v.z), w(0.0f) {}  // NOLINT
    constexpr Vector4(const Vector2& v) : x(v.x), y(v.y), z(0.0f), w(0.0f) {}  // NOLINT
    // Drops w without dividing by it: (2, 4, 6, 2) becomes (2, 4, 6), not (1, 2, 3). Divide first
    // when a projected point is wanted.
    constexpr operator Vector3() const { return {x, y, z}; }                     // NOLINT
    constexpr operator Vector2() const { return {x, y}; }                        // NOLINT

    static constexpr Vector4 Zero() { return {0.0f, 0.0f, 0.0f, 0.0f}; }
    static constexpr Vector4 One() { return {1.0f, 1.0f, 1.0f, 1.0f}; }

    // Indices 0..2 are x, y and z; every other value reaches w, so i must stay within 0..3.
    float& operator[](int i) { return i == 0 ? x : i == 1 ? y : i == 2 ? z : w; }
    float operator[](int i) const { return i == 0 ? x : i == 1 ? y : i == 2 ? z : w; }

    float SqrMagnitude() const { return x * x + y * y + z * z + w * w; }
    float Magnitude() const { return std::sqrt(SqrMagnitude()); }
    // Divides by the length over all four components, so a nonzero w also shortens the x, y, z
    // part. Vectors no longer than kEpsilon give zero.
    Vector4 Normalized() const {
        float m = Magnitude();
        if (m > kEpsilon) return {x / m, y / m, z / m, w / m};
        return Zero();
    }

    // Including w lets a plane be tested against a point: (0, 1, 0, -2) with (5, 3, 0, 1) gives 3
    // - 2 = 1, the height above y = 2.
    static float Dot(const Vector4& a, const Vector4& b) { return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w; }
    // w counts too, so a point with w = 1 and a direction with w = 0 are 1 apart even when x, y
    // and z match.
    static float Distance(const Vector4& a, const Vector4& b) {
        Vector4 d{a.x - b.x, a.y - b.y, a.z - b.z, a.w - b.w};
        return d.Magnitude();
    }
    static Vector4 Scale(const Vector4& a, const Vector4& b) { return {a.x * b.x, a.y * b.y, a.z * b.z, a.w * b.w}; }
    static Vector4 Lerp(const Vector4& a, const Vector4& b, float t) { return LerpUnclamped(a, b, Mathf::Clamp01(t)); }
    // t is used as given, so values outside 0..1 extrapolate; w is blended along with the rest.
    static Vector4 LerpUnclamped(const Vector4& a, const Vector4& b, float t) {
        return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t, a.w + (b.w - a.w) * t};
    }
    static Vector4 Min(const Vector4& a, const Vector4& b) {
        return {Mathf::Min(a.x, b.x), Mathf::Min(a.y, b.y), Mathf::Min(a.z, b.z), Mathf::Min(a.w, b.w)};
    }
    static Vector4 Max(const Vector4& a, const Vector4& b) {
        return {Mathf::Max(a.x, b.x), Mathf::Max(a.y, b.y), Mathf::Max(a.z, b.z), Mathf::Max(a.w, b.w)};
    }
};

constexpr Vector4 operator+(const Vector4& a, const Vector4& b) { return {a.x + b.x, a.y + b.y, a.z + b.z, a.w + b.w}; }
constexpr Vector4 operator-(const Vector4& a, const Vector4& b) { return {a.x - b.x, a.y - b.y, a.z - b.z, a.w - b.w}; }
constexpr Vector4 operator-(const Vector4& a) { return {-a.x, -a.y, -a.z, -a.w}; }
constexpr Vector4 operator*(const Vector4& a, float d) { return {a.x * d, a.y * d, a.z * d, a.w * d}; }
constexpr Vector4 operator*(float d, const Vector4& a) { return {a.x * d, a.y * d, a.z * d, a.w * d}; }
constexpr Vector4 operator/(const Vector4& a, float d) { return {a.x / d, a.y / d, a.z / d, a.w / d}; }
// Tolerant in all four components together: the difference must be shorter than 1e-5. A NaN
// component makes the vectors unequal.
inline bool operator==(const Vector4& a, const Vector4& b) {
    return (a - b).SqrMagnitude() < Vector4::kEpsilon * Vector4::kEpsilon;
}
inline bool operator!=(const Vector4& a, const Vector4& b) { return !(a == b); }

}  // namespace engine
