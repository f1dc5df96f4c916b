/*
 * Shows one selectable resource and passes taps on to its panel. Awake hooks the click and
 * OnDestroy unhooks it with the stored listener id; Init supplies the panel, index and icon. A tap
 * doesn't change the button's own look: the panel's SetAffectation calls SetSelected on its
 * buttons.
 */
#include "ui/AffectationButton.h"

#include "engine/TypeRegistration.h"
#include "ui/AffectationUI.h"

OUTPOST_REGISTER_COMPONENT(AffectationButton)

void AffectationButton::Awake() {
    if (engine::UI::Button* button = m_Button.Get()) m_Click = button->OnClick().AddListener([this] { OnButtonClicked(); });
}

void AffectationButton::OnDestroy() {
    if (engine::UI::Button* button = m_Button.Get()) button->OnClick().RemoveListener(m_Click);
}

void AffectationButton::Init(AffectationUI* _UI, int32_t _Index, engine::Sprite* _Sprite) {
    m_AffectationUI = _UI;
    m_Index = _Index;
    if (engine::UI::Image* icon = m_Icon.Get()) icon->SetSprite(_Sprite);
}

void AffectationButton::SetSelected(bool _Selected) {
    m_IsSelected = _Selected;
    if (engine::UI::Image* background = m_Background.Get())
        background->SetSprite(_Selected ? m_SelectedBgSprite.Get() : m_UnselectedBgSprite.Get());
}

void AffectationButton::OnButtonClicked() {
    // Until Init has set the panel, or once the panel is gone, a tap does nothing.
    if (AffectationUI* panel = m_AffectationUI.Get()) panel->SetAffectation(m_Index);
}

void AffectationButton::Fields(engine::FieldVisitor& _Visitor) {
    _Visitor.Field("m_Icon", m_Icon);
    _Visitor.Field("m_Background", m_Background);
    _Visitor.Field("m_UnselectedBgSprite", m_UnselectedBgSprite);
    _Visitor.Field("m_SelectedBgSprite", m_SelectedBgSprite);
    _Visitor.Field("m_Button", m_Button);
}
