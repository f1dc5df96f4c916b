/*
 * Scales its object in a repeating cycle driven by game time. The rest scale is captured once, on
 * the first play or stop, and each frame's scale is computed from it rather than from the current
 * scale, so changes do not build up.
 */
#include "ui/Pulse.h"

#include "engine/Mathf.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/TypeRegistration.h"

void Pulse::Fields(engine::FieldVisitor& _Visitor) {
    _Visitor.Field("m_PulseDuration", m_PulseDuration);
    _Visitor.Field("m_PulseFactor", m_PulseFactor);
    _Visitor.Field("m_PulseCurve", m_PulseCurve);
    _Visitor.Field("m_PulseOnEnable", m_PulseOnEnable);
}

void Pulse::InitScale() {
    // A second capture during a pulse would take the enlarged scale as the rest scale.
    if (m_IsInit) return;
    m_IsInit = true;
    m_StartScale = GetTransform()->LocalScale();
}

void Pulse::PlayPulse() {
    InitScale();
    m_IsPulsing = true;
    m_Time = engine::Time::GameTime();
}

void Pulse::StopPulse() {
    InitScale();
    m_IsPulsing = false;
    GetTransform()->SetLocalScale(m_StartScale);
}

void Pulse::Update() {
    if (!m_IsPulsing) return;
    const float now = engine::Time::GameTime();
    // A zero duration would divide by zero: the pulse then stays at its start scale.
    const float t = m_PulseDuration > 0.0f ? (now - m_Time) / m_PulseDuration : 0.0f;
    // The clamp holds a curve that overshoots; with factor 1.2, k = 0.5 gives 1.1 times the start
    // scale.
    const float k = engine::Mathf::Clamp01(m_PulseCurve.Evaluate(t));
    GetTransform()->SetLocalScale(m_StartScale * (1.0f + (m_PulseFactor - 1.0f) * k));
    // The new period starts at this frame, so any overrun past the old one is dropped.
    if (t >= 1.0f) m_Time = now;
}

void Pulse::OnEnable() {
    if (m_PulseOnEnable) PlayPulse();
}

void Pulse::OnDisable() {
    if (m_PulseOnEnable) StopPulse();
}

OUTPOST_REGISTER_COMPONENT(Pulse)
