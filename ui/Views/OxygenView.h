#pragma once

#include "engine/AnimationCurve.h"
#include "engine/Color.h"
#include "engine/FieldVisitor.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "engine/Transform.h"
#include "engine/UI/Image.h"
#include "engine/Vector3.h"
#include "ui/Views/View.h"

// An oxygen gauge: its fill, and below a threshold a pulse of the bar's colour and the
// gauge's scale that repeats until the fill is back at the threshold.
class OxygenView : public View<OxygenView> {
public:
    // Designer-set.
    engine::Ref<engine::Transform> m_ContainerTr;
    engine::Ref<engine::UI::Image> m_FillImage;
    engine::Ref<engine::UI::Image> m_BarImage;
    engine::Ref<engine::UI::Image> m_BgImage;
    float m_PulseDuration = 0.6f;
    float m_PulseFactor = 1.15f;
    float m_PulseThreshold = 0.25f;
    engine::AnimationCurve m_PulseCurve = engine::AnimationCurve::EaseInOut(0.0f, 0.0f, 1.0f, 1.0f);
    engine::Color m_NormalColor = engine::Color::White();
    engine::Color m_PulseColor = engine::Color(1.0f, 0.25f, 0.2f, 1.0f);

    // Run time.
    bool m_IsPulsing = false;
    engine::Vector3 m_BaseScale = engine::Vector3::One();

    void SetFillAmount(float _Fill);

    void Init() override;
    void Fields(engine::FieldVisitor& _Visitor) override;

private:
    engine::Routine Pulse();
    void StopPulse();
    void ApplyLook(const engine::Color& _Color, float _ScaleFactor);

    engine::RoutineHandle m_Pulse;
};
