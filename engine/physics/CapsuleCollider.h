#pragma once

#include <cstdint>

#include "engine/physics/Collider.h"

namespace engine {

// A capsule around a local centre along one local axis (0 x, 1 y, 2 z). The height is
// the whole length, caps included; the radius follows the larger of the other two axes'
// scale, the height its own axis's scale.
class CapsuleCollider final : public Collider {
public:
    const Vector3& Center() const { return m_center; }
    void SetCenter(const Vector3& center) { m_center = center; }
    float Radius() const { return m_radius; }
    void SetRadius(float radius) { m_radius = radius; }
    float Height() const { return m_height; }
    void SetHeight(float height) { m_height = height; }
    int32_t Direction() const { return m_direction; }
    // 0..2; anything else is refused with an error.
    void SetDirection(int32_t direction);

    ColliderShape WorldShape() const override;
    void Fields(FieldVisitor& visitor) override;

private:
    Vector3 m_center;
    float m_radius = 0.5f;
    float m_height = 2.0f;
    int32_t m_direction = 1;
};

}  // namespace engine
