/*
 * Evaluates a quadratic curve and measures it by sampling. Positions by parameter read the nodes
 * directly; positions by distance first need the cached length to turn a distance into a
 * parameter.
 */
#include "framework/Waypoints/Link_Bezier.h"

#include "engine/Mathf.h"
#include "engine/TypeRegistration.h"

namespace CustomPackages {

engine::Vector3 Link_Bezier::ControlPosition() const {
    if (const engine::Transform* control = m_ControlTr.Get()) return control->Position();
    // With the midpoint as control the curve reduces to an evenly travelled straight line.
    return (FromPosition() + ToPosition()) * 0.5f;
}

engine::Vector3 Link_Bezier::GetPositionByTime(float _Time) {
    const float u = 1.0f - _Time;
    // The three weights add up to 1; at 0.5 they are 0.25, 0.5 and 0.25.
    return FromPosition() * (u * u) + ControlPosition() * (2.0f * u * _Time) + ToPosition() * (_Time * _Time);
}

void Link_Bezier::ComputeCache() {
    m_HasCache = true;
    float length = 0.0f;
    engine::Vector3 previous = FromPosition();
    for (float t = c_LengthPrecision; t < 1.0f; t += c_LengthPrecision) {
        const engine::Vector3 point = GetPositionByTime(t);
        length += engine::Vector3::Distance(previous, point);
        previous = point;
    }
    // Closes the gap from the last sample to the end node, wherever rounding in t stopped the
    // loop.
    length += engine::Vector3::Distance(previous, ToPosition());
    m_Length = length;
}

engine::Vector3 Link_Bezier::GetPositionByDistance(float _Distance) {
    EnsureCache();
    // A curve of zero length would otherwise divide by zero.
    if (m_Length <= 0.0f) return GetPositionByTime(0.0f);
    return GetPositionByTime(engine::Mathf::Clamp(_Distance / m_Length, 0.0f, 1.0f));
}

float Link_Bezier::GetLength() {
    EnsureCache();
    return m_Length;
}

}  // namespace CustomPackages

OUTPOST_REGISTER_COMPONENT(CustomPackages::Link_Bezier)
