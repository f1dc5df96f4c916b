#pragma once

#include "engine/Behaviour.h"
#include "engine/Event.h"
#include "engine/FieldVisitor.h"
#include "engine/Ref.h"
#include "engine/UI/RectTransform.h"
#include "engine/Vector2.h"

namespace engine::UI {
class Canvas;
}  // namespace engine::UI
class UIBinding;

namespace CustomPackages {

// The floating on-screen joystick that steers the astronaut. A press anywhere that no
// screen claims (UIBinding) starts steering: inside the ring at rest the knob goes under
// the finger, elsewhere the ring jumps under it. Dragging gives a direction and a strength
// from 0 to 1; beyond the ring's radius the ring follows the finger so that the finger stays
// on its edge. Lifting the finger, a pause, a focus loss, a game-phase change or the
// joystick going inactive put it back at rest with zero outputs, so the astronaut never
// walks with no finger on the screen.
//
// Touches are measured in the joystick's own rectangle, whose pivot must sit where the
// ring's anchors are; the ring (m_ContainerTr) carries the knob (m_DotTr) as a child. The
// ring and knob graphics must not be raycast targets, or the HUD would claim presses on
// them.
class VisualJoystick : public engine::Behaviour {
public:
    // Designer-set.
    float m_Amplitude = 100.0f;  // ring radius, in the joystick's local UI units
    float m_DeadZone = 10.0f;    // below this distance from the centre the direction is zero
    engine::Ref<engine::UI::RectTransform> m_ContainerTr;
    engine::Ref<engine::UI::RectTransform> m_DotTr;

    engine::Ref<engine::UI::RectTransform> m_Transform;
    // The screens' arbitration; without one in the scene every press steers.
    engine::Ref<UIBinding> m_UIBinding;
    bool m_IsTouching = false;
    engine::Vector2 m_StartPosition;
    // Outputs: direction × strength (length 0 to 1), and the unit direction (zero inside the
    // dead zone).
    engine::Vector2 m_Position;
    engine::Vector2 m_Direction;

    engine::Vector2 GetJoystickPosition() const { return m_Position; }
    engine::Vector2 GetJoystickDirection() const { return m_Direction; }
    bool IsTouching() const { return m_IsTouching; }

    // Back at rest: ring at its start, knob centred, outputs zero, not steering.
    void ResetJoystick();

    void Awake() override;
    void Update() override;
    void OnDisable() override;
    void OnDestroy() override;
    void OnApplicationPause(bool _Paused) override;
    void OnApplicationFocus(bool _Focused) override;
    void Fields(engine::FieldVisitor& _Visitor) override {
        _Visitor.Field("m_Amplitude", m_Amplitude);
        _Visitor.Field("m_DeadZone", m_DeadZone);
        _Visitor.Field("m_ContainerTr", m_ContainerTr);
        _Visitor.Field("m_DotTr", m_DotTr);
    }

private:
    // The screen point in the joystick rectangle's local frame; false when it cannot be
    // placed on the rectangle's plane.
    bool ToLocal(engine::Vector2 _ScreenPos, engine::Vector2& _Local) const;
    void BeginTouch(engine::Vector2 _ScreenPos);
    void Steer(engine::Vector2 _ScreenPos);
    void PlaceRing(engine::Vector2 _Position);
    void PlaceKnob(engine::Vector2 _Position);

    engine::Ref<engine::UI::Canvas> m_Canvas;
    engine::Subscription m_PhaseSubscription;
};

}  // namespace CustomPackages
