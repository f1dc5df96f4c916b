/*
 * Shows a machine's stock on the widget that FollowCamera places. Apply is the single entry for a
 * whole gauge state and passes it on to the smaller setters, which can also be called alone and
 * skip a missing reference.
 */
#include "ui/World/GenerateCurrencyUI.h"

#include <string>

#include "engine/Transform.h"
#include "engine/TypeRegistration.h"
#include "gameplay/player/CurrencyData.h"

// The base call takes the camera and subscribes to its zoom; m_BaseScale then keeps the unzoomed
// size that later rescaling starts from.
void GenerateCurrencyUI::Awake() {
    FollowCamera::Awake();
    m_BaseScale = GetTransform()->LocalScale();
}

void GenerateCurrencyUI::SetEnabled(bool _Enable) {
    if (engine::GameObject* go = m_Container.Get()) go->SetActive(_Enable);
}

// With no currency data the icon keeps its present sprite.
void GenerateCurrencyUI::InitCurrency(const CurrencyData* _CurrencyData) {
    if (engine::UI::Image* icon = m_CurrencyIcon.Get(); icon && _CurrencyData) icon->SetSprite(_CurrencyData->m_Icon.Get());
}

void GenerateCurrencyUI::SetCurrency(int32_t _Count, int32_t _MaxCapacity) {
    if (engine::UI::Text* text = m_CurrencyAmount.Get())
        text->SetText(std::to_string(_Count) + "/" + std::to_string(_MaxCapacity));
}

void GenerateCurrencyUI::SetFillAmount(float _Fill) {
    if (engine::UI::Image* fill = m_FillImage.Get()) fill->SetFillAmount(_Fill);
}

// Full wins over golden: a gauge that is both gets m_FillFullColor.
void GenerateCurrencyUI::RefreshFillColor(bool _IsFull, bool _IsGolden) {
    if (engine::UI::Image* fill = m_FillImage.Get())
        fill->SetColor(_IsFull ? m_FillFullColor : (_IsGolden ? m_FillGoldenColor : m_FillNormalColor));
}

void GenerateCurrencyUI::Apply(const GenerateCurrency::GaugeState& _State) {
    SetEnabled(_State.m_Visible);
    // The text is taken ready-made from the state, whereas SetCurrency builds its own, such as
    // "3/10".
    if (engine::UI::Text* text = m_CurrencyAmount.Get()) text->SetText(_State.m_CountText);
    SetFillAmount(_State.m_Fill);
    RefreshFillColor(_State.m_Color == GenerateCurrency::GaugeColor::Full,
                     _State.m_Color == GenerateCurrency::GaugeColor::Golden);
}

void GenerateCurrencyUI::OnCameraZoomFactorChanged(float _ZoomFactor) {
    FollowCamera::OnCameraZoomFactorChanged(_ZoomFactor);
    // Scaling from m_BaseScale keeps zooms from compounding: with a base of 1, factors 1.5 and
    // then 2 give 2, not 3.
    GetTransform()->SetLocalScale(m_BaseScale * _ZoomFactor);
}

void GenerateCurrencyUI::Fields(engine::FieldVisitor& _Visitor) {
    FollowCamera::Fields(_Visitor);
    _Visitor.Field("m_Container", m_Container);
    _Visitor.Field("m_CurrencyIcon", m_CurrencyIcon);
    _Visitor.Field("m_CurrencyAmount", m_CurrencyAmount);
    _Visitor.Field("m_FillImage", m_FillImage);
    _Visitor.Field("m_FillNormalColor", m_FillNormalColor);
    _Visitor.Field("m_FillGoldenColor", m_FillGoldenColor);
    _Visitor.Field("m_FillFullColor", m_FillFullColor);
}

OUTPOST_REGISTER_COMPONENT(GenerateCurrencyUI)
