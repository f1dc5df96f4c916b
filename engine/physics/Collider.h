#pragma once

#include <cstdint>

#include "engine/Behaviour.h"
#include "engine/Bounds.h"
#include "engine/Ray.h"
#include "engine/physics/ColliderShape.h"

namespace engine {

class Rigidbody;
struct RaycastHit;

// Base of the sphere, box and capsule volumes. A collider takes part in contacts and
// queries while it is enabled and its object is active; its sizes are in local units and
// follow the transform's scale, and its layer is its object's.
//
// Trigger contacts: after each physics step the overlaps of trigger colliders are
// re-evaluated from the current transforms and compared with the previous step. A contact
// needs one trigger and a body (Rigidbody) on at least one side, and layers that meet.
//  - enter: the overlap begins, also when a collider is enabled or its object activated
//    while already inside;
//  - exit: the overlap ends because something moved (teleports included), on the next step;
//    also when the pair stops qualifying while both colliders stay (a layer that no longer
//    meets, no trigger or no body left);
//  - disabling, deactivating or destroying either collider ends its contacts silently.
// Callbacks go to every component of both objects (and of the body's object when the
// collider sits on a child), exits first, then enters, then stays; a callback that turns
// either collider off stops the rest of that contact's delivery.
class Collider : public Behaviour {
public:
    bool IsTrigger() const { return m_isTrigger; }
    void SetIsTrigger(bool isTrigger) { m_isTrigger = isTrigger; }

    // The volume in world space from the current transform.
    virtual ColliderShape WorldShape() const = 0;
    // World-space axis-aligned box around the volume.
    Bounds GetBounds() const { return WorldShape().bounds; }
    // The point of the volume nearest to p (p itself when inside).
    Vector3 ClosestPoint(const Vector3& p) const;
    // This collider alone; see Physics::Raycast.
    bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance) const;
    // The body this collider moves with (on its object or a parent), or null.
    Rigidbody* AttachedRigidbody() const;
    // Registered with the physics world (enabled and active).
    bool InWorld() const { return m_serial != 0; }

    void Fields(FieldVisitor& visitor) override;

protected:
    Collider() = default;
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class PhysicsWorld;
    uint32_t m_serial = 0;    // registration number; 0 while out of the world
    Rigidbody* m_body = nullptr;  // resolved by the world
    bool m_isTrigger = false;
};

}  // namespace engine
