/*
 * Passes each reported tap position straight to the transform, with no conversion between position
 * types.
 */
#include "framework/Input/Player_Tap.h"

#include "engine/Transform.h"
#include "engine/TypeRegistration.h"

namespace CustomPackages {

void Player_Tap::OnTap(engine::Vector3 _Pos) {
    if (engine::Transform* transform = m_Transform.Get()) transform->SetPosition(_Pos);
}

}  // namespace CustomPackages

OUTPOST_REGISTER_COMPONENT(CustomPackages::Player_Tap)
