/*
 * Supplies 2-D float maths as a plain value type: the struct holds lengths, angles, interpolation
 * and stepping, and the free operators add arithmetic and tolerant equality. Results are returned
 * by value; only the setters, the compound operators and the writable indexer change a vector in
 * place. Vector2 and Vector3 convert to each other implicitly, so this header and engine/Vector3.h
 * include each other near the bottom. By then both structs are complete, whichever header is
 * included first, and the two converting constructors can be defined.
 */
#pragma once

#include <cmath>

#include "engine/Mathf.h"

namespace engine {

// A forward declaration is enough here, since the struct only names Vector3 by reference in a
// constructor declaration.
struct Vector3;

// A 2-D vector or point (screen points, XZ planes, UI positions).
struct Vector2 {
    // Has two uses: the length at or below which Normalized gives zero, and, squared, the limit in
    // operator==.
    static constexpr float kEpsilon = 0.00001f;
    // Angle compares this with the product of two lengths, so it is far smaller than kEpsilon. Two
    // vectors of length 1e-6 have a product of 1e-12 and still get an angle.
    static constexpr float kEpsilonNormalSqrt = 1e-15f;

    float x = 0.0f;
    float y = 0.0f;

    constexpr Vector2() = default;
    constexpr Vector2(float x_, float y_) : x(x_), y(y_) {}
    // From a 3-D vector, dropping z.
    constexpr Vector2(const Vector3& v);  // NOLINT(google-explicit-constructor)

    static constexpr Vector2 Zero() { return {0.0f, 0.0f}; }
    static constexpr Vector2 One() { return {1.0f, 1.0f}; }
    static constexpr Vector2 Up() { return {0.0f, 1.0f}; }
    static constexpr Vector2 Down() { return {0.0f, -1.0f}; }
    static constexpr Vector2 Left() { return {-1.0f, 0.0f}; }
    static constexpr Vector2 Right() { return {1.0f, 0.0f}; }

    // Index 0 is x and every other value reaches y, so i has to be 0 or 1.
    float& operator[](int i) { return i == 0 ? x : y; }
    float operator[](int i) const { return i == 0 ? x : y; }

    float SqrMagnitude() const { return x * x + y * y; }
    float Magnitude() const { return std::sqrt(SqrMagnitude()); }
    // (3, 4) has length 5 and gives (0.6, 0.8). Very short vectors give zero instead of being
    // divided by a tiny length, so the result is not always a unit vector.
    Vector2 Normalized() const {
        float m = Magnitude();
        if (m > kEpsilon) return {x / m, y / m};
        return Zero();
    }
    void Normalize() { *this = Normalized(); }
    void Set(float x_, float y_) {
        x = x_;
        y = y_;
    }

