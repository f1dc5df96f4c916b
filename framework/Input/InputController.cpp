/*
 * Links a controller to InputManager's events and gives derived classes touch positions and depth.
 * Awake looks up the manager and main camera once; the helpers check those references at each use.
 */
#include "framework/Input/InputController.h"

#include "engine/Debug.h"
#include "engine/Mathf.h"
#include "engine/Transform.h"
#include "engine/rendering/Camera.h"
#include "framework/Input/InputManager.h"

namespace CustomPackages {

void InputController::Awake() {
    m_InputManager = InputManager::Instance();
    m_Camera = engine::Camera::Main();
    m_CameraTr = m_Camera ? m_Camera->GetTransform() : nullptr;
    InputManager* manager = m_InputManager.Get();
    if (!manager) {
        engine::Debug::LogWarning(Name() + ": no InputManager in the scene; the controller receives no touch");
        return;
    }
    // The lambdas capture this, so OnDestroy has to end the subscriptions before the object goes.
    m_TouchDownSubscription = manager->OnTouchDown.Subscribe([this] { OnTouchDown(); });
    m_TouchSubscription = manager->OnTouch.Subscribe([this] { OnTouch(); });
    m_TouchUpSubscription = manager->OnTouchUp.Subscribe([this] { OnTouchUp(); });
}

void InputController::OnDestroy() {
    m_TouchDownSubscription.Unsubscribe();
    m_TouchSubscription.Unsubscribe();
    m_TouchUpSubscription.Unsubscribe();
}

float InputController::GetDepth() const {
    const engine::Transform* cameraTr = m_CameraTr.Get();
    if (!cameraTr) return 0.0f;
    const engine::Vector3 forward = cameraTr->Forward();
    // A near-zero axis gives no direction to project on.
    if (forward.SqrMagnitude() < engine::Mathf::Epsilon) return 0.0f;
    const engine::Vector3 offset = GetTransform()->Position() - cameraTr->Position();
    // An offset of (3, 0, 4) with forward (0, 0, 1) projects to (0, 0, 4), so the depth is 4. The
    // magnitude drops the sign: a component behind the camera also gets a positive depth.
    return engine::Vector3::Project(offset, forward).Magnitude();
}

engine::Vector3 InputController::TouchPosition() const {
    InputManager* manager = m_InputManager.Get();
    return manager ? manager->TouchPosition() : engine::Vector3::Zero();
}

engine::Vector3 InputController::ScreenToWorld(const engine::Vector3& _ScreenPoint) const {
    const engine::Camera* camera = m_Camera.Get();
    return camera ? camera->ScreenToWorldPoint(_ScreenPoint) : _ScreenPoint;
}

}  // namespace CustomPackages
