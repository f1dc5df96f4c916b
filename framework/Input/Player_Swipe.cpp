/*
 * Adds each swipe offset to a buffered position and moves the object there, so changes made to the
 * transform elsewhere are overwritten by the next offset.
 */
#include "framework/Input/Player_Swipe.h"

#include "engine/Transform.h"
#include "engine/TypeRegistration.h"

namespace CustomPackages {

void Player_Swipe::Awake() {
    m_Transform = GetTransform();
    m_PosBuffer = GetTransform()->Position();
}

void Player_Swipe::OnMove(float _Offset) {
    m_PosBuffer.x += _Offset;
    if (engine::Transform* transform = m_Transform.Get()) transform->SetPosition(m_PosBuffer);
}

}  // namespace CustomPackages

OUTPOST_REGISTER_COMPONENT(CustomPackages::Player_Swipe)
