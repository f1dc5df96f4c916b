#pragma once

#include <cstdint>
#include <vector>

#include "engine/DataAsset.h"
#include "engine/Vector2.h"
#include "engine/Vector3.h"

namespace engine {

class FieldVisitor;

// A walkable area as content (type "NavMeshData"), in the local space of the surface that
// places it. Two ways to describe it, which may be mixed:
//  - convex polygons given by their corners (any winding, heights per corner); polygons
//    whose edges lie on the same line and overlap are joined there;
//  - rectangles and circles (flat, each at its own height), united on a grid of
//    m_CellSize and turned into rectangles; hole rectangles and circles are cut out of them.
// Every part carries an area number (0..31) for area masks.
class NavMeshData final : public DataAsset {
public:
    struct Polygon {
        std::vector<Vector3> m_Vertices;
        int32_t m_Area = 0;
        void Fields(FieldVisitor& v);
    };
    struct Rectangle {
        Vector3 m_Center;
        Vector2 m_Size = Vector2::One();  // along x and z before the turn
        float m_Rotation = 0.0f;          // degrees about the vertical
        int32_t m_Area = 0;
        void Fields(FieldVisitor& v);
    };
    struct Circle {
        Vector3 m_Center;
        float m_Radius = 1.0f;
        int32_t m_Area = 0;
        void Fields(FieldVisitor& v);
    };
    // A built polygon: corners counter-clockwise seen from above (x right, z up).
    struct BuiltPolygon {
        std::vector<Vector3> vertices;
        int32_t area = 0;
    };

    std::vector<Polygon> m_Polygons;
    std::vector<Rectangle> m_Rectangles;
    std::vector<Circle> m_Circles;
    std::vector<Rectangle> m_HoleRectangles;
    std::vector<Circle> m_HoleCircles;
    float m_CellSize = 0.25f;

    void Fields(FieldVisitor& v) override;

    // The convex polygons of this area, in local space. Invalid parts (fewer than three
    // corners, not convex, a grid too large) are reported and left out.
    std::vector<BuiltPolygon> Build() const;

    // Authoring helpers for code and tests.
    NavMeshData& AddPolygon(std::vector<Vector3> vertices, int32_t area = 0);
    NavMeshData& AddRectangle(const Vector3& center, const Vector2& size, float rotation = 0.0f, int32_t area = 0);
    NavMeshData& AddCircle(const Vector3& center, float radius, int32_t area = 0);
    NavMeshData& AddHoleRectangle(const Vector3& center, const Vector2& size, float rotation = 0.0f);
    NavMeshData& AddHoleCircle(const Vector3& center, float radius);
};

}  // namespace engine
