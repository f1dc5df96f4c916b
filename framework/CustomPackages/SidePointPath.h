#pragma once

#include <vector>

#include "engine/Behaviour.h"
#include "engine/FieldVisitor.h"
#include "engine/Vector2.h"
#include "engine/Vector3.h"

// A side path described by designer-placed points and the polygon that bounds it.
class SidePointPath : public engine::Behaviour {
public:
    std::vector<engine::Vector3> m_PathPoints;  // designer-set, not read by code
    std::vector<engine::Vector2> m_PathPolygon;  // designer-set

    // Whether the position's x and y (z is ignored) lie inside m_PathPolygon.
    bool IsInsidePath(const engine::Vector3& _position) const;

    // Bounding-box rejection, then the crossing rule over the polygon's edges. An empty
    // polygon contains nothing.
    static bool IsPointInPolygon(const engine::Vector2& _point, const std::vector<engine::Vector2>& _polygon);

    void Fields(engine::FieldVisitor& v) override {
        v.Field("m_PathPoints", m_PathPoints);
        v.Field("m_PathPolygon", m_PathPolygon);
    }
};
