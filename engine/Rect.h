/*
 * Keeps a float rectangle as a corner and a size, and derives the edges, centre and hit tests from
 * them on each call. Nothing forces the size to be non-negative: moving an edge past its opposite
 * gives a negative width or height, and XMax then lies below XMin. Normalized puts such a
 * rectangle in order, and the tests use it only when asked.
 */
#pragma once

#include "engine/Mathf.h"
#include "engine/Vector2.h"

namespace engine {

// An axis-aligned 2-D rectangle by position (its minimum corner) and size.
struct Rect {
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;

    constexpr Rect() = default;
    constexpr Rect(float x_, float y_, float width_, float height_) : x(x_), y(y_), width(width_), height(height_) {}
    constexpr Rect(const Vector2& position, const Vector2& size) : x(position.x), y(position.y), width(size.x), height(size.y) {}

    static constexpr Rect Zero() { return {0.0f, 0.0f, 0.0f, 0.0f}; }
    static constexpr Rect MinMaxRect(float xmin, float ymin, float xmax, float ymax) {
        return {xmin, ymin, xmax - xmin, ymax - ymin};
    }

    Vector2 Position() const { return {x, y}; }
    void SetPosition(const Vector2& p) {
        x = p.x;
        y = p.y;
    }
    Vector2 Size() const { return {width, height}; }
    void SetSize(const Vector2& s) {
        width = s.x;
        height = s.y;
    }
    Vector2 Center() const { return {x + width / 2.0f, y + height / 2.0f}; }
    // Moves the rectangle without resizing it, so the size must be set before the centre if both
    // change.
    void SetCenter(const Vector2& c) {
        x = c.x - width / 2.0f;
        y = c.y - height / 2.0f;
    }
    Vector2 Min() const { return {XMin(), YMin()}; }
    Vector2 Max() const { return {XMax(), YMax()}; }
    float XMin() const { return x; }
    float XMax() const { return x + width; }
    float YMin() const { return y; }
    float YMax() const { return y + height; }
    // Moves one edge, keeping the other.
    void SetXMin(float v) {
        // The far edge has to be read before x changes. With x 2 and width 3, SetXMin(4) keeps the
        // edge at 5 and leaves width 1.
        float oldMax = x + width;
        x = v;
        width = oldMax - x;
    }
    void SetYMin(float v) {
        float oldMax = y + height;
        y = v;
        height = oldMax - y;
    }
    // x stays put, so a v below x makes the width negative.
    void SetXMax(float v) { width = v - x; }
    void SetYMax(float v) { height = v - y; }

    // Min edges inclusive, max edges exclusive. A rectangle of negative size contains
    // nothing unless allowInverse.
    bool Contains(const Vector2& p, bool allowInverse = false) const {
        if (allowInverse) {
            Rect n = Normalized();
            return p.x >= n.XMin() && p.x < n.XMax() && p.y >= n.YMin() && p.y < n.YMax();
        }
        return p.x >= XMin() && p.x < XMax() && p.y >= YMin() && p.y < YMax();
    }
    bool Overlaps(const Rect& other, bool allowInverse = false) const {
        Rect a = allowInverse ? Normalized() : *this;
        Rect o = allowInverse ? other.Normalized() : other;
        // The comparisons are strict, so rectangles that only share an edge do not overlap: spans
        // 0 to 2 and 2 to 4 fail because 2 < 2 is false.
        return o.XMax() > a.XMin() && o.XMin() < a.XMax() && o.YMax() > a.YMin() && o.YMin() < a.YMax();
    }
    // The same area with a non-negative width and height.
    Rect Normalized() const {
        // With x 5 and width -3 the edges are 5 and 2, which gives x 2 and width 3.
        return MinMaxRect(Mathf::Min(x, x + width), Mathf::Min(y, y + height), Mathf::Max(x, x + width),
                          Mathf::Max(y, y + height));
    }
    // Point in [0,1]^2 of the rectangle for a point (clamped), and back.
    static Vector2 PointToNormalized(const Rect& r, const Vector2& p) {
        return {Mathf::InverseLerp(r.x, r.x + r.width, p.x), Mathf::InverseLerp(r.y, r.y + r.height, p.y)};
    }
    static Vector2 NormalizedToPoint(const Rect& r, const Vector2& n) {
        return {Mathf::Lerp(r.x, r.x + r.width, n.x), Mathf::Lerp(r.y, r.y + r.height, n.y)};
    }
};

// Compares the stored floats exactly, with no tolerance; a rectangle and its Normalized form
// differ if a size is negative.
constexpr bool operator==(const Rect& a, const Rect& b) {
    return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height;
}
constexpr bool operator!=(const Rect& a, const Rect& b) { return !(a == b); }

}  // namespace engine
