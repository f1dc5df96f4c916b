/*
 * Follows the horizontal part of a touch, which GetPos reduces to one float in the chosen unit.
 * The touch handlers report a start, scaled offsets and an end to the receiver found in Awake.
 * m_LastPos links them, so touch-down must set it before the first offset is taken.
 */
#include "framework/Input/SwipeController.h"

#include "engine/Debug.h"
#include "engine/TypeRegistration.h"
#include "engine/rendering/Screen.h"

namespace CustomPackages {

void SwipeController::Awake() {
    InputController::Awake();
    m_Receiver = GetComponent<ISwipeController>();
    if (!m_Receiver) engine::Debug::LogWarning(Name() + ": SwipeController has no ISwipeController beside it");
}

void SwipeController::GetPos(float& _Pos) {
    const engine::Vector3 t = TouchPosition();
    switch (m_PositionType) {
        case PositionType::SCREEN:
            _Pos = t.x;
            break;
        case PositionType::SCREEN_PERCENT:
            // On a screen 1080 pixels wide, x = 270 gives 0.25.
            _Pos = t.x / static_cast<float>(engine::Screen::Width());
            break;
        case PositionType::WORLD:
            m_PosBuffer = engine::Vector3(t.x, 0.0f, GetDepth());
            _Pos = ScreenToWorld(m_PosBuffer).x;
            break;
    }
}

void SwipeController::OnTouchDown() {
    GetPos(m_LastPos);
    if (ISwipeController* receiver = m_Receiver.Get()) receiver->OnStartMove(m_LastPos);
}

void SwipeController::OnTouch() {
    GetPos(m_Pos);
    if (ISwipeController* receiver = m_Receiver.Get()) receiver->OnMove(m_Sensitivity * (m_Pos - m_LastPos));
    // Moving the base on each frame makes the offsets add up to the whole travel; otherwise
    // earlier travel would be counted again.
    m_LastPos = m_Pos;
}

void SwipeController::OnTouchUp() {
    GetPos(m_Pos);
    if (ISwipeController* receiver = m_Receiver.Get()) receiver->OnEndMove(m_Pos);
}

}  // namespace CustomPackages

OUTPOST_REGISTER_COMPONENT(CustomPackages::SwipeController)
