#pragma once

#include <cstdint>

#include "engine/Behaviour.h"
#include "engine/EnumNames.h"
#include "engine/Vector3.h"

namespace engine {

enum class NavMeshObstacleShape { Capsule, Box };
OUTPOST_ENUM_NAMES(NavMeshObstacleShape, Capsule, Box)

// Something that blocks the walkable area while it is enabled and active. A carving
// obstacle removes every walkable polygon it covers entirely (author the area so that a
// blocked passage, such as a bridge deck, is its own polygon); a polygon only partly
// covered stays walkable. Moving the obstacle updates the blocked polygons by the next
// query. There is no local avoidance: an obstacle that does not carve changes nothing.
class NavMeshObstacle final : public Behaviour {
public:
    NavMeshObstacleShape Shape() const { return m_shape; }
    void SetShape(NavMeshObstacleShape shape);
    const Vector3& Center() const { return m_center; }
    void SetCenter(const Vector3& center);
    // Box: the size; capsule: the radius and height (vertical).
    const Vector3& Size() const { return m_size; }
    void SetSize(const Vector3& size);
    float Radius() const { return m_radius; }
    void SetRadius(float radius);
    float Height() const { return m_height; }
    void SetHeight(float height);
    bool Carving() const { return m_carving; }
    void SetCarving(bool carving);

    // True when the world point lies in the obstacle's volume, grown vertically by `slack`.
    bool Covers(const Vector3& point, float slack) const;
    // Axis-aligned extent of the volume in world space.
    void WorldBounds(Vector3& min, Vector3& max) const;

    void Fields(FieldVisitor& visitor) override;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void Changed();

    NavMeshObstacleShape m_shape = NavMeshObstacleShape::Box;
    Vector3 m_center;
    Vector3 m_size = Vector3::One();
    float m_radius = 0.5f;
    float m_height = 2.0f;
    bool m_carving = true;
};

}  // namespace engine
