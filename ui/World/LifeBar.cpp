#include "ui/World/LifeBar.h"

#include "engine/Mathf.h"
#include "engine/TypeRegistration.h"

OUTPOST_REGISTER_COMPONENT(LifeBar)

void LifeBar::SetVisible(bool _IsVisible) {
    m_IsVisible = _IsVisible;
    if (engine::UI::CanvasGroup* group = m_CanvasGroup.Get()) group->SetAlpha(_IsVisible ? 1.0f : 0.0f);
}

void LifeBar::SetFillAmount(float _FillAmount) {
    m_FillAmount = engine::Mathf::Clamp01(_FillAmount);
    if (engine::UI::Image* fill = m_Fill.Get()) fill->SetFillAmount(m_FillAmount);
}

void LifeBar::Fields(engine::FieldVisitor& _Visitor) {
    FollowCamera::Fields(_Visitor);
    _Visitor.Field("m_CanvasGroup", m_CanvasGroup);
    _Visitor.Field("m_Fill", m_Fill);
}
