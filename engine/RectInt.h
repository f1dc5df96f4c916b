/*
 * Stores a corner and a size in whole units and derives ordered edges from them, so Contains and
 * Overlaps accept negative sizes without a separate flag. Size and equality still see the raw
 * fields.
 */
#pragma once

#include <cstdint>

#include "engine/Vector2Int.h"

namespace engine {

// An integer rectangle (pixel areas).
struct RectInt {
    int32_t x = 0;
    int32_t y = 0;
    int32_t width = 0;
    int32_t height = 0;

    constexpr RectInt() = default;
    constexpr RectInt(int32_t x_, int32_t y_, int32_t w, int32_t h) : x(x_), y(y_), width(w), height(h) {}

    Vector2Int Position() const { return {x, y}; }
    Vector2Int Size() const { return {width, height}; }
    // With x 5 and width -3, XMin is 2 and XMax is 5.
    int32_t XMin() const { return Mathf::Min(x, x + width); }
    int32_t XMax() const { return Mathf::Max(x, x + width); }
    int32_t YMin() const { return Mathf::Min(y, y + height); }
    int32_t YMax() const { return Mathf::Max(y, y + height); }
    // The maximum edges are excluded, so a zero width or height contains no point.
    bool Contains(const Vector2Int& p) const {
        return p.x >= XMin() && p.x < XMax() && p.y >= YMin() && p.y < YMax();
    }
    bool Overlaps(const RectInt& o) const {
        return o.XMin() < XMax() && o.XMax() > XMin() && o.YMin() < YMax() && o.YMax() > YMin();
    }
};

constexpr bool operator==(const RectInt& a, const RectInt& b) {
    return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height;
}
constexpr bool operator!=(const RectInt& a, const RectInt& b) { return !(a == b); }

}  // namespace engine
