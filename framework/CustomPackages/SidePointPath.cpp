/*
 * Tests whether a position lies within the path's polygon, using x and y, and registers the
 * component.
 */
#include "framework/CustomPackages/SidePointPath.h"

#include <algorithm>

#include "engine/TypeRegistration.h"

bool SidePointPath::IsInsidePath(const engine::Vector3& _position) const {
    return IsPointInPolygon(engine::Vector2(_position.x, _position.y), m_PathPolygon);
}

bool SidePointPath::IsPointInPolygon(const engine::Vector2& _point, const std::vector<engine::Vector2>& _polygon) {
    if (_polygon.empty()) return false;
    float minX = _polygon[0].x, maxX = _polygon[0].x, minY = _polygon[0].y, maxY = _polygon[0].y;
    for (const auto& p : _polygon) {
        minX = std::min(minX, p.x);
        maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y);
        maxY = std::max(maxY, p.y);
    }
    if (_point.x < minX || _point.x > maxX || _point.y < minY || _point.y > maxY) return false;

    bool inside = false;
    // j trails i by one and starts at the last corner, so the closing edge is tested too.
    for (size_t i = 0, j = _polygon.size() - 1; i < _polygon.size(); j = i++) {
        const auto& pi = _polygon[i];
        const auto& pj = _polygon[j];
        // True only when the edge's ends lie on different sides of the point's height, so the
        // division below never meets a zero height difference.
        if ((pi.y > _point.y) != (pj.y > _point.y)) {
            const float crossingX = pi.x + (_point.y - pi.y) * (pj.x - pi.x) / (pj.y - pi.y);
            // Counts crossings to the right. For the square (0,0), (4,0), (4,4), (0,4) and point
            // (1,2), only the edge at x = 4 toggles, so the point is inside.
            if (_point.x < crossingX) inside = !inside;
        }
    }
    return inside;
}

OUTPOST_REGISTER_COMPONENT(SidePointPath)
