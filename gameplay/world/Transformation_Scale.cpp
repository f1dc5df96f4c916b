/*
 * Brings the local scale of a list of transforms to one target, then starts the follow-up
 * transformations. Play either writes the scale directly or fills an Animation with copies of the
 * transforms, their start scales, the duration and the curve. The Animation reads the target and
 * follow-ups from the component through m_Owner, so the component has to exist for as long as the
 * animation runs.
 */
#include "gameplay/world/Transformation_Scale.h"

#include "engine/TypeRegistration.h"

struct Transformation_Scale::Animation : CurveAnimation {
    Transformation_Scale* m_Owner = nullptr;
    std::vector<engine::Ref<engine::Transform>> m_Transforms;
    std::vector<engine::Vector3> m_Starts;
    // Blends each axis from that transform's own start: from 1 to 3, a progress of 0.25 gives 1 +
    // 2 * 0.25 = 1.5.
    void Apply(float _Progress) override {
        const engine::Vector3 target = m_Owner->m_ToScale;
        for (size_t i = 0; i < m_Transforms.size(); ++i)
            if (auto* t = m_Transforms[i].Get())
                t->SetLocalScale(m_Starts[i] + (target - m_Starts[i]) * _Progress);
    }
    // Sets the exact target before the follow-ups start, so they begin from the final scale
    // whatever the curve ended on.
    void Finish() override {
        for (const auto& ref : m_Transforms)
            if (auto* t = ref.Get()) t->SetLocalScale(m_Owner->m_ToScale);
        PlayAll(m_Owner->m_PostTransfos, false);
    }
};

void Transformation_Scale::Fields(engine::FieldVisitor& _Visitor) {
    Transformation::Fields(_Visitor);
    _Visitor.Field("m_Transforms", m_Transforms);
    _Visitor.Field("m_HasOld", m_HasOld);
    _Visitor.Field("m_OldScale", m_OldScale);
    _Visitor.Field("m_ToScale", m_ToScale);
    _Visitor.Field("m_Duration", m_Duration);
    _Visitor.Field("m_Curve", m_Curve);
    _Visitor.Field("m_HasPostTransfos", m_HasPostTransfos);
    _Visitor.Field("m_PostTransfosContainer", m_PostTransfosContainer);
}

void Transformation_Scale::Awake() {
    // With the flag off, the list stays empty and the container is not looked at.
    if (m_HasPostTransfos) m_PostTransfos = TransformationsOf(m_PostTransfosContainer);
}

void Transformation_Scale::Play(bool _Immediate) {
    if (Immediate(_Immediate)) {
        for (const auto& ref : m_Transforms)
            if (auto* t = ref.Get()) t->SetLocalScale(m_ToScale);
        PlayAll(m_PostTransfos, true);
        return;
    }
    if (m_Transforms.empty()) return;
    auto animation = std::make_shared<Animation>();
    animation->m_Owner = this;
    animation->m_Duration = m_Duration;
    animation->m_Curve = m_Curve;
    animation->m_Transforms = m_Transforms;
    // Each transform gets a start, null ones included, so that m_Starts[i] keeps belonging to
    // m_Transforms[i].
    for (const auto& ref : m_Transforms) {
        const engine::Transform* t = ref.Get();
        animation->m_Starts.push_back(m_HasOld ? m_OldScale : (t ? t->LocalScale() : engine::Vector3::One()));
    }
    StartCurveAnimation(std::move(animation));
}

OUTPOST_REGISTER_COMPONENT(Transformation_Scale)
