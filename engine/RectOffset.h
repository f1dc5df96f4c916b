/*
 * Holds four whole-number edge widths and grows or shrinks a Rect by them, with top applied at the
 * smaller y edge.
 */
#pragma once

#include <cstdint>

#include "engine/Rect.h"

namespace engine {

// Edge offsets of a rectangle (padding, borders).
struct RectOffset {
    int32_t left = 0;
    int32_t right = 0;
    int32_t top = 0;
    int32_t bottom = 0;

    constexpr RectOffset() = default;
    constexpr RectOffset(int32_t l, int32_t r, int32_t t, int32_t b) : left(l), right(r), top(t), bottom(b) {}

    int32_t Horizontal() const { return left + right; }
    int32_t Vertical() const { return top + bottom; }
    // With left 2 and right 3, x 10 and width 20 become x 8 and width 25.
    Rect Add(const Rect& r) const {
        return {r.x - left, r.y - top, r.width + static_cast<float>(Horizontal()), r.height + static_cast<float>(Vertical())};
    }
    // Undoes Add. Nothing clamps the result, so offsets larger than the rectangle give a negative
    // size.
    Rect Remove(const Rect& r) const {
        return {r.x + left, r.y + top, r.width - static_cast<float>(Horizontal()), r.height - static_cast<float>(Vertical())};
    }
};

constexpr bool operator==(const RectOffset& a, const RectOffset& b) {
    return a.left == b.left && a.right == b.right && a.top == b.top && a.bottom == b.bottom;
}
constexpr bool operator!=(const RectOffset& a, const RectOffset& b) { return !(a == b); }

}  // namespace engine
