#pragma once

#include "engine/AnimationCurve.h"
#include "engine/Behaviour.h"
#include "engine/FieldVisitor.h"
#include "engine/Vector3.h"

// A looping scale pulse (the desk's tutorial arrows): over each period the object's scale
// goes from its start scale by the curve towards start x m_PulseFactor, then starts again.
class Pulse : public engine::Behaviour {
public:
    // Designer-set.
    float m_PulseDuration = 0.6f;
    float m_PulseFactor = 1.2f;
    engine::AnimationCurve m_PulseCurve = engine::AnimationCurve::EaseInOut(0.0f, 0.0f, 1.0f, 1.0f);
    bool m_PulseOnEnable = false;

    void PlayPulse();
    // Stops and puts the start scale back.
    void StopPulse();
    bool IsPulsing() const { return m_IsPulsing; }

    void Update() override;
    void OnEnable() override;
    void OnDisable() override;
    void Fields(engine::FieldVisitor& _Visitor) override;

private:
    void InitScale();
    bool m_IsPulsing = false;
    bool m_IsInit = false;
    engine::Vector3 m_StartScale = engine::Vector3::One();
    float m_Time = 0.0f;
};
