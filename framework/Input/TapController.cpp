/*
 * Reports a tap at touch-down without waiting for the finger to lift, so a press that turns into a
 * drag counts as well. The position type decides how the touch point is converted. The result goes
 * to the receiver that Awake looked up.
 */
#include "framework/Input/TapController.h"

#include "engine/Debug.h"
#include "engine/TypeRegistration.h"
#include "engine/rendering/Screen.h"

namespace CustomPackages {

void TapController::Awake() {
    InputController::Awake();
    m_Receiver = GetComponent<ITapController>();
    if (!m_Receiver) engine::Debug::LogWarning(Name() + ": TapController has no ITapController beside it");
}

void TapController::OnTouchDown() {
    const engine::Vector3 t = TouchPosition();
    engine::Vector3 tap;
    switch (m_PositionType) {
        case PositionType::SCREEN:
            m_PosBuffer = engine::Vector3(t.x, t.y, 0.0f);
            tap = m_PosBuffer;
            break;
        case PositionType::SCREEN_PERCENT:
            m_PosBuffer = engine::Vector3(t.x / static_cast<float>(engine::Screen::Width()),
                                          t.y / static_cast<float>(engine::Screen::Height()), 0.0f);
            tap = m_PosBuffer;
            break;
        case PositionType::WORLD:
            m_PosBuffer = engine::Vector3(t.x, t.y, GetDepth());
            // m_PosBuffer keeps the screen point here while the receiver gets the world point; in
            // the other two cases both are the same.
            tap = ScreenToWorld(m_PosBuffer);
            break;
    }
    if (ITapController* receiver = m_Receiver.Get()) receiver->OnTap(tap);
}

}  // namespace CustomPackages

OUTPOST_REGISTER_COMPONENT(CustomPackages::TapController)
