#pragma once

#include <cstdint>
#include <deque>

#include "engine/Color.h"
#include "engine/rendering/Renderer.h"

namespace engine {

// A trail behind a moving object: while emitting, each frame adds the object's position
// when it has moved at least MinVertexDistance since the last point, and points older
// than Time seconds (game clock) fade out.
class TrailRenderer final : public Renderer {
public:
    bool Emitting() const { return m_Emitting; }
    void SetEmitting(bool emitting) { m_Emitting = emitting; }
    float TrailTime() const { return m_Time; }
    void SetTrailTime(float seconds) { m_Time = seconds; }
    float MinVertexDistance() const { return m_MinVertexDistance; }
    void SetMinVertexDistance(float distance) { m_MinVertexDistance = distance; }
    float StartWidth() const { return m_StartWidth; }
    void SetStartWidth(float width) { m_StartWidth = width; }
    float EndWidth() const { return m_EndWidth; }
    void SetEndWidth(float width) { m_EndWidth = width; }
    const Color& StartColor() const { return m_StartColor; }
    void SetStartColor(const Color& color) { m_StartColor = color; }
    const Color& EndColor() const { return m_EndColor; }
    void SetEndColor(const Color& color) { m_EndColor = color; }

    int32_t PositionCount() const { return static_cast<int32_t>(m_points.size()); }
    Vector3 GetPosition(int32_t index) const;
    // Removes every point.
    void Clear() { m_points.clear(); }

    Bounds GetBounds() const override;
    void Fields(FieldVisitor& v) override;

protected:
    void RecordFrame() override;

private:
    struct Point {
        Vector3 position;
        double born;
    };
    std::deque<Point> m_points;
    bool m_Emitting = true;
    float m_Time = 5.0f;
    float m_MinVertexDistance = 0.1f;
    float m_StartWidth = 1.0f;
    float m_EndWidth = 0.0f;
    Color m_StartColor = Color::White();
    Color m_EndColor = Color::White();
};

}  // namespace engine
