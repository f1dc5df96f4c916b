/*
 * Supplies 3-D integer vectors, in which neighbouring cells differ by exact unit steps and
 * equality has no tolerance. It widens implicitly to Vector3, while the way back goes through a
 * named rounding function. Component arithmetic stays in int32_t, so its results must fit that
 * type; Magnitude and Distance switch to float before squaring.
 */
#pragma once

#include <cmath>
#include <cstdint>

#include "engine/Mathf.h"
#include "engine/Vector3.h"

namespace engine {

// A 3-D integer vector (grid cells).
struct Vector3Int {
    int32_t x = 0;
    int32_t y = 0;
    int32_t z = 0;

    constexpr Vector3Int() = default;
    // With z left out, two coordinates give a cell in the z = 0 layer.
    constexpr Vector3Int(int32_t x_, int32_t y_, int32_t z_ = 0) : x(x_), y(y_), z(z_) {}
    // Large components can be rounded: 16777217 becomes 16777216 as a float.
    constexpr operator Vector3() const {  // NOLINT
        return {static_cast<float>(x), static_cast<float>(y), static_cast<float>(z)};
    }

    static constexpr Vector3Int Zero() { return {0, 0, 0}; }
    static constexpr Vector3Int One() { return {1, 1, 1}; }
    static constexpr Vector3Int Up() { return {0, 1, 0}; }
    static constexpr Vector3Int Down() { return {0, -1, 0}; }
    static constexpr Vector3Int Left() { return {-1, 0, 0}; }
    static constexpr Vector3Int Right() { return {1, 0, 0}; }
    static constexpr Vector3Int Forward() { return {0, 0, 1}; }
    static constexpr Vector3Int Back() { return {0, 0, -1}; }

    // Indices 0, 1 and 2 are x, y and z; every other value also reaches z, so callers must keep i
    // in range.
    int32_t& operator[](int i) { return i == 0 ? x : i == 1 ? y : z; }
    int32_t operator[](int i) const { return i == 0 ? x : i == 1 ? y : z; }

    // The sum must fit in int32_t, which holds while each component is at most 26754 in magnitude.
    // It avoids the root and the float rounding of Magnitude, so it suits comparing short
    // distances.
    int32_t SqrMagnitude() const { return x * x + y * y + z * z; }
    float Magnitude() const {
        // Converting before squaring keeps the products out of int32_t, so (50000, 0, 0) has
        // length 50000 although its square would not fit.
        float fx = static_cast<float>(x), fy = static_cast<float>(y), fz = static_cast<float>(z);
        return std::sqrt(fx * fx + fy * fy + fz * fz);
    }
    void Set(int32_t x_, int32_t y_, int32_t z_) {
        x = x_;
        y = y_;
        z = z_;
    }
    // Works in place and per axis. Each min component must not exceed its max.
    void Clamp(const Vector3Int& min, const Vector3Int& max) {
        x = Mathf::Clamp(x, min.x, max.x);
        y = Mathf::Clamp(y, min.y, max.y);
        z = Mathf::Clamp(z, min.z, max.z);
    }

    static float Distance(const Vector3Int& a, const Vector3Int& b) {
        // The differences are taken as exact integers and only then turned into float, so cells
        // far from the origin keep their true spacing. Each difference itself must fit in int32_t.
        Vector3Int d{a.x - b.x, a.y - b.y, a.z - b.z};
        return d.Magnitude();
    }
    // Together with Max this gives the corners of a box around two cells: (1, 5, 0) and (3, 2, 4)
    // give (1, 2, 0) here and (3, 5, 4) from Max.
    static Vector3Int Min(const Vector3Int& a, const Vector3Int& b) {
        return {Mathf::Min(a.x, b.x), Mathf::Min(a.y, b.y), Mathf::Min(a.z, b.z)};
    }
    static Vector3Int Max(const Vector3Int& a, const Vector3Int& b) {
        return {Mathf::Max(a.x, b.x), Mathf::Max(a.y, b.y), Mathf::Max(a.z, b.z)};
    }
    static Vector3Int Scale(const Vector3Int& a, const Vector3Int& b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
    // How halves are rounded is decided by Mathf::RoundToInt.
    static Vector3Int RoundToInt(const Vector3& v) {
        return {Mathf::RoundToInt(v.x), Mathf::RoundToInt(v.y), Mathf::RoundToInt(v.z)};
    }
    // Maps a point to the cell that contains it, also below zero: -0.25 gives -1, not 0.
    static Vector3Int FloorToInt(const Vector3& v) {
        return {Mathf::FloorToInt(v.x), Mathf::FloorToInt(v.y), Mathf::FloorToInt(v.z)};
    }
    static Vector3Int CeilToInt(const Vector3& v) {
        return {Mathf::CeilToInt(v.x), Mathf::CeilToInt(v.y), Mathf::CeilToInt(v.z)};
    }
};

constexpr Vector3Int operator+(const Vector3Int& a, const Vector3Int& b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
constexpr Vector3Int operator-(const Vector3Int& a, const Vector3Int& b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
constexpr Vector3Int operator-(const Vector3Int& a) { return {-a.x, -a.y, -a.z}; }
constexpr Vector3Int operator*(const Vector3Int& a, int32_t d) { return {a.x * d, a.y * d, a.z * d}; }
constexpr Vector3Int operator*(int32_t d, const Vector3Int& a) { return {a.x * d, a.y * d, a.z * d}; }
// Truncates toward zero, so -1 / 2 and 1 / 2 are both 0. To group cells into blocks across the
// origin, floor the quotient instead. The divisor must not be zero.
constexpr Vector3Int operator/(const Vector3Int& a, int32_t d) { return {a.x / d, a.y / d, a.z / d}; }
// Exact, unlike the tolerant comparison of Vector3.
constexpr bool operator==(const Vector3Int& a, const Vector3Int& b) { return a.x == b.x && a.y == b.y && a.z == b.z; }
constexpr bool operator!=(const Vector3Int& a, const Vector3Int& b) { return !(a == b); }
inline Vector3Int& operator+=(Vector3Int& a, const Vector3Int& b) { return a = a + b; }
inline Vector3Int& operator-=(Vector3Int& a, const Vector3Int& b) { return a = a - b; }

}  // namespace engine