    static float Dot(const Vector2& a, const Vector2& b) { return a.x * b.x + a.y * b.y; }
    static float Distance(const Vector2& a, const Vector2& b) {
        float dx = a.x - b.x, dy = a.y - b.y;
        return std::sqrt(dx * dx + dy * dy);
    }
    static Vector2 Scale(const Vector2& a, const Vector2& b) { return {a.x * b.x, a.y * b.y}; }
    // Works per component, so the result can be neither input: (1, 5) and (3, 2) give (1, 2).
    static Vector2 Min(const Vector2& a, const Vector2& b) { return {Mathf::Min(a.x, b.x), Mathf::Min(a.y, b.y)}; }
    static Vector2 Max(const Vector2& a, const Vector2& b) { return {Mathf::Max(a.x, b.x), Mathf::Max(a.y, b.y)}; }
    static Vector2 Lerp(const Vector2& a, const Vector2& b, float t) { return LerpUnclamped(a, b, Mathf::Clamp01(t)); }
    static Vector2 LerpUnclamped(const Vector2& a, const Vector2& b, float t) {
        return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t};
    }
    // Steps along the straight line without overshooting: from (0, 0) to (3, 4) with a step of 2
    // gives (1.2, 1.6). A negative step moves away from the target.
    static Vector2 MoveTowards(const Vector2& current, const Vector2& target, float maxDistanceDelta) {
        Vector2 d{target.x - current.x, target.y - current.y};
        float sq = d.SqrMagnitude();
        // Returning target itself makes arrival exact and avoids 0 / 0 when the points coincide.
        // The sign test keeps a negative step from counting as reach once it is squared.
        if (sq == 0.0f || (maxDistanceDelta >= 0.0f && sq <= maxDistanceDelta * maxDistanceDelta)) return target;
        float dist = std::sqrt(sq);
        return {current.x + d.x / dist * maxDistanceDelta, current.y + d.y / dist * maxDistanceDelta};
    }
    static Vector2 ClampMagnitude(const Vector2& v, float maxLength) {
        float sq = v.SqrMagnitude();
        if (sq > maxLength * maxLength) {
            float m = std::sqrt(sq);
            return {v.x / m * maxLength, v.y / m * maxLength};
        }
        return v;
    }
    // Unsigned angle in degrees, 0..180.
    static float Angle(const Vector2& from, const Vector2& to) {
        float denominator = std::sqrt(from.SqrMagnitude() * to.SqrMagnitude());
        if (denominator < kEpsilonNormalSqrt) return 0.0f;
        // Rounding can push the quotient just past 1 or -1, where acos would give NaN.
        float dot = Mathf::Clamp(Dot(from, to) / denominator, -1.0f, 1.0f);
        return std::acos(dot) * Mathf::Rad2Deg;
    }
    // Signed angle in degrees, positive counter-clockwise.
    static float SignedAngle(const Vector2& from, const Vector2& to) {
        float unsignedAngle = Angle(from, to);
        // The 2-D cross product gives the turning side: (1, 0) to (0, 1) yields 1, hence +90
        // degrees.
        float sign = Mathf::Sign(from.x * to.y - from.y * to.x);
        return unsignedAngle * sign;
    }
    // A quarter turn counter-clockwise with the length kept: (1, 0) becomes (0, 1).
    static Vector2 Perpendicular(const Vector2& v) { return {-v.y, v.x}; }
    // The normal must have unit length. Direction (1, -1) on normal (0, 1) gives f = 2 and the
    // result (1, 1).
    static Vector2 Reflect(const Vector2& direction, const Vector2& normal) {
        float f = -2.0f * Dot(normal, direction);
        return {f * normal.x + direction.x, f * normal.y + direction.y};
    }
};

constexpr Vector2 operator+(const Vector2& a, const Vector2& b) { return {a.x + b.x, a.y + b.y}; }
constexpr Vector2 operator-(const Vector2& a, const Vector2& b) { return {a.x - b.x, a.y - b.y}; }
constexpr Vector2 operator-(const Vector2& a) { return {-a.x, -a.y}; }
constexpr Vector2 operator*(const Vector2& a, float d) { return {a.x * d, a.y * d}; }
constexpr Vector2 operator*(float d, const Vector2& a) { return {a.x * d, a.y * d}; }
constexpr Vector2 operator*(const Vector2& a, const Vector2& b) { return {a.x * b.x, a.y * b.y}; }
constexpr Vector2 operator/(const Vector2& a, float d) { return {a.x / d, a.y / d}; }
constexpr Vector2 operator/(const Vector2& a, const Vector2& b) { return {a.x / b.x, a.y / b.y}; }
inline Vector2& operator+=(Vector2& a, const Vector2& b) { return a = a + b; }
inline Vector2& operator-=(Vector2& a, const Vector2& b) { return a = a - b; }
inline Vector2& operator*=(Vector2& a, float d) { return a = a * d; }
inline Vector2& operator/=(Vector2& a, float d) { return a = a / d; }
// Equal means closer than 1e-5, so equality is not transitive and does not suit hashing or
// ordering. A NaN component makes this false.
inline bool operator==(const Vector2& a, const Vector2& b) {
    float dx = a.x - b.x, dy = a.y - b.y;
    return dx * dx + dy * dy < Vector2::kEpsilon * Vector2::kEpsilon;
}
inline bool operator!=(const Vector2& a, const Vector2& b) { return !(a == b); }

}  // namespace engine

#include "engine/Vector3.h"

namespace engine {
// Reads v.x and v.y, so it has to stand where Vector3 is complete.
constexpr Vector2::Vector2(const Vector3& v) : x(v.x), y(v.y) {}
}  // namespace engine
