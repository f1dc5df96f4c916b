/*
 * Stores the points of a line and computes the world-space box around them. Indices are checked on
 * both reading and writing, but only a bad write is reported.
 */
#include "engine/rendering/LineRenderer.h"

#include <cmath>

#include "engine/Debug.h"
#include "engine/FieldVisitor.h"
#include "engine/Transform.h"

namespace engine {

// A negative count empties the list. Shrinking drops points from the end, and growing keeps the
// existing ones.
void LineRenderer::SetPositionCount(int32_t count) { m_Positions.resize(static_cast<size_t>(count < 0 ? 0 : count)); }

Vector3 LineRenderer::GetPosition(int32_t index) const {
    if (index < 0 || index >= PositionCount()) return Vector3::Zero();
    return m_Positions[static_cast<size_t>(index)];
}

void LineRenderer::SetPosition(int32_t index, const Vector3& position) {
    if (index < 0 || index >= PositionCount()) {
        Debug::LogError("Line point " + std::to_string(index) + " of '" + Name() + "' is outside its " +
                        std::to_string(PositionCount()) + " points");
        return;
    }
    m_Positions[static_cast<size_t>(index)] = position;
}

Bounds LineRenderer::GetBounds() const {
    if (m_Positions.empty()) return Bounds(GetTransform()->Position(), Vector3::Zero());
    const Transform* t = GetTransform();
    auto world = [&](const Vector3& p) { return m_UseWorldSpace ? p : t->TransformPoint(p); };
    // Starts from the first point so that the world origin is not drawn into the box. A loop needs
    // no extra care, since its closing segment runs between two points already inside.
    Bounds b(world(m_Positions.front()), Vector3::Zero());
    for (const Vector3& p : m_Positions) b.Encapsulate(world(p));
    // Width is added after the transform, so the object's scale does not affect it. Widths 1 and
    // -3 with multiplier 0.5 expand the box by 1.5.
    b.Expand(std::fmax(std::fabs(m_StartWidth), std::fabs(m_EndWidth)) * std::fabs(m_WidthMultiplier));
    return b;
}

void LineRenderer::Fields(FieldVisitor& v) {
    Renderer::Fields(v);
    v.Field("m_Positions", m_Positions);
    v.Field("m_UseWorldSpace", m_UseWorldSpace);
    v.Field("m_Loop", m_Loop);
    v.Field("m_StartWidth", m_StartWidth);
    v.Field("m_EndWidth", m_EndWidth);
    v.Field("m_WidthMultiplier", m_WidthMultiplier);
    v.Field("m_StartColor", m_StartColor);
    v.Field("m_EndColor", m_EndColor);
}

}  // namespace engine
