/*
 * Drives one material float over a list of renderers. Awake writes the start value, Play writes
 * the end value at once or starts a curve animation, and each of these writes goes through Write,
 * which skips null renderers.
 */
#include "gameplay/world/Transformation_ColorCutoff.h"

#include "engine/TypeRegistration.h"

struct Transformation_ColorCutoff::Animation : CurveAnimation {
    Transformation_ColorCutoff* m_Owner = nullptr;
    // Turns clamping off for this animation, so a curve value of 1.1 is written as 1.1.
    bool Clamped() const override { return false; }
    void Apply(float _Progress) override { m_Owner->Write(_Progress); }
    // Settles on exactly 1, even if the curve ends above or below it.
    void Finish() override { m_Owner->Write(1.0f); }
};

void Transformation_ColorCutoff::Fields(engine::FieldVisitor& _Visitor) {
    Transformation::Fields(_Visitor);
    _Visitor.Field("m_Renderers", m_Renderers);
    _Visitor.Field("m_AnimDuration", m_AnimDuration);
    _Visitor.Field("m_AnimCurve", m_AnimCurve);
}

void Transformation_ColorCutoff::Awake() { Write(0.0f); }

void Transformation_ColorCutoff::Write(float _Value) {
    for (const auto& ref : m_Renderers)
        if (engine::MeshRenderer* renderer = ref.Get()) renderer->GetMaterial()->SetFloat(c_Property, _Value);
}

void Transformation_ColorCutoff::Play(bool _Immediate) {
    if (Immediate(_Immediate)) {
        Write(1.0f);
        return;
    }
    auto animation = std::make_shared<Animation>();
    animation->m_Owner = this;
    animation->m_Duration = m_AnimDuration;
    animation->m_Curve = m_AnimCurve;
    StartCurveAnimation(std::move(animation));
}

OUTPOST_REGISTER_COMPONENT(Transformation_ColorCutoff)
