/*
 * Converts the touch to the chosen position type and hands it to the receiver found in Awake. The
 * receiver gets a start point, then scaled offsets, then an end point. m_LastPos links these
 * calls: touch-down seeds it and each touch frame advances it, so touch-down has to come first.
 */
#include "framework/Input/PositionController.h"

#include "engine/Debug.h"
#include "engine/TypeRegistration.h"
#include "engine/rendering/Screen.h"

namespace CustomPackages {

void PositionController::Awake() {
    InputController::Awake();
    m_Receiver = GetComponent<IPositionController>();
    if (!m_Receiver) engine::Debug::LogWarning(Name() + ": PositionController has no IPositionController beside it");
}

void PositionController::GetPos(engine::Vector3& _Pos) const {
    const engine::Vector3 t = TouchPosition();
    switch (m_PositionType) {
        case PositionType::SCREEN:
            _Pos = engine::Vector3(t.x, t.y, 0.0f);
            break;
        case PositionType::SCREEN_PERCENT:
            _Pos = engine::Vector3(t.x / static_cast<float>(engine::Screen::Width()),
                                   t.y / static_cast<float>(engine::Screen::Height()), 0.0f);
            break;
        case PositionType::WORLD:
            _Pos = ScreenToWorld(engine::Vector3(t.x, t.y, GetDepth()));
            break;
    }
}

void PositionController::OnTouchDown() {
    GetPos(m_LastPos);
    if (IPositionController* receiver = m_Receiver.Get()) receiver->OnStartMove(m_LastPos);
}

void PositionController::OnTouch() {
    GetPos(m_PosBuffer);
    // With m_LastPos.x at 100, a touch at x 130 and a sensitivity of 0.5, the receiver gets an x
    // offset of 15.
    if (IPositionController* receiver = m_Receiver.Get()) receiver->OnMove((m_PosBuffer - m_LastPos) * m_Sensitivity);
    m_LastPos = m_PosBuffer;
}

// The end position is absolute and unscaled; movement since the last touch frame is not sent as an
// offset.
void PositionController::OnTouchUp() {
    GetPos(m_PosBuffer);
    if (IPositionController* receiver = m_Receiver.Get()) receiver->OnEndMove(m_PosBuffer);
}

}  // namespace CustomPackages

OUTPOST_REGISTER_COMPONENT(CustomPackages::PositionController)
