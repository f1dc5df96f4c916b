/*
 * Registers a body with the physics world while it is enabled and moves its transform when
 * PhysicsWorld::Step calls Integrate. MovePosition and MoveRotation only store a target; Integrate
 * applies it once, then adds the velocities unless the body is kinematic.
 */
#include "engine/physics/Rigidbody.h"

#include <cmath>

#include "engine/FieldVisitor.h"
#include "engine/Transform.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

void Rigidbody::OnEnable() {
    if (PhysicsWorld* world = PhysicsWorld::Current()) world->Register(this);
}

void Rigidbody::OnDisable() {
    // Find makes no world, so disabling a body does not create one just to leave it.
    if (PhysicsWorld* world = PhysicsWorld::Find()) world->Unregister(this);
}

Vector3 Rigidbody::Position() const { return GetTransform()->Position(); }
Quaternion Rigidbody::Rotation() const { return GetTransform()->Rotation(); }

void Rigidbody::MovePosition(const Vector3& position) {
    m_movePosition = position;
    m_hasMovePosition = true;
}

void Rigidbody::MoveRotation(const Quaternion& rotation) {
    m_moveRotation = rotation;
    m_hasMoveRotation = true;
}

void Rigidbody::Integrate(float deltaTime) {
    Transform* t = GetTransform();
    if (m_hasMovePosition) {
        t->SetPosition(m_movePosition);
        m_hasMovePosition = false;
    }
    if (m_hasMoveRotation) {
        t->SetRotation(m_moveRotation);
        m_hasMoveRotation = false;
    }
    if (m_isKinematic) return;
    if (m_velocity.SqrMagnitude() > 0.0f) t->SetPosition(t->Position() + m_velocity * deltaTime);
    float speed = m_angularVelocity.Magnitude();
    if (speed > 0.0f) {
        float degrees = speed * deltaTime * Mathf::Rad2Deg;
        // Multiplying on the left turns about a world axis, and the division gives that axis unit
        // length. At 2 radians per second, a step of 0.02 seconds turns 0.04 radians, about 2.3
        // degrees.
        t->SetRotation(Quaternion::AngleAxis(degrees, m_angularVelocity / speed) * t->Rotation());
    }
}

void Rigidbody::Fields(FieldVisitor& v) {
    v.Field("m_IsKinematic", m_isKinematic);
    v.Field("m_Mass", m_mass);
}

}  // namespace engine
