/*
 * Moves m_nextPosition, the agent's own position, along the corners of a path and copies it to the
 * transform when m_updatePosition is set. SetDestination just notes a target; Tick later computes
 * the route, hands it to SetPath, picks a speed and walks. Stop clears the motion but keeps the
 * route, while ResetPath clears both.
 */
#include "engine/navigation/NavMeshAgent.h"

#include <cmath>

#include "engine/Debug.h"
#include "engine/FieldVisitor.h"
#include "engine/Quaternion.h"
#include "engine/Transform.h"
#include "engine/navigation/NavMesh.h"
#include "engine/navigation/NavMeshWorld.h"

namespace engine {

void NavMeshAgent::OnEnable() {
    if (NavMeshWorld* world = NavMeshWorld::Current()) world->Register(this);
    // The result may be ignored, because SetDestination, Move and Tick try again while the agent
    // is off the mesh.
    PlaceOnMesh();
}

void NavMeshAgent::OnDisable() {
    if (NavMeshWorld* world = NavMeshWorld::Find()) world->Unregister(this);
    ResetPath();
    m_onNavMesh = false;
}

bool NavMeshAgent::PlaceOnMesh() {
    NavMeshHit hit;
    if (!NavMesh::SamplePosition(GetTransform()->Position(), hit, NavMesh::c_LocateDistance, m_areaMask)) return false;
    m_nextPosition = hit.position;
    if (m_updatePosition) GetTransform()->SetPosition(hit.position);
    m_onNavMesh = true;
    return true;
}

bool NavMeshAgent::SetDestination(const Vector3& target) {
    if (!IsActiveAndEnabled() || (!m_onNavMesh && !PlaceOnMesh())) {
        Debug::LogError("NavMeshAgent '" + Name() + "' is not on the navigation mesh; its destination is ignored");
        return false;
    }
    m_destination = target;
    // An existing path is kept until the next Tick replaces it, but RemainingDistance already
    // reports infinity.
    m_pathPending = true;
    return true;
}

bool NavMeshAgent::SetPath(const NavMeshPath& path) {
    if (path.Status() == NavMeshPathStatus::PathInvalid || path.Corners().empty()) {
        ResetPath();
        return false;
    }
    m_path = path;
    m_hasPath = true;
    m_pathPending = false;
    // Corner 0 is taken as the start of the route, so walking begins towards corner 1. A path of
    // one corner leaves nothing to walk and its remaining distance is 0.
    m_corner = 1;
    // For a partial route this replaces the requested target with the end that can be reached.
    m_destination = path.Corners().back();
    return true;
}

void NavMeshAgent::Stop() {
    m_velocity = Vector3::Zero();
    m_currentSpeed = 0.0f;
}

void NavMeshAgent::ResetPath() {
    m_path.ClearCorners();
    m_hasPath = false;
    m_pathPending = false;
    m_corner = 1;
    Stop();
}

void NavMeshAgent::SetIsStopped(bool stopped) {
    m_isStopped = stopped;
    if (stopped) Stop();
}

bool NavMeshAgent::Warp(const Vector3& position) {
    NavMeshHit hit;
    if (!NavMesh::SamplePosition(position, hit, NavMesh::c_LocateDistance, m_areaMask)) {
        Debug::LogWarning("NavMeshAgent '" + Name() + "' cannot warp off the navigation mesh");
        return false;
    }
    ResetPath();
    m_nextPosition = hit.position;
    GetTransform()->SetPosition(hit.position);
    m_onNavMesh = true;
    return true;
}

void NavMeshAgent::Move(const Vector3& offset) {
    if (!m_onNavMesh && !PlaceOnMesh()) return;
    NavMeshHit hit;
    Vector3 wanted = m_nextPosition + offset;
    // The search radius grows with the offset so that the agent's surroundings stay within reach
    // even when the wanted point is far off the mesh: an offset of length 3 searches 4 units.
    if (!NavMesh::SamplePosition(wanted, hit, offset.Magnitude() + NavMesh::c_LocateDistance, m_areaMask)) return;
    m_nextPosition = hit.position;
    if (m_updatePosition) GetTransform()->SetPosition(hit.position);
}

float NavMeshAgent::RemainingDistance() const {
    if (m_pathPending) return Mathf::Infinity;
    if (!m_hasPath) return 0.0f;
    const auto& corners = m_path.Corners();
    if (m_corner >= corners.size()) return 0.0f;
    // The straight way to the current corner, then the segments after it. From (0,0,0) with
    // corners (3,0,0) and (3,0,4) ahead the result is 3 + 4 = 7.
    float total = Vector3::Distance(m_nextPosition, corners[m_corner]);
    for (size_t i = m_corner + 1; i < corners.size(); ++i) total += Vector3::Distance(corners[i - 1], corners[i]);
    return total;
}

Vector3 NavMeshAgent::SteeringTarget() const {
    const auto& corners = m_path.Corners();
    if (!m_hasPath || corners.empty()) return m_nextPosition;
    // After the last corner m_corner equals the corner count, so it is held to the last valid
    // index.
    return corners[std::min(m_corner, corners.size() - 1)];
}

void NavMeshAgent::Tick(float deltaTime) {
    Transform* t = GetTransform();
    // Someone else moved the object: walk on from there.
    if (m_onNavMesh && m_updatePosition && t->Position() != m_nextPosition) m_nextPosition = t->Position();
    if (!m_onNavMesh && !PlaceOnMesh()) return;
    if (m_pathPending) {
        m_pathPending = false;
        NavMeshPath path;
        if (NavMesh::CalculatePath(m_nextPosition, m_destination, m_areaMask, path)) {
            SetPath(path);
        } else {
            ResetPath();
        }
    }
    if (!m_hasPath || m_isStopped || !(deltaTime > 0.0f)) {
        // With a route and a step of zero the velocity is kept; it is cleared just for a missing
        // route or a stopped agent.
        if (!m_hasPath || m_isStopped) Stop();
        return;
    }

    float travel = std::fmax(0.0f, RemainingDistance() - m_stoppingDistance);
    float desired = m_speed;
    // The speed from which constant braking stops within the distance left, v = sqrt(2ad). With
    // acceleration 8 and 1 unit left it is 4; at speed 3.5 braking begins about 0.77 units before
    // the end.
    if (m_autoBraking) desired = std::fmin(desired, std::sqrt(2.0f * m_acceleration * travel));
    if (travel <= 1e-4f) desired = 0.0f;
    m_currentSpeed = Mathf::MoveTowards(m_currentSpeed, desired, m_acceleration * deltaTime);
    // Capped by the distance left, so a long frame cannot carry the agent past its stopping
    // distance.
    float step = std::fmin(m_currentSpeed * deltaTime, travel);

    const auto& corners = m_path.Corners();
    Vector3 pos = m_nextPosition;
    Vector3 direction;
    // One step may pass several corners: with 0.5 to go and a corner 0.2 away, the agent reaches
    // it and spends 0.3 on the next segment. A segment of almost no length keeps the previous
    // direction, which avoids a division by zero.
    while (step > 0.0f && m_corner < corners.size()) {
        Vector3 to = corners[m_corner];
        Vector3 d = to - pos;
        float length = d.Magnitude();
        if (length > 1e-6f) direction = d / length;
        if (length <= step) {
            pos = to;
            step -= length;
            ++m_corner;
        } else {
            pos += direction * step;
            step = 0.0f;
        }
    }
    m_nextPosition = pos;
    // RemainingDistance reads m_nextPosition and m_corner, so both must be updated before this
    // test.
    if (travel - m_currentSpeed * deltaTime <= 1e-4f && RemainingDistance() - m_stoppingDistance <= 1e-4f) {
        Stop();  // arrived
    } else {
        m_velocity = direction * m_currentSpeed;
    }
    if (m_updatePosition) t->SetPosition(pos);
    // Height is dropped so that slopes do not tilt the object. If nothing was walked the direction
    // is zero, and the length test below keeps it out of LookRotation.
    Vector3 flat(direction.x, 0.0f, direction.z);
    if (m_updateRotation && flat.SqrMagnitude() > 1e-8f)
        t->SetRotation(Quaternion::RotateTowards(t->Rotation(), Quaternion::LookRotation(flat), m_angularSpeed * deltaTime));
}

void NavMeshAgent::Fields(FieldVisitor& v) {
    v.Field("m_Speed", m_speed);
    v.Field("m_AngularSpeed", m_angularSpeed);
    v.Field("m_Acceleration", m_acceleration);
    v.Field("m_StoppingDistance", m_stoppingDistance);
    v.Field("m_AutoBraking", m_autoBraking);
    v.Field("m_UpdatePosition", m_updatePosition);
    v.Field("m_UpdateRotation", m_updateRotation);
    v.Field("m_AreaMask", m_areaMask);
}

}  // namespace engine
