/*
 * Reports changes of an obstacle to the navigation world and answers its two geometry questions:
 * WorldBounds gives the region in which polygons are looked up, then Covers is asked about their
 * corners. Both read the transform as it is at the call and have to describe the same volume,
 * since a polygon outside the bounds may not be tested at all.
 */
#include "engine/navigation/NavMeshObstacle.h"

#include <cmath>

#include "engine/FieldVisitor.h"
#include "engine/Transform.h"
#include "engine/navigation/NavMeshWorld.h"

namespace engine {

void NavMeshObstacle::OnEnable() {
    if (NavMeshWorld* world = NavMeshWorld::Current()) world->Register(this);
}

void NavMeshObstacle::OnDisable() {
    if (NavMeshWorld* world = NavMeshWorld::Find()) world->Unregister(this);
}

void NavMeshObstacle::Changed() {
    // A disabled obstacle is not in the world's list; Register marks the blocked polygons stale
    // when it comes back, so values set meanwhile still take effect.
    if (!IsActiveAndEnabled()) return;
    if (NavMeshWorld* world = NavMeshWorld::Find()) world->ObstaclesChanged();
}

void NavMeshObstacle::SetShape(NavMeshObstacleShape shape) {
    m_shape = shape;
    Changed();
}
void NavMeshObstacle::SetCenter(const Vector3& center) {
    m_center = center;
    Changed();
}
void NavMeshObstacle::SetSize(const Vector3& size) {
    m_size = size;
    Changed();
}
void NavMeshObstacle::SetRadius(float radius) {
    m_radius = radius;
    Changed();
}
void NavMeshObstacle::SetHeight(float height) {
    m_height = height;
    Changed();
}
void NavMeshObstacle::SetCarving(bool carving) {
    m_carving = carving;
    Changed();
}

bool NavMeshObstacle::Covers(const Vector3& point, float slack) const {
    const Transform* t = GetTransform();
    Vector3 s = t->LossyScale();
    Vector3 c = t->TransformPoint(m_center);
    if (m_shape == NavMeshObstacleShape::Box) {
        // Undoes the rotation so the box sides line up with the axes; the scale goes into the half
        // size instead, so a zero scale needs no division.
        Vector3 local = Quaternion::Inverse(t->Rotation()) * (point - c);
        Vector3 half = Vector3::Scale(m_size * 0.5f, {std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)});
        constexpr float eps = 1e-4f;
        return std::fabs(local.x) <= half.x + eps && std::fabs(local.z) <= half.z + eps &&
               std::fabs(local.y) <= half.y + slack;
    }
    // An upright cylinder: the object's rotation only moves the centre. With radius 0.5 and scale
    // (2, 1, 3) the radius is 1.5.
    float radius = std::fabs(m_radius) * std::fmax(std::fabs(s.x), std::fabs(s.z));
    float half = std::fabs(m_height) * std::fabs(s.y) * 0.5f;
    float dx = point.x - c.x, dz = point.z - c.z;
    return dx * dx + dz * dz <= radius * radius * (1.0f + 1e-4f) && std::fabs(point.y - c.y) <= half + slack;
}

void NavMeshObstacle::WorldBounds(Vector3& min, Vector3& max) const {
    const Transform* t = GetTransform();
    Vector3 s = t->LossyScale();
    Vector3 c = t->TransformPoint(m_center);
    Vector3 half;
    if (m_shape == NavMeshObstacleShape::Box) {
        Vector3 h = Vector3::Scale(m_size * 0.5f, {std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)});
        Quaternion q = t->Rotation();
        // Each turned half axis adds its absolute reach: half sizes 2 and 1 along x and z, turned
        // 45 degrees about the vertical, give 1.41 + 0.71 = 2.12 along both.
        for (const Vector3& axis : {Vector3(h.x, 0, 0), Vector3(0, h.y, 0), Vector3(0, 0, h.z)}) {
            Vector3 r = q * axis;
            half += Vector3(std::fabs(r.x), std::fabs(r.y), std::fabs(r.z));
        }
    } else {
        float radius = std::fabs(m_radius) * std::fmax(std::fabs(s.x), std::fabs(s.z));
        half = {radius, std::fabs(m_height) * std::fabs(s.y) * 0.5f, radius};
    }
    min = c - half;
    max = c + half;
}

void NavMeshObstacle::Fields(FieldVisitor& v) {
    v.Field("m_Shape", m_shape);
    v.Field("m_Center", m_center);
    v.Field("m_Size", m_size);
    v.Field("m_Radius", m_radius);
    v.Field("m_Height", m_height);
    v.Field("m_Carving", m_carving);
}

}  // namespace engine
