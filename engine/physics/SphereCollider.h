#pragma once

#include "engine/physics/Collider.h"

namespace engine {

// A sphere around a local centre; the radius follows the largest axis of the scale.
class SphereCollider final : public Collider {
public:
    const Vector3& Center() const { return m_center; }
    void SetCenter(const Vector3& center) { m_center = center; }
    float Radius() const { return m_radius; }
    void SetRadius(float radius) { m_radius = radius; }

    ColliderShape WorldShape() const override;
    void Fields(FieldVisitor& visitor) override;

private:
    Vector3 m_center;
    float m_radius = 0.5f;
};

}  // namespace engine
