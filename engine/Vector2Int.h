/*
 * Supplies 2-D integer vectors with exact equality and integer arithmetic, for values that must
 * not drift through rounding. Going to Vector2 is implicit, while coming back needs an explicit
 * choice of RoundToInt, FloorToInt or CeilToInt. Lengths and distances are returned as float.
 */
#pragma once

#include <cmath>
#include <cstdint>

#include "engine/Mathf.h"
#include "engine/Vector2.h"

namespace engine {

// A 2-D integer vector (grid cells, pixel sizes).
struct Vector2Int {
    int32_t x = 0;
    int32_t y = 0;

    constexpr Vector2Int() = default;
    constexpr Vector2Int(int32_t x_, int32_t y_) : x(x_), y(y_) {}
    // A float holds integers exactly only up to 16777216 in magnitude; larger components may be
    // rounded.
    constexpr operator Vector2() const { return {static_cast<float>(x), static_cast<float>(y)}; }  // NOLINT

    static constexpr Vector2Int Zero() { return {0, 0}; }
    static constexpr Vector2Int One() { return {1, 1}; }
    static constexpr Vector2Int Up() { return {0, 1}; }
    static constexpr Vector2Int Down() { return {0, -1}; }
    static constexpr Vector2Int Left() { return {-1, 0}; }
    static constexpr Vector2Int Right() { return {1, 0}; }

    int32_t& operator[](int i) { return i == 0 ? x : y; }
    int32_t operator[](int i) const { return i == 0 ? x : y; }

    // Computed in int32_t, so the sum must fit: with both components at most 32767 in magnitude it
    // does.
    int32_t SqrMagnitude() const { return x * x + y * y; }
    // The cast comes before the multiplication, so the squares are formed in float. (50000, 0)
    // gives 50000, although its square exceeds int32_t.
    float Magnitude() const { return std::sqrt(static_cast<float>(x) * x + static_cast<float>(y) * y); }
    void Set(int32_t x_, int32_t y_) {
        x = x_;
        y = y_;
    }
    // Changes this vector in place, each axis against its own bounds; min must not exceed max on
    // either axis.
    void Clamp(const Vector2Int& min, const Vector2Int& max) {
        x = Mathf::Clamp(x, min.x, max.x);
        y = Mathf::Clamp(y, min.y, max.y);
    }

    static float Distance(const Vector2Int& a, const Vector2Int& b) {
        // Subtracting as integers first keeps small gaps between large coordinates: 16777217 -
        // 16777216 is 1, but would be 0 after conversion to float.
        float dx = static_cast<float>(a.x - b.x), dy = static_cast<float>(a.y - b.y);
        return std::sqrt(dx * dx + dy * dy);
    }
    static Vector2Int Min(const Vector2Int& a, const Vector2Int& b) { return {Mathf::Min(a.x, b.x), Mathf::Min(a.y, b.y)}; }
    static Vector2Int Max(const Vector2Int& a, const Vector2Int& b) { return {Mathf::Max(a.x, b.x), Mathf::Max(a.y, b.y)}; }
    static Vector2Int Scale(const Vector2Int& a, const Vector2Int& b) { return {a.x * b.x, a.y * b.y}; }
    static Vector2Int RoundToInt(const Vector2& v) { return {Mathf::RoundToInt(v.x), Mathf::RoundToInt(v.y)}; }
    // Suits turning a point into its cell: -0.5 floors to -1, while a plain cast would give 0 and
    // merge the cells on both sides of the origin.
    static Vector2Int FloorToInt(const Vector2& v) { return {Mathf::FloorToInt(v.x), Mathf::FloorToInt(v.y)}; }
    static Vector2Int CeilToInt(const Vector2& v) { return {Mathf::CeilToInt(v.x), Mathf::CeilToInt(v.y)}; }
};

constexpr Vector2Int operator+(const Vector2Int& a, const Vector2Int& b) { return {a.x + b.x, a.y + b.y}; }
constexpr Vector2Int operator-(const Vector2Int& a, const Vector2Int& b) { return {a.x - b.x, a.y - b.y}; }
constexpr Vector2Int operator-(const Vector2Int& a) { return {-a.x, -a.y}; }
constexpr Vector2Int operator*(const Vector2Int& a, int32_t d) { return {a.x * d, a.y * d}; }
constexpr Vector2Int operator*(int32_t d, const Vector2Int& a) { return {a.x * d, a.y * d}; }
constexpr Vector2Int operator*(const Vector2Int& a, const Vector2Int& b) { return {a.x * b.x, a.y * b.y}; }
// Integer division truncates toward zero, so (-3, 3) / 2 gives (-1, 1). The divisor must not be
// zero.
constexpr Vector2Int operator/(const Vector2Int& a, int32_t d) { return {a.x / d, a.y / d}; }
constexpr bool operator==(const Vector2Int& a, const Vector2Int& b) { return a.x == b.x && a.y == b.y; }
constexpr bool operator!=(const Vector2Int& a, const Vector2Int& b) { return !(a == b); }
inline Vector2Int& operator+=(Vector2Int& a, const Vector2Int& b) { return a = a + b; }
inline Vector2Int& operator-=(Vector2Int& a, const Vector2Int& b) { return a = a - b; }

}  // namespace engine
