/*
 * Forwards static physics queries and settings to the current PhysicsWorld, looked up on each
 * call. Queries first settle whether triggers count, then pass that on as a plain bool. Without a
 * world, queries find nothing, setters do nothing and getters return fixed defaults.
 */
#include "engine/physics/Physics.h"

#include <algorithm>

#include "engine/physics/PhysicsWorld.h"

namespace engine {
namespace {

PhysicsWorld* World() { return PhysicsWorld::Current(); }

// An explicit choice by the caller overrides the world's setting, which is read only for
// UseGlobal. The world is taken by reference, so callers must check for null first.
bool Triggers(QueryTriggerInteraction q, const PhysicsWorld& world) {
    switch (q) {
        case QueryTriggerInteraction::Ignore: return false;
        case QueryTriggerInteraction::Collide: return true;
        case QueryTriggerInteraction::UseGlobal: break;
    }
    return world.QueriesHitTriggers();
}

}  // namespace

std::vector<Collider*> Physics::OverlapSphere(const Vector3& center, float radius, LayerMask layerMask,
                                              QueryTriggerInteraction triggers) {
    PhysicsWorld* w = World();
    return w ? w->OverlapSphere(center, radius, layerMask, Triggers(triggers, *w)) : std::vector<Collider*>{};
}

bool Physics::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance, LayerMask layerMask,
                      QueryTriggerInteraction triggers) {
    PhysicsWorld* w = World();
    // The null check comes first, so *w is not evaluated without a world.
    return w && w->Raycast(ray, hit, maxDistance, layerMask, Triggers(triggers, *w));
}

bool Physics::Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit, float maxDistance,
                      LayerMask layerMask, QueryTriggerInteraction triggers) {
    return Raycast(Ray(origin, direction), hit, maxDistance, layerMask, triggers);
}

bool Physics::Raycast(const Ray& ray, float maxDistance, LayerMask layerMask, QueryTriggerInteraction triggers) {
    // The hit details are dropped; this form only tells whether something was struck.
    RaycastHit hit;
    return Raycast(ray, hit, maxDistance, layerMask, triggers);
}

std::vector<RaycastHit> Physics::RaycastAll(const Ray& ray, float maxDistance, LayerMask layerMask,
                                            QueryTriggerInteraction triggers) {
    PhysicsWorld* w = World();
    if (!w) return {};
    auto hits = w->RaycastAll(ray, maxDistance, layerMask, Triggers(triggers, *w));
    // Sorts nearest first. Being stable, it keeps hits at equal distance in the order the world
    // returned them.
    std::stable_sort(hits.begin(), hits.end(),
                     [](const RaycastHit& a, const RaycastHit& b) { return a.distance < b.distance; });
    return hits;
}

void Physics::IgnoreLayerCollision(int32_t layer1, int32_t layer2, bool ignore) {
    if (PhysicsWorld* w = World()) w->IgnoreLayerCollision(layer1, layer2, ignore);
}

bool Physics::GetIgnoreLayerCollision(int32_t layer1, int32_t layer2) {
    PhysicsWorld* w = World();
    // Without a world no pair of layers is reported as ignored.
    return w && w->GetIgnoreLayerCollision(layer1, layer2);
}

bool Physics::QueriesHitTriggers() {
    PhysicsWorld* w = World();
    // Without a world the answer is true, unlike the other getter, which falls back to false.
    return !w || w->QueriesHitTriggers();
}

void Physics::SetQueriesHitTriggers(bool hit) {
    if (PhysicsWorld* w = World()) w->SetQueriesHitTriggers(hit);
}

}  // namespace engine
