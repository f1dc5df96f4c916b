#pragma once

#include <cstdint>
#include <vector>

#include "engine/LayerMask.h"
#include "engine/Mathf.h"
#include "engine/Ray.h"
#include "engine/physics/RaycastHit.h"

namespace engine {

class Collider;

// Whether a query sees trigger colliders: as Physics::QueriesHitTriggers says, never, or always.
enum class QueryTriggerInteraction { UseGlobal, Ignore, Collide };

// Physics queries and settings of the current runtime (see PhysicsWorld). Queries read the
// current transforms of the enabled colliders on active objects, in registration order.
class Physics {
public:
    static constexpr LayerMask AllLayers() { return LayerMask(-1); }
    // Every layer but "Ignore Raycast" (2).
    static constexpr LayerMask DefaultRaycastLayers() { return LayerMask(~(1 << 2)); }

    static std::vector<Collider*> OverlapSphere(const Vector3& center, float radius, LayerMask layerMask = AllLayers(),
                                                QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    // The nearest collider the ray enters within maxDistance. Rays starting inside a
    // collider do not hit it.
    static bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance = Mathf::Infinity,
                        LayerMask layerMask = DefaultRaycastLayers(),
                        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    static bool Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit,
                        float maxDistance = Mathf::Infinity, LayerMask layerMask = DefaultRaycastLayers(),
                        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    static bool Raycast(const Ray& ray, float maxDistance = Mathf::Infinity, LayerMask layerMask = DefaultRaycastLayers(),
                        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    // Every hit, nearest first.
    static std::vector<RaycastHit> RaycastAll(const Ray& ray, float maxDistance = Mathf::Infinity,
                                              LayerMask layerMask = DefaultRaycastLayers(),
                                              QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);

    // The layer collision matrix: which layers meet in contacts.
    static void IgnoreLayerCollision(int32_t layer1, int32_t layer2, bool ignore = true);
    static bool GetIgnoreLayerCollision(int32_t layer1, int32_t layer2);
    static bool QueriesHitTriggers();
    static void SetQueriesHitTriggers(bool hit);
};

}  // namespace engine
