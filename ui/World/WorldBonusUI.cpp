/*
 * Keeps a bonus button in step with the state its owner passes to Apply, and reports a video offer
 * to the tracker once per showing. Apply picks the offer or running side, refreshes it, then
 * updates anchor and visibility. Offer changes arrive through RefreshRV and screen changes through
 * OnVisibilityChanged; both lead to Report, which the m_isBonusActive and m_Reported flags hold
 * back.
 */
#include "ui/World/WorldBonusUI.h"

#include "engine/TypeRegistration.h"
#include "framework/Singleton/SingletonMB.h"
#include "gameplay/missions/TrackerManager.h"

void WorldBonusUI::SetTexts(const std::string& _DescText, const std::string& _SubDescText) {
    if (engine::UI::Text* text = m_DescText.Get()) text->SetText(_DescText);
    if (engine::UI::Text* text = m_SubDescText.Get()) text->SetText(_SubDescText);
}

void WorldBonusUI::EnableRVContainer() {
    if (engine::GameObject* go = m_RVContainer.Get()) go->SetActive(true);
    if (engine::GameObject* go = m_BonusContainer.Get()) go->SetActive(false);
    m_isBonusActive = false;
}

void WorldBonusUI::EnableBonusContainer() {
    if (engine::GameObject* go = m_RVContainer.Get()) go->SetActive(false);
    if (engine::GameObject* go = m_BonusContainer.Get()) go->SetActive(true);
    m_isBonusActive = true;
}

void WorldBonusUI::RefreshBonus(float _FillAmount, const std::string& _Desc) {
    if (engine::UI::Image* fill = m_BonusFillImage.Get()) fill->SetFillAmount(_FillAmount);
    if (engine::UI::Text* text = m_BonusDesc.Get()) text->SetText(_Desc);
}

void WorldBonusUI::RefreshRV(bool _HasRVTicket, bool _IsRVAvailable) {
    engine::UI::Button* button = m_Button.Get();
    engine::UI::Image* image = m_ButtonImage.Get();
    if (_HasRVTicket) {
        // A ticket can be used without a video, so availability doesn't matter in this branch.
        if (button) button->SetInteractable(true);
        if (image) image->SetSprite(m_RVTicketSprite.Get());
        if (engine::GameObject* go = m_RVVideoContainer.Get()) go->SetActive(false);
        if (engine::GameObject* go = m_RVTicketContainer.Get()) go->SetActive(true);
        if (engine::GameObject* go = m_RVLoadingGo.Get()) go->SetActive(false);
    } else {
        if (image) image->SetSprite(m_RVButtonSprite.Get());
        if (engine::GameObject* go = m_RVTicketContainer.Get()) go->SetActive(false);
        if (engine::GameObject* go = m_RVVideoContainer.Get()) go->SetActive(true);
        if (button) button->SetInteractable(_IsRVAvailable);
        if (engine::GameObject* go = m_RVLoadingGo.Get()) go->SetActive(!_IsRVAvailable);
    }
    // A held ticket hides the video option, so it doesn't count as a video offer even when a video
    // is available.
    CheckRvSuggest(_IsRVAvailable && !_HasRVTicket);
}

void WorldBonusUI::CheckRvSuggest(bool _IsShowingRvOption) {
    // RefreshRV may run again and again with the same state, and only a change goes further. With
    // logging off m_IsShowingRvOption isn't updated here, so it stays false and nothing is
    // reported.
    if (!shouldLogRvSuggested || _IsShowingRvOption == m_IsShowingRvOption) return;
    m_IsShowingRvOption = _IsShowingRvOption;
    if (!_IsShowingRvOption) {
        // Withdrawing the offer rearms the report for the next time it appears.
        m_Reported = false;
        return;
    }
    // An offer that appears off screen isn't reported yet; OnVisibilityChanged does it once the
    // button comes into view.
    if (m_IsVisible) Report();
}

void WorldBonusUI::OnVisibilityChanged(bool _IsVisible) {
    if (!_IsVisible) {
        // Leaving the screen ends the showing, so the same offer counts again when it returns.
        m_Reported = false;
        return;
    }
    if (m_IsShowingRvOption) Report();
}

// A running bonus is no offer: nothing is reported while it runs.
void WorldBonusUI::Report() {
    if (m_isBonusActive || m_Reported) return;
    // Set before the tracker is looked up, so a showing counts as reported even if there is no
    // tracker.
    m_Reported = true;
    if (TrackerManager* tracker = SingletonMB<TrackerManager>::Instance()) tracker->SuggestRV(rvName);
}

void WorldBonusUI::Apply(const GenerateCurrency::BonusButtonState& _State) {
    SetTexts(_State.m_Title, _State.m_DurationText);
    if (_State.m_IsBonusSide) {
        // Containers are switched only when the side changes. The flag starts false, so a first
        // offer state switches nothing and relies on the offer side being the one already active.
        if (!m_isBonusActive) EnableBonusContainer();
        RefreshBonus(_State.m_Fill, _State.m_RemainingText);
    } else {
        // Has to come before RefreshRV: it clears m_isBonusActive, which would otherwise stop
        // Report for an offer that appears as the bonus ends.
        if (m_isBonusActive) EnableRVContainer();
        RefreshRV(_State.m_HasRVTicket, _State.m_IsRVAvailable);
    }
    // The anchor is set up again only when it differs from the current one, not on each Apply.
    if (_State.m_LocalPos != m_LocalPos || _State.m_Offsets != m_UIOffsets) Init(_State.m_LocalPos, _State.m_Offsets);
    if (_State.m_Visible)
        Show(false);
    else
        Hide(false);
}

void WorldBonusUI::Fields(engine::FieldVisitor& _Visitor) {
    WorldButtonUI::Fields(_Visitor);
    _Visitor.Field("m_RVContainer", m_RVContainer);
    _Visitor.Field("m_ButtonImage", m_ButtonImage);
    _Visitor.Field("m_NormalButtonSprite", m_NormalButtonSprite);
    _Visitor.Field("m_RVButtonSprite", m_RVButtonSprite);
    _Visitor.Field("m_RVTicketSprite", m_RVTicketSprite);
    _Visitor.Field("m_DescText", m_DescText);
    _Visitor.Field("m_SubDescText", m_SubDescText);
    _Visitor.Field("m_RVLoadingGo", m_RVLoadingGo);
    _Visitor.Field("m_RVVideoContainer", m_RVVideoContainer);
    _Visitor.Field("m_RVTicketContainer", m_RVTicketContainer);
    _Visitor.Field("m_BonusContainer", m_BonusContainer);
    _Visitor.Field("m_BonusFillImage", m_BonusFillImage);
    _Visitor.Field("m_BonusDesc", m_BonusDesc);
    _Visitor.Field("shouldLogRvSuggested", shouldLogRvSuggested);
    _Visitor.Field("rvName", rvName);
}

OUTPOST_REGISTER_COMPONENT(WorldBonusUI)
