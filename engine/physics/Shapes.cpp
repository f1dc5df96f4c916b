/*
 * Turns the local sizes of sphere, box and capsule colliders into world shapes, computed anew from
 * the transform at each call. Scales are taken as absolute values, so mirroring an object does not
 * turn an extent negative.
 */
#include <cmath>

#include "engine/Debug.h"
#include "engine/FieldVisitor.h"
#include "engine/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/SphereCollider.h"

namespace engine {
namespace {
float MaxAbs(float a, float b) { return std::fmax(std::fabs(a), std::fabs(b)); }
}  // namespace

ColliderShape SphereCollider::WorldShape() const {
    const Transform* t = GetTransform();
    Vector3 s = t->LossyScale();
    // The largest axis wins: radius 0.5 under scale (1, -3, 2) becomes 1.5.
    float scale = MaxAbs(MaxAbs(s.x, s.y), s.z);
    return ColliderShape::Sphere(t->TransformPoint(m_center), m_radius * scale);
}

ColliderShape BoxCollider::WorldShape() const {
    const Transform* t = GetTransform();
    Vector3 s = t->LossyScale();
    Vector3 half = Vector3::Scale(m_size * 0.5f, {std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)});
    return ColliderShape::Box(t->TransformPoint(m_center), half, t->Rotation());
}

void CapsuleCollider::SetDirection(int32_t direction) {
    // WorldShape uses the value as an axis index; a bad one is reported and the old one stays.
    if (direction < 0 || direction > 2) {
        Debug::LogError("Capsule direction " + std::to_string(direction) + " of '" + Name() + "' is not 0, 1 or 2");
        return;
    }
    m_direction = direction;
}

ColliderShape CapsuleCollider::WorldShape() const {
    const Transform* t = GetTransform();
    Vector3 s = t->LossyScale();
    int axis = m_direction;
    float axisScale = std::fabs(s[axis]);
    // The modulo picks the two axes across the capsule: for axis 2 they are 0 and 1.
    float radiusScale = MaxAbs(s[(axis + 1) % 3], s[(axis + 2) % 3]);
    float radius = std::fabs(m_radius) * radiusScale;
    // Distance from the centre to the centre of each end cap. Height 2 and radius 0.5 at scale 1
    // give 0.5; height 0.6 would give -0.2, so it is held at 0 and both ends fall together into a
    // sphere.
    float half = std::fmax(0.0f, std::fabs(m_height) * axisScale * 0.5f - radius);
    Vector3 local;
    local[axis] = 1.0f;
    Vector3 along = t->Rotation() * local * half;
    Vector3 c = t->TransformPoint(m_center);
    return ColliderShape::Capsule(c - along, c + along, radius);
}

void SphereCollider::Fields(FieldVisitor& v) {
    Collider::Fields(v);
    v.Field("m_Center", m_center);
    v.Field("m_Radius", m_radius);
}

void BoxCollider::Fields(FieldVisitor& v) {
    Collider::Fields(v);
    v.Field("m_Center", m_center);
    v.Field("m_Size", m_size);
}

void CapsuleCollider::Fields(FieldVisitor& v) {
    Collider::Fields(v);
    v.Field("m_Center", m_center);
    v.Field("m_Radius", m_radius);
    v.Field("m_Height", m_height);
    v.Field("m_Direction", m_direction);
}

}  // namespace engine
