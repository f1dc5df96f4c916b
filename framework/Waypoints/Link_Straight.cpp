/*
 * Measures the segment once into an offset, a length and a direction, then adds a scaled offset or
 * direction to the from-node's current position.
 */
#include "framework/Waypoints/Link_Straight.h"

#include "engine/TypeRegistration.h"

namespace CustomPackages {

void Link_Straight::ComputeCache() {
    m_HasCache = true;
    m_Diff = ToPosition() - FromPosition();
    m_Length = m_Diff.Magnitude();
    // Dividing by a length near zero would give a meaningless direction; with zero, every distance
    // maps to the from-node.
    m_Direction = m_Length > 0.00001f ? m_Diff / m_Length : engine::Vector3::Zero();
}

engine::Vector3 Link_Straight::GetPositionByTime(float _Time) {
    EnsureCache();
    return FromPosition() + m_Diff * _Time;
}

engine::Vector3 Link_Straight::GetPositionByDistance(float _Distance) {
    EnsureCache();
    return FromPosition() + m_Direction * _Distance;
}

float Link_Straight::GetLength() {
    EnsureCache();
    return m_Length;
}

}  // namespace CustomPackages

OUTPOST_REGISTER_COMPONENT(CustomPackages::Link_Straight)
