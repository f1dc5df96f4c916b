/*
 * Blends named material colours of a renderer list towards one target colour per set. Play first
 * appends each renderer's present colour to every ColorSet, then either calls Finish directly or
 * starts a curve animation that blends from the recorded colours. Recorded colours are matched to
 * renderers by position, so the order of m_Renderers must not change after the first play.
 */
#include "gameplay/world/Transformation_Color.h"

#include "engine/TypeRegistration.h"

engine::Color Transformation_Color::ColorSet::GetFromColor(int32_t _Index) const {
    // With 3 renderers, the first play fills entries 0 to 2 and the second 3 to 5, so index 0
    // still gives the first play's colour. An index without an entry yields the target, which
    // makes the blend constant.
    if (_Index < 0 || static_cast<size_t>(_Index) >= m_FromColors.size()) return m_ToColor;
    return m_FromColors[static_cast<size_t>(_Index)];
}

struct Transformation_Color::Animation : CurveAnimation {
    Transformation_Color* m_Owner = nullptr;
    void Write(float _Progress, bool _End) {
        auto& renderers = m_Owner->m_Renderers;
        for (size_t i = 0; i < renderers.size(); ++i) {
            engine::MeshRenderer* renderer = renderers[i].Get();
            if (!renderer) continue;
            engine::Material* material = renderer->GetMaterial();
            for (const ColorSet& set : m_Owner->m_ColorSets) {
                engine::Color from = set.GetFromColor(static_cast<int32_t>(i));
                // The end writes the target itself instead of a blend at 1, so no rounding is left
                // in it.
                material->SetColor(set.m_ColorName,
                                   _End ? set.m_ToColor : engine::Color::LerpUnclamped(from, set.m_ToColor, _Progress));
            }
        }
    }
    void Apply(float _Progress) override { Write(_Progress, false); }
    void Finish() override { Write(1.0f, true); }
};

void Transformation_Color::Fields(engine::FieldVisitor& _Visitor) {
    Transformation::Fields(_Visitor);
    _Visitor.Field("m_Renderers", m_Renderers);
    _Visitor.Field("m_ColorSets", m_ColorSets);
    _Visitor.Field("m_AnimDuration", m_AnimDuration);
    _Visitor.Field("m_AnimCurve", m_AnimCurve);
}

void Transformation_Color::Play(bool _Immediate) {
    for (const auto& ref : m_Renderers) {
        engine::MeshRenderer* renderer = ref.Get();
        // A null renderer records the target as a placeholder, which keeps the entries in step
        // with the renderer indexes.
        for (ColorSet& set : m_ColorSets)
            set.AddFromColors(renderer ? renderer->GetMaterial()->GetColor(set.m_ColorName) : set.m_ToColor);
    }
    auto animation = std::make_shared<Animation>();
    animation->m_Owner = this;
    if (Immediate(_Immediate)) {
        animation->Finish();
        return;
    }
    animation->m_Duration = m_AnimDuration;
    animation->m_Curve = m_AnimCurve;
    StartCurveAnimation(std::move(animation));
}

OUTPOST_REGISTER_COMPONENT(Transformation_Color)
