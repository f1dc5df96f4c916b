#pragma once

#include "engine/physics/Collider.h"

namespace engine {

// A box around a local centre, turned with the transform.
class BoxCollider final : public Collider {
public:
    const Vector3& Center() const { return m_center; }
    void SetCenter(const Vector3& center) { m_center = center; }
    const Vector3& Size() const { return m_size; }
    void SetSize(const Vector3& size) { m_size = size; }

    ColliderShape WorldShape() const override;
    void Fields(FieldVisitor& visitor) override;

private:
    Vector3 m_center;
    Vector3 m_size = Vector3::One();
};

}  // namespace engine
