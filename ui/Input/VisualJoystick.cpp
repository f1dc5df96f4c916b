/*
 * Turns pointer presses into a steering position and direction, polled once per frame. BeginTouch
 * decides whether a touch steers at all, Steer then recomputes knob, ring and outputs from the
 * current pointer, and ResetJoystick ends the touch. Pointer positions from ToLocal are subtracted
 * from the ring's anchored position, so both must be in the same frame. Awake has to run before
 * any reset, because it records the rest position that a reset restores.
 */
#include "ui/Input/VisualJoystick.h"

#include "engine/GameObject.h"
#include "engine/Input/Input.h"
#include "engine/TypeRegistration.h"
#include "engine/UI/Canvas.h"
#include "engine/UI/RectTransform.h"
#include "engine/UI/RectTransformUtility.h"
#include "framework/Flow/FSMManager.h"
#include "ui/Views/UIBinding.h"

namespace CustomPackages {
namespace {

engine::Vector2 Pointer() {
    const engine::Vector3 position = engine::Input::MousePosition();
    return engine::Vector2(position.x, position.y);
}

}  // namespace

void VisualJoystick::Awake() {
    m_Transform = engine::UI::RectTransform::Of(GetGameObject());
    m_Canvas = GetGameObject()->GetComponentInParent<engine::UI::Canvas>(true);
    m_UIBinding = UIBinding::Instance();
    m_IsTouching = false;
    if (engine::UI::RectTransform* ring = m_ContainerTr.Get()) m_StartPosition = ring->AnchoredPosition();
    // The handler captures this, so OnDestroy must end the subscription before the object goes.
    m_PhaseSubscription = FSMManager::onGamePhaseChanged.Subscribe([this](GamePhase, GamePhase) { ResetJoystick(); });
}

void VisualJoystick::OnDestroy() { m_PhaseSubscription.Unsubscribe(); }

void VisualJoystick::OnDisable() { ResetJoystick(); }

// A finger lifted while the app is away may not be reported as a release. After the reset, a
// finger still down does nothing until a new press, since only BeginTouch sets m_IsTouching.
void VisualJoystick::OnApplicationPause(bool _Paused) {
    if (_Paused) ResetJoystick();
}

void VisualJoystick::OnApplicationFocus(bool _Focused) {
    if (!_Focused) ResetJoystick();
}

void VisualJoystick::Update() {
    // Steer also runs on the press frame, right after BeginTouch, so it works from a ring that may
    // just have jumped. The release is handled last, so a press and release within one frame still
    // ends at rest.
    if (engine::Input::GetMouseButtonDown(0)) BeginTouch(Pointer());
    if (m_IsTouching) Steer(Pointer());
    if (engine::Input::GetMouseButtonUp(0)) ResetJoystick();
}

void VisualJoystick::BeginTouch(engine::Vector2 _ScreenPos) {
    // A joystick made before the screens' root finds it at its first press.
    if (!m_UIBinding) m_UIBinding = UIBinding::Instance();
    // The press belongs to a screen: no steering for this whole touch.
    if (UIBinding* binding = m_UIBinding.Get(); binding && binding->CanMovePlayerFromUIPos(_ScreenPos)) return;
    engine::Vector2 p;
    // A failed conversion drops the whole touch, as BeginTouch is called only on the press frame.
    if (!ToLocal(_ScreenPos, p)) return;
    m_IsTouching = true;
    const engine::Vector2 a = p - m_StartPosition;
    const float c = a.Magnitude();
    if (c < m_Amplitude) {
        PlaceKnob(a);
        m_Position = m_Amplitude > 0.0f ? a.Normalized() * (c / m_Amplitude) : engine::Vector2::Zero();
        m_Direction = c < m_DeadZone ? engine::Vector2::Zero() : a.Normalized();
    } else {
        // Outside the ring at rest: the joystick jumps under the finger.
        PlaceRing(p);
        m_Position = engine::Vector2::Zero();
        m_Direction = engine::Vector2::Zero();
    }
}

void VisualJoystick::Steer(engine::Vector2 _ScreenPos) {
    engine::Vector2 p;
    // Here a failed conversion keeps the last outputs and the touch goes on.
    if (!ToLocal(_ScreenPos, p)) return;
    engine::UI::RectTransform* ring = m_ContainerTr.Get();
    // Read afresh each frame because the ring may have moved since the press.
    const engine::Vector2 ringPosition = ring ? ring->AnchoredPosition() : m_StartPosition;
    const engine::Vector2 b = p - ringPosition;
    const float c = b.Magnitude();
    const engine::Vector2 n = b.Normalized();
    if (c < m_Amplitude) {
        PlaceKnob(b);
        m_Position = n * (c / m_Amplitude);
    } else {
        // The ring follows so that the finger stays on its edge.
        PlaceRing(ringPosition + n * (c - m_Amplitude));
        // With radius 100 and the finger 130 to the right of the ring, the ring moves 30 right and
        // the knob sits 100 from its centre, which is under the finger; the strength stops at 1.
        PlaceKnob(n * m_Amplitude);
        m_Position = n;
    }
    // The dead zone affects the direction only: with radius 100 and dead zone 10, a finger 5 units
    // out gives strength 0.05 and a zero direction.
    m_Direction = c < m_DeadZone ? engine::Vector2::Zero() : n;
}

void VisualJoystick::ResetJoystick() {
    m_IsTouching = false;
    PlaceRing(m_StartPosition);
    PlaceKnob(engine::Vector2::Zero());
    m_Position = engine::Vector2::Zero();
    m_Direction = engine::Vector2::Zero();
}

bool VisualJoystick::ToLocal(engine::Vector2 _ScreenPos, engine::Vector2& _Local) const {
    const engine::UI::RectTransform* rect = m_Transform.Get();
    if (!rect) return false;
    const engine::UI::Canvas* canvas = m_Canvas.Get();
    const engine::Camera* camera = canvas ? canvas->EventCamera() : nullptr;
    return engine::UI::RectTransformUtility::ScreenPointToLocalPointInRectangle(rect, _ScreenPos, camera, _Local);
}

void VisualJoystick::PlaceRing(engine::Vector2 _Position) {
    if (engine::UI::RectTransform* ring = m_ContainerTr.Get()) ring->SetAnchoredPosition(_Position);
}

void VisualJoystick::PlaceKnob(engine::Vector2 _Position) {
    if (engine::UI::RectTransform* knob = m_DotTr.Get()) knob->SetAnchoredPosition(_Position);
}

}  // namespace CustomPackages

OUTPOST_REGISTER_COMPONENT(CustomPackages::VisualJoystick)
