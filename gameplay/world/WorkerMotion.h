#pragma once

#include <optional>

#include "engine/GameObject.h"
#include "engine/Ref.h"
#include "engine/Template.h"
#include "engine/Vector3.h"
#include "engine/navigation/NavMesh.h"

namespace engine {
class Transform;
}

// What the two worker kinds (the HUB's workers and the houses' workers) do alike as they walk.
// Their path following itself differs: a HUB worker walks straight at each corner, slopes
// included, gives up when its target is off the walkable area and turns to its target on the
// frame it arrives; a house worker walks the corners flat, keeps its last path when the
// target is off the area and arrives a frame after its last corner. Each keeps its own.
namespace WorkerMotion {

// Snapping a point onto the walkable area reaches this far.
constexpr float c_NavMeshSnapDistance = 10.0f;

// A path from `_From` to `_To`, each first snapped onto the walkable area (`_From` is used as
// it is when it cannot be). None when `_To` cannot be; otherwise whether the path was found.
std::optional<bool> CalculatePath(engine::Vector3 _From, engine::Vector3 _To, engine::NavMeshPath& _Path);

// One frame of turning toward `_Direction`: a tenth of the way per 0.01 s, pitch cleared.
void TurnTowards(engine::Transform* _Transform, engine::Vector3 _Direction);

// Destroys the emoji `_Current` holds and shows the template's (none when null) at `_Position`.
void ReplaceEmoji(engine::Ref<engine::GameObject>& _Current, const engine::TemplateRef<engine::GameObject>& _Template,
                  engine::Vector3 _Position);

}  // namespace WorkerMotion
