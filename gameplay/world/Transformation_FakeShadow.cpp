/*
 * Changes a renderer's material in two stages. Play puts on the transition material and starts a
 * curve animation, Apply moves the cutout float between two values, and Finish puts on the end
 * material; the immediate path goes straight to that last step. The renderer is looked up again at
 * each step, so one that no longer resolves is skipped.
 */
#include "gameplay/world/Transformation_FakeShadow.h"

#include "engine/TypeRegistration.h"

struct Transformation_FakeShadow::Animation : CurveAnimation {
    Transformation_FakeShadow* m_Owner = nullptr;
    // From 0.2 to 0.8, a progress of 0.5 gives 0.2 + 0.6 * 0.5 = 0.5.
    void Apply(float _Progress) override {
        if (engine::Renderer* r = m_Owner->m_Renderer.Get())
            r->GetMaterial()->SetFloat(c_Property,
                                       m_Owner->m_FromValue + (m_Owner->m_ToValue - m_Owner->m_FromValue) * _Progress);
    }
    void Finish() override {
        if (engine::Renderer* r = m_Owner->m_Renderer.Get()) {
            // Written before the swap, because afterwards GetMaterial would refer to the end
            // material.
            r->GetMaterial()->SetFloat(c_Property, m_Owner->m_ToValue);
            r->SetMaterial(m_Owner->m_EndMat.Get());
        }
    }
};

void Transformation_FakeShadow::Fields(engine::FieldVisitor& _Visitor) {
    Transformation::Fields(_Visitor);
    _Visitor.Field("m_Renderer", m_Renderer);
    _Visitor.Field("m_TransitionMat", m_TransitionMat);
    _Visitor.Field("m_EndMat", m_EndMat);
    _Visitor.Field("m_FromValue", m_FromValue);
    _Visitor.Field("m_ToValue", m_ToValue);
    _Visitor.Field("m_Duration", m_Duration);
    _Visitor.Field("m_Curve", m_Curve);
}

void Transformation_FakeShadow::Play(bool _Immediate) {
    engine::Renderer* renderer = m_Renderer.Get();
    if (!renderer) return;
    if (_Immediate) {
        renderer->SetMaterial(m_EndMat.Get());
        return;
    }
    renderer->SetMaterial(m_TransitionMat.Get());
    // Comes after the swap so that the start value lands on the transition material.
    renderer->GetMaterial()->SetFloat(c_Property, m_FromValue);
    auto animation = std::make_shared<Animation>();
    animation->m_Owner = this;
    animation->m_Duration = m_Duration;
    animation->m_Curve = m_Curve;
    StartCurveAnimation(std::move(animation));
}

OUTPOST_REGISTER_COMPONENT(Transformation_FakeShadow)
