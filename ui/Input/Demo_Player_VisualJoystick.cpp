/*
 * Each frame copies the joystick's two outputs onto two marker transforms, writing the 2D y into Z
 * so that screen up becomes forward; a missing joystick leaves both markers where they were, and a
 * missing marker is skipped on its own.
 */
#include "ui/Input/Demo_Player_VisualJoystick.h"

#include "engine/Transform.h"
#include "engine/TypeRegistration.h"
#include "ui/Input/VisualJoystick.h"

namespace CustomPackages {

void Demo_Player_VisualJoystick::Update() {
    const VisualJoystick* joystick = m_Joystick.Get();
    if (!joystick) return;
    const engine::Vector2 position = joystick->GetJoystickPosition();
    const engine::Vector2 direction = joystick->GetJoystickDirection();
    if (engine::Transform* tr = m_PositionTr.Get())
        tr->SetLocalPosition(engine::Vector3(m_Amplitude * position.x, 0.0f, m_Amplitude * position.y));
    if (engine::Transform* tr = m_DirectionTr.Get())
        tr->SetLocalPosition(engine::Vector3(m_Amplitude * direction.x, 0.0f, m_Amplitude * direction.y));
}

}  // namespace CustomPackages

OUTPOST_REGISTER_COMPONENT(CustomPackages::Demo_Player_VisualJoystick)
