/*
 * Shows an icon and a count formatted by CurrencyStr on a widget that places itself in Awake from
 * its own anchor fields, then follows the camera through FollowCamera.
 */
#include "ui/World/HUBCurrencyUI.h"

#include "engine/Transform.h"
#include "engine/TypeRegistration.h"
#include "ui/CurrencyStr.h"

void HUBCurrencyUI::Awake() {
    FollowCamera::Awake();
    m_BaseScale = GetTransform()->LocalScale();
    // Overwrites the base's m_LocalPos and m_UIOffsets, so for this widget the placement is set in
    // m_CamLocalPos and m_CamOffsets.
    Init(m_CamLocalPos, m_CamOffsets);
}

void HUBCurrencyUI::SetIcon(engine::Sprite* _Icon) {
    if (engine::UI::Image* icon = m_Icon.Get()) icon->SetSprite(_Icon);
}

void HUBCurrencyUI::SetCount(int32_t _Count) {
    if (engine::UI::Text* text = m_CountTmp.Get()) text->SetText(CurrencyStr::Format(_Count));
}

void HUBCurrencyUI::SetCount(int32_t _Count, int32_t _Max) {
    if (engine::UI::Text* text = m_CountTmp.Get())
        text->SetText(CurrencyStr::Format(_Count) + "/" + CurrencyStr::Format(_Max));
}

void HUBCurrencyUI::OnCameraZoomFactorChanged(float _ZoomFactor) {
    FollowCamera::OnCameraZoomFactorChanged(_ZoomFactor);
    // With m_EnableRescale off the widget is still placed again on zoom but keeps its scale.
    if (m_EnableRescale) GetTransform()->SetLocalScale(m_BaseScale * _ZoomFactor);
}

void HUBCurrencyUI::Fields(engine::FieldVisitor& _Visitor) {
    FollowCamera::Fields(_Visitor);
    _Visitor.Field("m_Icon", m_Icon);
    _Visitor.Field("m_CountTmp", m_CountTmp);
    _Visitor.Field("m_EnableRescale", m_EnableRescale);
    _Visitor.Field("m_CamLocalPos", m_CamLocalPos);
    _Visitor.Field("m_CamOffsets", m_CamOffsets);
}

OUTPOST_REGISTER_COMPONENT(HUBCurrencyUI)
