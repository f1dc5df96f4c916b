/*
 * Samples the object's world position into a queue, oldest point first, and builds the bounds from
 * those points instead of a local box.
 */
#include "engine/rendering/TrailRenderer.h"

#include <cmath>

#include "engine/FieldVisitor.h"
#include "engine/Time.h"
#include "engine/Transform.h"

namespace engine {

Vector3 TrailRenderer::GetPosition(int32_t index) const {
    if (index < 0 || index >= PositionCount()) return Vector3::Zero();
    return m_points[static_cast<size_t>(index)].position;
}

// Points expire even when emission is off, so a stopped trail still runs out. Births only grow
// towards the back, so expiry can stop at the first point that is young enough.
void TrailRenderer::RecordFrame() {
    double now = Time::TimeAsDouble();
    while (!m_points.empty() && now - m_points.front().born > static_cast<double>(m_Time)) m_points.pop_front();
    if (!m_Emitting) return;
    Vector3 p = GetTransform()->Position();
    if (m_points.empty() || Vector3::Distance(m_points.back().position, p) >= m_MinVertexDistance)
        m_points.push_back({p, now});
}

// Overrides the base's cached version because the points can change while the transform stays
// still. The larger width pads the box.
Bounds TrailRenderer::GetBounds() const {
    if (m_points.empty()) return Bounds(GetTransform()->Position(), Vector3::Zero());
    Bounds b(m_points.front().position, Vector3::Zero());
    for (const Point& p : m_points) b.Encapsulate(p.position);
    b.Expand(std::fmax(std::fabs(m_StartWidth), std::fabs(m_EndWidth)));
    return b;
}

void TrailRenderer::Fields(FieldVisitor& v) {
    Renderer::Fields(v);
    v.Field("m_Emitting", m_Emitting);
    v.Field("m_Time", m_Time);
    v.Field("m_MinVertexDistance", m_MinVertexDistance);
    v.Field("m_StartWidth", m_StartWidth);
    v.Field("m_EndWidth", m_EndWidth);
    v.Field("m_StartColor", m_StartColor);
    v.Field("m_EndColor", m_EndColor);
}

}  // namespace engine
