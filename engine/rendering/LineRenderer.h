#pragma once

#include <cstdint>
#include <vector>

#include "engine/Color.h"
#include "engine/rendering/Renderer.h"

namespace engine {

// A strip through a list of points (in world space, or in the object's space when
// UseWorldSpace is off), with widths and colours from start to end.
class LineRenderer final : public Renderer {
public:
    int32_t PositionCount() const { return static_cast<int32_t>(m_Positions.size()); }
    // New points are at the origin.
    void SetPositionCount(int32_t count);
    Vector3 GetPosition(int32_t index) const;
    // Refused (with an error) outside 0..count-1.
    void SetPosition(int32_t index, const Vector3& position);
    const std::vector<Vector3>& GetPositions() const { return m_Positions; }
    void SetPositions(std::vector<Vector3> positions) { m_Positions = std::move(positions); }

    bool UseWorldSpace() const { return m_UseWorldSpace; }
    void SetUseWorldSpace(bool world) { m_UseWorldSpace = world; }
    bool Loop() const { return m_Loop; }
    void SetLoop(bool loop) { m_Loop = loop; }
    float StartWidth() const { return m_StartWidth; }
    void SetStartWidth(float width) { m_StartWidth = width; }
    float EndWidth() const { return m_EndWidth; }
    void SetEndWidth(float width) { m_EndWidth = width; }
    float WidthMultiplier() const { return m_WidthMultiplier; }
    void SetWidthMultiplier(float multiplier) { m_WidthMultiplier = multiplier; }
    const Color& StartColor() const { return m_StartColor; }
    void SetStartColor(const Color& color) { m_StartColor = color; }
    const Color& EndColor() const { return m_EndColor; }
    void SetEndColor(const Color& color) { m_EndColor = color; }

    Bounds GetBounds() const override;
    void Fields(FieldVisitor& v) override;

private:
    std::vector<Vector3> m_Positions;
    bool m_UseWorldSpace = true;
    bool m_Loop = false;
    float m_StartWidth = 1.0f;
    float m_EndWidth = 1.0f;
    float m_WidthMultiplier = 1.0f;
    Color m_StartColor = Color::White();
    Color m_EndColor = Color::White();
};

}  // namespace engine
