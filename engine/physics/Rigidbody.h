#pragma once

#include "engine/Behaviour.h"
#include "engine/Quaternion.h"
#include "engine/Vector3.h"

namespace engine {

// A body the colliders on its object and its children move with. Trigger contacts need a
// body on at least one side. Each physics step a body that is not kinematic moves by its
// velocity and turns by its angular velocity (there is no gravity and no collision
// response: the game places its bodies itself). A kinematic body only moves when it is
// placed (MovePosition/MoveRotation apply at the next step).
class Rigidbody final : public Behaviour {
public:
    bool IsKinematic() const { return m_isKinematic; }
    void SetIsKinematic(bool kinematic) { m_isKinematic = kinematic; }
    const Vector3& Velocity() const { return m_velocity; }
    void SetVelocity(const Vector3& velocity) { m_velocity = velocity; }
    // Radians per second about the vector's direction, by its length.
    const Vector3& AngularVelocity() const { return m_angularVelocity; }
    void SetAngularVelocity(const Vector3& velocity) { m_angularVelocity = velocity; }
    float Mass() const { return m_mass; }
    void SetMass(float mass) { m_mass = mass > 0.0f ? mass : 1e-7f; }

    Vector3 Position() const;
    Quaternion Rotation() const;
    // Places the body at the next physics step.
    void MovePosition(const Vector3& position);
    void MoveRotation(const Quaternion& rotation);

    // One step of `deltaTime` seconds (called by the physics world).
    void Integrate(float deltaTime);
    // Registered with the physics world (enabled and active).
    bool InWorld() const { return m_inWorld; }

    void Fields(FieldVisitor& visitor) override;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class PhysicsWorld;
    Vector3 m_velocity;
    Vector3 m_angularVelocity;
    Vector3 m_movePosition;
    Quaternion m_moveRotation;
    float m_mass = 1.0f;
    bool m_isKinematic = false;
    bool m_hasMovePosition = false;
    bool m_hasMoveRotation = false;
    bool m_inWorld = false;
};

}  // namespace engine
