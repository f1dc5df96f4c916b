/*
 * Moves one blend-shape weight on a list of skinned meshes to a target, then starts the follow-up
 * transformations gathered in Awake. Play either writes the target directly or fills an Animation,
 * which writes weights in Apply and ends in Finish. Renderers, start weights, duration and curve
 * are copied at Play, while index, target and follow-ups are read from the component during the
 * run, so changes to those take effect midway.
 */
#include "gameplay/world/Transformation_BlendShape.h"

#include "engine/TypeRegistration.h"

struct Transformation_BlendShape::Animation : CurveAnimation {
    Transformation_BlendShape* m_Owner = nullptr;
    std::vector<engine::Ref<engine::SkinnedMeshRenderer>> m_Renderers;
    std::vector<float> m_Starts;
    // m_Starts runs parallel to m_Renderers. From 20 to 100, a progress of 0.5 gives 20 + 80 * 0.5
    // = 60.
    void Apply(float _Progress) override {
        const float target = m_Owner->m_BlendShapeValue;
        for (size_t i = 0; i < m_Renderers.size(); ++i)
            if (auto* r = m_Renderers[i].Get())
                r->SetBlendShapeWeight(m_Owner->m_BlendShapeIndex, m_Starts[i] + (target - m_Starts[i]) * _Progress);
    }
    // Writes the exact target, so the end weight does not depend on the curve's last value.
    void Finish() override {
        for (const auto& ref : m_Renderers)
            if (auto* r = ref.Get()) r->SetBlendShapeWeight(m_Owner->m_BlendShapeIndex, m_Owner->m_BlendShapeValue);
        PlayAll(m_Owner->m_PostTransfos, false);
    }
};

void Transformation_BlendShape::Fields(engine::FieldVisitor& _Visitor) {
    Transformation::Fields(_Visitor);
    _Visitor.Field("m_SMRenderers", m_SMRenderers);
    _Visitor.Field("m_BlendShapeIndex", m_BlendShapeIndex);
    _Visitor.Field("m_HasOldValue", m_HasOldValue);
    _Visitor.Field("m_OldBlendShapeValue", m_OldBlendShapeValue);
    _Visitor.Field("m_BlendShapeValue", m_BlendShapeValue);
    _Visitor.Field("m_Duration", m_Duration);
    _Visitor.Field("m_Curve", m_Curve);
    _Visitor.Field("m_HasPostTransfos", m_HasPostTransfos);
    _Visitor.Field("m_PostTransfosContainer", m_PostTransfosContainer);
}

void Transformation_BlendShape::Awake() {
    if (m_HasPostTransfos) m_PostTransfos = TransformationsOf(m_PostTransfosContainer);
}

void Transformation_BlendShape::Play(bool _Immediate) {
    if (Immediate(_Immediate)) {
        for (const auto& ref : m_SMRenderers)
            if (auto* r = ref.Get()) r->SetBlendShapeWeight(m_BlendShapeIndex, m_BlendShapeValue);
        PlayAll(m_PostTransfos, true);
        return;
    }
    if (m_SMRenderers.empty()) return;
    auto animation = std::make_shared<Animation>();
    animation->m_Owner = this;
    animation->m_Duration = m_Duration;
    animation->m_Curve = m_Curve;
    animation->m_Renderers = m_SMRenderers;
    // A start is pushed for a null renderer too, since skipping it would shift the later entries
    // against m_Renderers.
    for (const auto& ref : m_SMRenderers) {
        const engine::SkinnedMeshRenderer* r = ref.Get();
        animation->m_Starts.push_back(m_HasOldValue ? m_OldBlendShapeValue
                                                    : (r ? r->GetBlendShapeWeight(m_BlendShapeIndex) : 0.0f));
    }
    StartCurveAnimation(std::move(animation));
}

OUTPOST_REGISTER_COMPONENT(Transformation_BlendShape)
