/*
 * Gives both worker kinds their path query, their smoothed turn and their emoji swap; the
 * functions hold no state of their own and work on what the caller passes in.
 */
#include "gameplay/world/WorkerMotion.h"

#include "engine/Instantiate.h"
#include "engine/Object.h"
#include "engine/Quaternion.h"
#include "engine/Time.h"
#include "engine/Transform.h"

namespace WorkerMotion {

std::optional<bool> CalculatePath(engine::Vector3 _From, engine::Vector3 _To, engine::NavMeshPath& _Path) {
    engine::NavMeshHit from, to;
    const bool hasFrom = engine::NavMesh::SamplePosition(_From, from, c_NavMeshSnapDistance, engine::NavMesh::AllAreas);
    // An unreachable target point is reported apart from a failed search, so callers can react
    // differently to the two.
    if (!engine::NavMesh::SamplePosition(_To, to, c_NavMeshSnapDistance, engine::NavMesh::AllAreas)) return std::nullopt;
    return engine::NavMesh::CalculatePath(hasFrom ? from.position : _From, to.position, engine::NavMesh::AllAreas, _Path);
}

void TurnTowards(engine::Transform* _Transform, engine::Vector3 _Direction) {
    engine::Quaternion look = engine::Quaternion::LookRotation(_Direction, engine::Vector3::Up());
    engine::Quaternion rot = engine::Quaternion::Lerp(_Transform->Rotation(), look, engine::Time::DeltaTime() * 10.0f);
    // Dropping a component leaves the quaternion shorter than unit length, hence the Normalize
    // before it is set.
    rot.x = 0.0f;
    _Transform->SetRotation(engine::Quaternion::Normalize(rot));
}

void ReplaceEmoji(engine::Ref<engine::GameObject>& _Current, const engine::TemplateRef<engine::GameObject>& _Template,
                  engine::Vector3 _Position) {
    if (engine::GameObject* old = _Current.Get()) engine::Object::Destroy(old);
    // Cleared first, so a null template leaves no reference to the destroyed emoji.
    _Current = nullptr;
    if (_Template) _Current = engine::Instantiate(_Template.Get(), _Position, engine::Quaternion::Identity());
}

}  // namespace WorkerMotion
