/*
 * Anchors a life gauge through the camera-following base and passes visibility and fill straight
 * to its canvas group and image.
 */
#include "ui/World/LifeBar.h"

#include "engine/TypeRegistration.h"

void LifeBar::Awake() {
    FollowCamera::Awake();
    Init(m_CamLocalPos, m_CamOffsets);
}

void LifeBar::SetVisible(bool _IsVisible) {
    // Only the alpha changes: the object stays active, and fill changes made while it is
    // transparent are there when it shows again.
    if (engine::UI::CanvasGroup* group = m_CanvasGroup.Get()) group->SetAlpha(_IsVisible ? 1.0f : 0.0f);
}

void LifeBar::SetFillAmount(float _FillAmount) {
    if (engine::UI::Image* fill = m_LifeFill.Get()) fill->SetFillAmount(_FillAmount);
}

void LifeBar::Fields(engine::FieldVisitor& _Visitor) {
    FollowCamera::Fields(_Visitor);
    _Visitor.Field("m_CanvasGroup", m_CanvasGroup);
    _Visitor.Field("m_LifeFill", m_LifeFill);
    _Visitor.Field("m_CamLocalPos", m_CamLocalPos);
    _Visitor.Field("m_CamOffsets", m_CamOffsets);
}

OUTPOST_REGISTER_COMPONENT(LifeBar)
