/*
 * Drives the gauge from SetFillAmount, which writes the fill and then chooses between the resting
 * look and a looping coroutine. Init has to run before a look is applied, because scales are
 * multiples of the container scale it stores. The pulse and the resting state both go through
 * ApplyLook, so bar, background and container change together.
 */
#include "ui/Views/OxygenView.h"

#include "engine/Mathf.h"
#include "engine/Time.h"
#include "engine/TypeRegistration.h"

OUTPOST_REGISTER_COMPONENT(OxygenView)

void OxygenView::Fields(engine::FieldVisitor& _Visitor) {
    View::Fields(_Visitor);
    _Visitor.Field("m_ContainerTr", m_ContainerTr);
    _Visitor.Field("m_FillImage", m_FillImage);
    _Visitor.Field("m_BarImage", m_BarImage);
    _Visitor.Field("m_BgImage", m_BgImage);
    _Visitor.Field("m_PulseDuration", m_PulseDuration);
    _Visitor.Field("m_PulseFactor", m_PulseFactor);
    _Visitor.Field("m_PulseThreshold", m_PulseThreshold);
    _Visitor.Field("m_PulseCurve", m_PulseCurve);
    _Visitor.Field("m_NormalColor", m_NormalColor);
    _Visitor.Field("m_PulseColor", m_PulseColor);
}

void OxygenView::Init() {
    View::Init();
    // Stored so that ApplyLook multiplies a fixed base; multiplying the current scale would
    // compound from frame to frame.
    if (engine::Transform* container = m_ContainerTr.Get()) m_BaseScale = container->LocalScale();
}

void OxygenView::SetFillAmount(float _Fill) {
    if (engine::UI::Image* fill = m_FillImage.Get()) fill->SetFillAmount(_Fill);
    if (_Fill < m_PulseThreshold) {
        if (m_IsPulsing) return;
        m_IsPulsing = true;
        engine::GameObject* object = GetGameObject();
        if (object && object->ActiveInHierarchy()) m_Pulse = StartRoutine(Pulse());
        return;
    }
    // The routine is stopped first, as a pulse still running would overwrite the resting look on
    // its next step.
    StopPulse();
    ApplyLook(m_NormalColor, 1.0f);
}

void OxygenView::StopPulse() {
    if (m_Pulse.IsRunning()) StopRoutine(m_Pulse);
    m_Pulse.Reset();
    m_IsPulsing = false;
}

void OxygenView::ApplyLook(const engine::Color& _Color, float _ScaleFactor) {
    if (engine::UI::Image* bar = m_BarImage.Get()) bar->SetColor(_Color);
    if (engine::UI::Image* bg = m_BgImage.Get()) bg->SetColor(_Color);
    if (engine::Transform* container = m_ContainerTr.Get()) container->SetLocalScale(m_BaseScale * _ScaleFactor);
}

engine::Routine OxygenView::Pulse() {
    float t = 0.0f;
    while (true) {
        t = m_PulseDuration > 0.0f ? t + engine::Time::DeltaTime() / m_PulseDuration : 0.0f;
        if (t >= 1.0f) t = 0.0f;
        const float k = engine::Mathf::Clamp01(m_PulseCurve.Evaluate(t));
        // With the default factor 1.15 and k = 0.5 the scale is 1 + 0.15 * 0.5 = 1.075 times the
        // base, and the colour is halfway to m_PulseColor.
        ApplyLook(engine::Color::Lerp(m_NormalColor, m_PulseColor, k), 1.0f + (m_PulseFactor - 1.0f) * k);
        co_await engine::NextFrame();
    }
}
