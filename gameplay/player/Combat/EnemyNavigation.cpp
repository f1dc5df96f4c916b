/*
 * Moves a walker along a path that the caller keeps in its PathState, so these functions hold
 * nothing between calls. Raising m_NeedToComputePath is the way to start a walk; GoToTarget clears
 * it once a usable path is found and then advances one step per call.
 */
#include "gameplay/player/Combat/EnemyNavigation.h"

#include "engine/Debug.h"
#include "engine/Mathf.h"
#include "engine/Transform.h"
#include "engine/navigation/NavMesh.h"

using engine::Vector3;

namespace EnemyNavigation {

float HorizontalDistance(Vector3 _A, Vector3 _B) {
    float dx = _A.x - _B.x;
    float dz = _A.z - _B.z;
    return engine::Mathf::Sqrt(dx * dx + dz * dz);
}

// Nearly equal points give zero, which avoids dividing by a length close to 0; callers must expect
// a direction that is not unit length.
Vector3 HorizontalDirection(Vector3 _From, Vector3 _To) {
    Vector3 delta(_To.x - _From.x, 0.0f, _To.z - _From.z);
    float length = delta.Magnitude();
    return length < Vector3::kEpsilon ? Vector3::Zero() : delta / length;
}

Vector3 Direction(Vector3 _From, Vector3 _To) {
    Vector3 delta = _To - _From;
    float length = delta.Magnitude();
    return length < Vector3::kEpsilon ? Vector3::Zero() : delta / length;
}

bool GoToTarget(engine::Transform& _Walker, PathState& _State, Vector3 _Target, float _Tolerance, float _Step,
                Vector3& _TargetDir, bool _FullDirectionOnArrival) {
    Vector3 here = _Walker.Position();
    if (_State.m_NeedToComputePath) {
        engine::NavMeshHit from;
        engine::NavMeshHit to;
        // The result is not tested here: if no point is found, from.hit is false and the path
        // starts at the walker's own position.
        engine::NavMesh::SamplePosition(here, from, c_PathSampleDistance, engine::NavMesh::AllAreas);
        if (engine::NavMesh::SamplePosition(_Target, to, c_PathSampleDistance, engine::NavMesh::AllAreas)) {
            engine::NavMeshPath path;
            if (engine::NavMesh::CalculatePath(from.hit ? from.position : here, to.position, engine::NavMesh::AllAreas,
                                               path)) {
                if (path.Status() == engine::NavMeshPathStatus::PathInvalid) {
                    engine::Debug::LogError("Invalid path found, recompute next frame");
                    // The flag stays raised, so the next call tries again; the walker stands still
                    // for this one.
                    return false;
                }
                _State.m_Path = std::move(path);
                _State.m_NeedToComputePath = false;
                _State.m_PathIndex = 0;
            }
        }
    }
    // Without a new path the old one is followed on; without any, nothing moves.
    const auto& corners = _State.m_Path.Corners();
    // Also stops a finished walk: the index then equals the corner count, and calls return false
    // until a new path is computed.
    if (_State.m_PathIndex < 0 || static_cast<size_t>(_State.m_PathIndex) >= corners.size()) return false;

    Vector3 corner = corners[static_cast<size_t>(_State.m_PathIndex)];
    // Distance left after this step. One unit from the corner with a step of 0.06 leaves 0.94,
    // which already counts as arrival for a tolerance of 1.
    float remaining = HorizontalDistance(here, corner) - _Step;
    if (remaining > 0.0f) {
        Vector3 direction = HorizontalDirection(here, corner);
        _Walker.SetPosition(here + direction * _Step);
        _TargetDir = direction;
        return remaining < _Tolerance;
    }
    // Takes the corner's height too. Any unused part of the step is dropped: 0.04 from the corner
    // with a step of 0.06, the last 0.02 is not carried on.
    _Walker.SetPosition(corner);
    ++_State.m_PathIndex;
    if (static_cast<size_t>(_State.m_PathIndex) < corners.size()) return false;
    _TargetDir = _FullDirectionOnArrival ? Direction(corner, _Target) : HorizontalDirection(corner, _Target);
    return true;
}

}  // namespace EnemyNavigation
