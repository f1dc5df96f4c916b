#pragma once

#include <cstdint>

#include "engine/Behaviour.h"
#include "engine/Vector3.h"
#include "engine/navigation/NavMeshPath.h"

namespace engine {

// Walks its object over the walkable area. SetDestination asks for a route, computed at
// the agent's next move (PathPending until then); each frame after Update the agent
// speeds up by its acceleration towards its speed, turns towards its way by its angular
// speed, follows the corners, and (with auto-braking) slows down to stop at the stopping
// distance from the end. It stays on its path when it arrives (HasPath stays true).
class NavMeshAgent final : public Behaviour {
public:
    float Speed() const { return m_speed; }
    void SetSpeed(float speed) { m_speed = speed < 0.0f ? 0.0f : speed; }
    // Degrees per second.
    float AngularSpeed() const { return m_angularSpeed; }
    void SetAngularSpeed(float speed) { m_angularSpeed = speed < 0.0f ? 0.0f : speed; }
    float Acceleration() const { return m_acceleration; }
    void SetAcceleration(float acceleration) { m_acceleration = acceleration < 0.0f ? 0.0f : acceleration; }
    float StoppingDistance() const { return m_stoppingDistance; }
    void SetStoppingDistance(float distance) { m_stoppingDistance = distance < 0.0f ? 0.0f : distance; }
    bool AutoBraking() const { return m_autoBraking; }
    void SetAutoBraking(bool braking) { m_autoBraking = braking; }
    bool UpdatePosition() const { return m_updatePosition; }
    void SetUpdatePosition(bool update) { m_updatePosition = update; }
    bool UpdateRotation() const { return m_updateRotation; }
    void SetUpdateRotation(bool update) { m_updateRotation = update; }
    int32_t AreaMask() const { return m_areaMask; }
    void SetAreaMask(int32_t mask) { m_areaMask = mask; }

    // The target of the current (or pending) route.
    const Vector3& Destination() const { return m_destination; }
    // False (with an error) when the agent is not on the walkable area.
    bool SetDestination(const Vector3& target);
    // Follows a route computed elsewhere; false for an invalid one.
    bool SetPath(const NavMeshPath& path);
    const NavMeshPath& Path() const { return m_path; }
    // Forgets the route and stops.
    void ResetPath();
    // Moves to the nearest walkable point within NavMesh::c_LocateDistance of `position`,
    // forgetting the route; false (nothing moves) when there is none.
    bool Warp(const Vector3& position);
    // Moves by an offset, kept on the walkable area; the route stays.
    void Move(const Vector3& offset);

    bool PathPending() const { return m_pathPending; }
    bool HasPath() const { return m_hasPath; }
    NavMeshPathStatus PathStatus() const { return m_path.Status(); }
    bool IsStopped() const { return m_isStopped; }
    void SetIsStopped(bool stopped);
    bool IsOnNavMesh() const { return m_onNavMesh; }
    // Along the route from where the agent is; infinity while a route is pending, 0 with none.
    float RemainingDistance() const;
    const Vector3& Velocity() const { return m_velocity; }
    // The corner the agent walks to.
    Vector3 SteeringTarget() const;
    const Vector3& NextPosition() const { return m_nextPosition; }

    // One frame of movement (called by the navigation world after Update).
    void Tick(float deltaTime);

    void Fields(FieldVisitor& visitor) override;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    bool PlaceOnMesh();
    void Stop();

    float m_speed = 3.5f;
    float m_angularSpeed = 120.0f;
    float m_acceleration = 8.0f;
    float m_stoppingDistance = 0.0f;
    bool m_autoBraking = true;
    bool m_updatePosition = true;
    bool m_updateRotation = true;
    int32_t m_areaMask = -1;

    Vector3 m_destination;
    Vector3 m_nextPosition;
    Vector3 m_velocity;
    float m_currentSpeed = 0.0f;
    NavMeshPath m_path;
    size_t m_corner = 1;  // index of the corner walked to
    bool m_pathPending = false;
    bool m_hasPath = false;
    bool m_isStopped = false;
    bool m_onNavMesh = false;
};

}  // namespace engine
