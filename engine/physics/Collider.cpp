/*
 * Puts colliders into the physics world while they are enabled and answers queries against a
 * single volume. Both queries pass a freshly computed WorldShape to the functions in shapes, so no
 * geometry is kept here. The body lookup climbs the parent objects on each call.
 */
#include "engine/physics/Collider.h"

#include "engine/FieldVisitor.h"
#include "engine/GameObject.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RaycastHit.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

void Collider::OnEnable() {
    if (PhysicsWorld* world = PhysicsWorld::Current()) world->Register(this);
}

void Collider::OnDisable() {
    if (PhysicsWorld* world = PhysicsWorld::Find()) world->Unregister(this);
}

void Collider::Fields(FieldVisitor& v) { v.Field("m_IsTrigger", m_isTrigger); }

Vector3 Collider::ClosestPoint(const Vector3& p) const { return shapes::ClosestPoint(WorldShape(), p); }

bool Collider::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance) const {
    float distance = 0.0f;
    Vector3 normal;
    // A miss returns before hit is touched, so the caller's values survive.
    if (!shapes::Raycast(WorldShape(), ray, maxDistance, distance, normal)) return false;
    hit.point = ray.GetPoint(distance);
    hit.normal = normal;
    hit.distance = distance;
    hit.collider = const_cast<Collider*>(this);
    return true;
}

Rigidbody* Collider::AttachedRigidbody() const {
    for (GameObject* go = GetGameObject(); go; go = go->ParentObject()) {
        Rigidbody* body = go->GetComponent<Rigidbody>();
        // A body that is not in the world is passed over and the climb goes on, so one on a parent
        // can still be found.
        if (body && body->InWorld()) return body;
    }
    return nullptr;
}

Transform* RaycastHit::GetTransform() const { return collider ? collider->GetTransform() : nullptr; }
Rigidbody* RaycastHit::GetRigidbody() const { return collider ? collider->AttachedRigidbody() : nullptr; }

}  // namespace engine
