#pragma once

#include <cstdint>
#include <vector>

#include "engine/EnumNames.h"
#include "engine/Mathf.h"
#include "engine/Vector3.h"

namespace engine {

enum class NavMeshPathStatus { PathComplete, PathPartial, PathInvalid };
OUTPOST_ENUM_NAMES(NavMeshPathStatus, PathComplete, PathPartial, PathInvalid)

// A computed route: the corners from the start to the end (both included). A partial
// path ends at the reachable point nearest to the target.
class NavMeshPath {
public:
    NavMeshPathStatus Status() const { return m_status; }
    const std::vector<Vector3>& Corners() const { return m_corners; }
    void ClearCorners() {
        m_corners.clear();
        m_status = NavMeshPathStatus::PathInvalid;
    }
    // Length along the corners.
    float Length() const {
        float total = 0.0f;
        for (size_t i = 1; i < m_corners.size(); ++i) total += Vector3::Distance(m_corners[i - 1], m_corners[i]);
        return total;
    }

    // For the navigation system.
    void Set(NavMeshPathStatus status, std::vector<Vector3> corners) {
        m_status = status;
        m_corners = std::move(corners);
    }

private:
    NavMeshPathStatus m_status = NavMeshPathStatus::PathInvalid;
    std::vector<Vector3> m_corners;
};

// The answer of a nearest-point query.
struct NavMeshHit {
    Vector3 position;
    Vector3 normal;
    float distance = Mathf::Infinity;
    int32_t mask = 0;  // the area bit of the polygon found
    bool hit = false;
};

}  // namespace engine
