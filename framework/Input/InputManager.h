#pragma once

#include "engine/Event.h"
#include "engine/FieldVisitor.h"
#include "engine/Vector3.h"
#include "framework/Singleton/SingletonMB.h"

// The general touch layer: turns the primary pointer into touch-down, touch (each frame
// while held) and touch-up events. A touch that starts over any UI element is not a touch
// for this layer: it raises nothing until the finger lifts and a new one comes down.
class InputManager : public SingletonMB<InputManager> {
public:
    // Listeners of the three touch events take no arguments.
    using OnTouchType = engine::Event<>;

    OnTouchType OnTouchDown;
    OnTouchType OnTouch;
    OnTouchType OnTouchUp;

    // While false no event is raised and the touch position is frozen.
    bool m_InputEnabled = true;
    // A touch that began outside the UI is in progress.
    bool m_IsTouching = false;
    // The last pointer position read, in screen pixels (z is 0).
    engine::Vector3 m_TouchPosition;

    // While input is enabled: samples the pointer, stores and returns it. While disabled:
    // the stored position.
    engine::Vector3 TouchPosition();
    void SetTouchPosition(const engine::Vector3& _Position) { m_TouchPosition = _Position; }

    void EnableInputs(bool _Enabled) { m_InputEnabled = _Enabled; }
    bool IsTouching() const { return m_IsTouching; }

    // A touch begins unless the pointer is over UI: m_IsTouching and OnTouchDown.
    void TriggerTouchDown();
    // OnTouch.
    void TriggerTouch();
    // The touch ends: m_IsTouching cleared, then OnTouchUp.
    void TriggerTouchUp();
    // Whether a raycast of the pointer's position through the current UI event system hits
    // any UI element at all, whatever screen it belongs to. False without an event system.
    bool IsPointerOverUIObject() const;

    void Update() override;
    void Fields(engine::FieldVisitor& _Visitor) override { _Visitor.Field("m_InputEnabled", m_InputEnabled); }
};
