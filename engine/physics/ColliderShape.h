#pragma once

#include <cstdint>

#include "engine/Bounds.h"
#include "engine/Quaternion.h"
#include "engine/Ray.h"
#include "engine/Vector3.h"

namespace engine {

// A collider's volume in world space, with its transform's position, rotation and scale
// applied. The overlap and ray tests below are pure geometry.
struct ColliderShape {
    enum class Type : uint8_t { Sphere, Box, Capsule };

    Type type = Type::Sphere;
    Vector3 center;          // sphere and box centre, capsule midpoint
    float radius = 0.0f;     // sphere and capsule
    Vector3 halfExtents;     // box, along its own axes
    Quaternion rotation;     // box orientation
    Vector3 segmentA;        // capsule: the ends of the inner segment
    Vector3 segmentB;
    Bounds bounds;           // axis-aligned box around the volume

    static ColliderShape Sphere(const Vector3& center, float radius);
    static ColliderShape Box(const Vector3& center, const Vector3& halfExtents, const Quaternion& rotation);
    static ColliderShape Capsule(const Vector3& a, const Vector3& b, float radius);
};

namespace shapes {

// True when the volumes touch or overlap.
bool Overlap(const ColliderShape& a, const ColliderShape& b);
// The point of the volume nearest to p (p itself when inside).
Vector3 ClosestPoint(const ColliderShape& shape, const Vector3& p);
// The first point where the ray enters the volume within maxDistance: distance and
// surface normal. A ray that starts inside the volume hits nothing.
bool Raycast(const ColliderShape& shape, const Ray& ray, float maxDistance, float& distance, Vector3& normal);

// Helpers, exposed for tests.
Vector3 ClosestPointOnSegment(const Vector3& a, const Vector3& b, const Vector3& p);
// Squared distance between segments [p1,q1] and [p2,q2].
float SegmentSegmentSqrDistance(const Vector3& p1, const Vector3& q1, const Vector3& p2, const Vector3& q2);

}  // namespace shapes
}  // namespace engine
