#pragma once

#include "engine/Vector3.h"

namespace engine {

class Collider;
class Rigidbody;
class Transform;

// Where a ray met a collider.
struct RaycastHit {
    Vector3 point;
    Vector3 normal;
    float distance = 0.0f;
    Collider* collider = nullptr;

    Transform* GetTransform() const;
    Rigidbody* GetRigidbody() const;
};

}  // namespace engine
