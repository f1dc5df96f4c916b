/*
 * Shows one bonus and turns a tap into a call to BonusManager with that bonus. Init comes first:
 * it stores the data that OnClick later sends, fills in the texts and icon, and hooks up the
 * button. Refresh can then run as often as the state changes, since it works out the look from its
 * four arguments alone and remembers nothing. Widgets that are not set are skipped.
 */
#include "ui/Views/PermaChoiceButton.h"

#include "engine/GameObject.h"
#include "engine/TypeRegistration.h"
#include "monetisation/Bonus/BonusManager.h"
#include "monetisation/Bonus/PermaBonusData.h"

OUTPOST_REGISTER_COMPONENT(PermaChoiceButton)

void PermaChoiceButton::Init(PermaBonusData* _Data) {
    m_Data = _Data;
    if (!_Data) return;
    if (engine::UI::Text* title = m_TitleText.Get()) title->SetText(_Data->m_Title);
    if (engine::UI::Text* desc = m_DescText.Get()) desc->SetText(_Data->m_Desc);
    if (engine::UI::Image* icon = m_BonusIcon.Get()) icon->SetSprite(_Data->m_Icon.Get());
    // A listener is added each time Init runs with data, so call it once per card, as
    // PermaBonusView::AddButton does; otherwise one tap would be reported several times.
    if (engine::UI::Button* button = m_Button.Get()) button->OnClick().AddListener([this] { OnClick(); });
}

void PermaChoiceButton::Refresh(bool _Available, bool _Chosen, bool _RVMode, bool _TicketMode) {
    if (engine::UI::Button* button = m_Button.Get()) button->SetInteractable(_Available);
    engine::Color color = m_NormalHeaderColor;
    engine::Sprite* sprite = m_NormalButtonSprite.Get();
    // The order sets the priority: chosen beats ticket, ticket beats video, and the normal look is
    // what remains. With _TicketMode and _RVMode both true, the ticket colours are used.
    if (_Chosen) {
        color = m_ChosenHeaderColor;
        sprite = m_ChosenButtonSprite.Get();
    } else if (_TicketMode) {
        color = m_TicketHeaderColor;
        sprite = m_TicketButtonSprite.Get();
    } else if (_RVMode) {
        color = m_RVHeaderColor;
        sprite = m_RVButtonSprite.Get();
    }
    if (engine::UI::Image* header = m_HeaderImage.Get()) header->SetColor(color);
    if (engine::UI::Image* image = m_ButtonImage.Get()) image->SetSprite(sprite);
    if (engine::GameObject* check = m_CheckmarkIconGo.Get()) check->SetActive(_Chosen);
    // The icons follow their own flags and not the look picked above, so a chosen card in ticket
    // mode shows both the checkmark and the ticket.
    if (engine::GameObject* rv = m_RVIconGo.Get()) rv->SetActive(_RVMode);
    if (engine::GameObject* ticket = m_TicketIconGo.Get()) ticket->SetActive(_TicketMode);
}

void PermaChoiceButton::OnClick() {
    if (BonusManager* manager = BonusManager::Instance()) manager->OnPermaChoiceButton(m_Data.Get());
}

void PermaChoiceButton::Fields(engine::FieldVisitor& _Visitor) {
    _Visitor.Field("m_TitleText", m_TitleText);
    _Visitor.Field("m_HeaderImage", m_HeaderImage);
    _Visitor.Field("m_NormalHeaderColor", m_NormalHeaderColor);
    _Visitor.Field("m_RVHeaderColor", m_RVHeaderColor);
    _Visitor.Field("m_TicketHeaderColor", m_TicketHeaderColor);
    _Visitor.Field("m_ChosenHeaderColor", m_ChosenHeaderColor);
    _Visitor.Field("m_Button", m_Button);
    _Visitor.Field("m_ButtonImage", m_ButtonImage);
    _Visitor.Field("m_NormalButtonSprite", m_NormalButtonSprite);
    _Visitor.Field("m_RVButtonSprite", m_RVButtonSprite);
    _Visitor.Field("m_TicketButtonSprite", m_TicketButtonSprite);
    _Visitor.Field("m_ChosenButtonSprite", m_ChosenButtonSprite);
    _Visitor.Field("m_BonusIcon", m_BonusIcon);
    _Visitor.Field("m_DescText", m_DescText);
    _Visitor.Field("m_RVIconGo", m_RVIconGo);
    _Visitor.Field("m_TicketIconGo", m_TicketIconGo);
    _Visitor.Field("m_CheckmarkIconGo", m_CheckmarkIconGo);
}
