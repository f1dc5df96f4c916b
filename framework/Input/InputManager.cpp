/*
 * Polls mouse button 0 in Update and raises the touch events from it. A press over UI raises
 * nothing, and m_IsTouching carries an accepted press through to its release.
 */
#include "framework/Input/InputManager.h"

#include <vector>

#include "engine/Input/Input.h"
#include "engine/TypeRegistration.h"
#include "engine/UI/EventSystem.h"
#include "engine/UI/PointerEventData.h"
#include "engine/UI/RaycastResult.h"

engine::Vector3 InputManager::TouchPosition() {
    // While input is disabled, the last position read is returned unchanged.
    if (m_InputEnabled) m_TouchPosition = engine::Input::MousePosition();
    return m_TouchPosition;
}

void InputManager::TriggerTouchDown() {
    if (IsPointerOverUIObject()) return;
    m_IsTouching = true;
    OnTouchDown.Invoke();
}

void InputManager::TriggerTouch() { OnTouch.Invoke(); }

void InputManager::TriggerTouchUp() {
    m_IsTouching = false;
    OnTouchUp.Invoke();
}

bool InputManager::IsPointerOverUIObject() const {
    engine::UI::EventSystem* eventSystem = engine::UI::EventSystem::Current();
    // Without an event system there is no UI to hit, so the press counts as a touch.
    if (!eventSystem) return false;
    engine::UI::PointerEventData pointer(eventSystem);
    const engine::Vector3 position = engine::Input::MousePosition();
    pointer.position = engine::Vector2(position.x, position.y);
    std::vector<engine::UI::RaycastResult> results;
    eventSystem->RaycastAll(pointer, results);
    return !results.empty();
}

void InputManager::Update() {
    if (!m_InputEnabled) return;
    if (engine::Input::GetMouseButtonDown(0)) TriggerTouchDown();
    // An accepted press carries on past this check, so OnTouch can follow OnTouchDown in the same
    // frame, or OnTouchUp if the button is already released.
    if (!m_IsTouching) return;
    if (engine::Input::GetMouseButtonUp(0)) {
        TriggerTouchUp();
    } else if (engine::Input::GetMouseButton(0)) {
        TriggerTouch();
    }
}

OUTPOST_REGISTER_COMPONENT(InputManager)
