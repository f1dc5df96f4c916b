/*
 * Checks the edge rules and arithmetic of rectangles and boxes on plain values, with no runtime.
 * Rectangles leave out their max edges, so two that only share an edge do not overlap, while boxes
 * include their faces and count as intersecting when they touch.
 */
#include <gtest/gtest.h>

#include "engine/Bounds.h"
#include "engine/Rect.h"
#include "engine/RectInt.h"

using engine::Bounds;
using engine::Rect;
using engine::Vector2;
using engine::Vector3;

TEST(Rect, ContainsIncludesMinEdgesOnly) {
    Rect r(10, 20, 30, 40);
    EXPECT_TRUE(r.Contains({10, 20}));
    EXPECT_TRUE(r.Contains({39.9f, 59.9f}));
    EXPECT_FALSE(r.Contains({40, 30}));
    EXPECT_FALSE(r.Contains({20, 60}));
    EXPECT_EQ(r.Center(), Vector2(25, 40));
    // A negative size makes the rectangle run from 5 to 10 on both axes; the point is found only
    // when the second argument allows inverted sizes.
    Rect inverted(10, 10, -5, -5);
    EXPECT_FALSE(inverted.Contains({7, 7}));
    EXPECT_TRUE(inverted.Contains({7, 7}, true));
    EXPECT_TRUE(r.Overlaps(Rect(35, 55, 10, 10)));
    EXPECT_FALSE(r.Overlaps(Rect(40, 20, 10, 10)));
    EXPECT_EQ(Rect::MinMaxRect(1, 2, 4, 6), Rect(1, 2, 3, 4));
    EXPECT_TRUE(engine::RectInt(0, 0, 2, 2).Contains({1, 1}));
    EXPECT_FALSE(engine::RectInt(0, 0, 2, 2).Contains({2, 1}));
}

TEST(Bounds, EncapsulateContainsAndClosestPoint) {
    Bounds b(Vector3::Zero(), Vector3(2, 2, 2));
    EXPECT_TRUE(b.Contains(Vector3(1, 1, 1)));
    EXPECT_FALSE(b.Contains(Vector3(1.01f, 0, 0)));
    // Only the max face moves: x now runs from -1 to 5, which puts the center at 2, and y and z
    // stay as they were.
    b.Encapsulate(Vector3(5, 0, 0));
    EXPECT_EQ(b.Min(), Vector3(-1, -1, -1));
    EXPECT_EQ(b.Max(), Vector3(5, 1, 1));
    EXPECT_EQ(b.center, Vector3(2, 0, 0));
    EXPECT_EQ(b.ClosestPoint(Vector3(10, 3, 0)), Vector3(5, 1, 0));
    // From the closest point (5, 1, 0) the offset is (5, 2, 0), and 25 + 4 = 29.
    EXPECT_FLOAT_EQ(b.SqrDistance(Vector3(10, 3, 0)), 29.0f);
    // The second argument is the full size, so this box starts at x = 5 and touches the face; the
    // next one starts at 6.
    EXPECT_TRUE(b.Intersects(Bounds(Vector3(6, 0, 0), Vector3(2, 2, 2))));
    EXPECT_FALSE(b.Intersects(Bounds(Vector3(7, 0, 0), Vector3(2, 2, 2))));
}
