#pragma once

#include <cstdint>

#include "engine/Behaviour.h"
#include "engine/EnumNames.h"
#include "engine/Event.h"
#include "engine/FieldVisitor.h"
#include "engine/Ref.h"
#include "engine/Vector3.h"

namespace engine {
class Camera;
class Transform;
}  // namespace engine
class InputManager;

namespace CustomPackages {

// Base of the gesture controllers: follows InputManager's three touch events from its
// creation to its destruction and hands them to OnTouchDown / OnTouch / OnTouchUp.
class InputController : public engine::Behaviour {
public:
    // How a touch position is expressed.
    enum class PositionType : int32_t {
        SCREEN = 0,          // pixels
        SCREEN_PERCENT = 1,  // fractions of the screen's width and height
        WORLD = 2,           // the screen point projected into the world at the component's depth
    };

    PositionType m_PositionType = PositionType::SCREEN;  // designer-set
    engine::Ref<InputManager> m_InputManager;
    engine::Ref<engine::Camera> m_Camera;
    engine::Ref<engine::Transform> m_CameraTr;

    // Fetches the manager and the main camera, and subscribes the three handlers.
    void Awake() override;
    void OnDestroy() override;

    virtual void OnTouchDown() {}
    virtual void OnTouch() {}
    virtual void OnTouchUp() {}

    // Distance from the camera to this component along the camera's forward axis (the
    // length of the offset's projection on it); 0 without a camera or with a degenerate
    // forward axis.
    float GetDepth() const;

    void Fields(engine::FieldVisitor& _Visitor) override { _Visitor.Field("m_PositionType", m_PositionType); }

protected:
    // The manager's touch position (the origin without a manager).
    engine::Vector3 TouchPosition() const;
    // The world point under a screen point (x, y in pixels, z the depth). Without a camera
    // the screen point itself.
    engine::Vector3 ScreenToWorld(const engine::Vector3& _ScreenPoint) const;

private:
    engine::Subscription m_TouchDownSubscription;
    engine::Subscription m_TouchSubscription;
    engine::Subscription m_TouchUpSubscription;
};

OUTPOST_ENUM_NAMES(InputController::PositionType, SCREEN, SCREEN_PERCENT, WORLD)

}  // namespace CustomPackages
