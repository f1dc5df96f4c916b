/*
 * Turns a machine's upgrade state into the look of its button and tells the tracker when the video
 * option comes into view. Apply drives it: at the last level it only hides the button, otherwise
 * it refreshes the contents, then shows or hides it. A report needs both the option and the button
 * showing, and either can come first, so CheckRvSuggest and OnVisibilityChanged both try it and
 * share m_Reported to send one per appearance.
 */
#include "ui/World/WorldUpgradeUI.h"

#include "gameplay/world/MachineUpgrade.h"

#include "engine/TypeRegistration.h"
#include "framework/Localisation/LocaManager.h"
#include "framework/Singleton/SingletonMB.h"
#include "gameplay/missions/TrackerManager.h"
#include "ui/World/WorldText.h"

void WorldUpgradeUI::RefreshUpgrade(int32_t _Level, engine::Sprite* _Icon, int32_t _Price, bool _IsBuyable,
                                    bool _IsRVAvailable, bool _HasRVTicket) {
    if (engine::UI::Text* level = m_Level.Get())
        level->SetText(WorldText::ReplaceAll(WorldText::Localised(m_LevelLocaKey), "%v", std::to_string(_Level)));
    if (engine::UI::Image* icon = m_CurrencyIcon.Get()) icon->SetSprite(_Icon);
    if (engine::UI::Text* price = m_CurrencyPrice.Get()) price->SetText(std::to_string(_Price));

    // One way to pay is enough. With none, the button is locked and the loading marker replaces
    // icon and price.
    const bool payable = _IsBuyable || _HasRVTicket || _IsRVAvailable;
    if (engine::UI::Button* button = m_Button.Get()) button->SetInteractable(payable);
    if (engine::GameObject* go = m_RVLoadingGo.Get()) go->SetActive(!payable);
    if (engine::UI::Image* icon = m_CurrencyIcon.Get()) icon->GetGameObject()->SetActive(payable);
    if (engine::UI::Text* price = m_CurrencyPrice.Get()) price->GetGameObject()->SetActive(payable);

    // Resources win over a ticket, and a ticket over the video: not buyable with both a ticket and
    // a video gives the ticket sprite and container, and no video suggestion.
    if (engine::UI::Image* image = m_ButtonImage.Get())
        image->SetSprite(_IsBuyable ? m_NormalButtonSprite.Get()
                                    : (_HasRVTicket ? m_RVTicketSprite.Get() : m_RVButtonSprite.Get()));
    if (engine::GameObject* go = m_RVTicketContainer.Get()) go->SetActive(!_IsBuyable && _HasRVTicket);
    if (engine::GameObject* go = m_RVVideoContainer.Get()) go->SetActive(!_IsBuyable && !_HasRVTicket);

    CheckRvSuggest(_IsRVAvailable && !_HasRVTicket && !_IsBuyable);
}

void WorldUpgradeUI::CheckRvSuggest(bool _IsShowingRvOption) {
    // Refreshes that leave the option unchanged stop here, so they cannot report it again.
    if (!shouldLogRvSuggested || _IsShowingRvOption == m_IsShowingRvOption) return;
    // Stored even while the button is hidden, since OnVisibilityChanged reads it when the button
    // appears.
    m_IsShowingRvOption = _IsShowingRvOption;
    if (!_IsShowingRvOption) {
        m_Reported = false;
        return;
    }
    if (m_IsVisible && !m_Reported) {
        m_Reported = true;
        if (TrackerManager* tracker = SingletonMB<TrackerManager>::Instance()) tracker->SuggestRV(rvName);
    }
}

void WorldUpgradeUI::OnVisibilityChanged(bool _IsVisible) {
    if (!_IsVisible) {
        // Hiding ends this appearance, so the next one may report again.
        m_Reported = false;
        return;
    }
    if (m_IsShowingRvOption && !m_Reported) {
        m_Reported = true;
        if (TrackerManager* tracker = SingletonMB<TrackerManager>::Instance()) tracker->SuggestRV(rvName);
    }
}

void WorldUpgradeUI::Apply(const WorldUpgradeState& _State) {
    if (_State.m_IsMax) {
        Hide(true);
        return;
    }
    // Refreshed before Show, so the button appears with its current look and option flag.
    RefreshUpgrade(_State.m_Level, _State.m_Icon.Get(), _State.m_Price, _State.m_IsBuyable, _State.m_IsRVAvailable,
                   _State.m_HasRVTicket);
    if (_State.m_Visible)
        Show(false);
    else
        Hide(false);
}

void WorldUpgradeUI::Fields(engine::FieldVisitor& _Visitor) {
    // m_IsShowingRvOption and m_Reported are not visited: they are run-time state that starts
    // false.
    WorldButtonUI::Fields(_Visitor);
    _Visitor.Field("m_ButtonImage", m_ButtonImage);
    _Visitor.Field("m_Level", m_Level);
    _Visitor.Field("m_LevelLocaKey", m_LevelLocaKey);
    _Visitor.Field("m_CurrencyIcon", m_CurrencyIcon);
    _Visitor.Field("m_CurrencyPrice", m_CurrencyPrice);
    _Visitor.Field("m_RVLoadingGo", m_RVLoadingGo);
    _Visitor.Field("m_RVVideoContainer", m_RVVideoContainer);
    _Visitor.Field("m_RVTicketContainer", m_RVTicketContainer);
    _Visitor.Field("m_NormalButtonSprite", m_NormalButtonSprite);
    _Visitor.Field("m_RVButtonSprite", m_RVButtonSprite);
    _Visitor.Field("m_RVTicketSprite", m_RVTicketSprite);
    _Visitor.Field("shouldLogRvSuggested", shouldLogRvSuggested);
    _Visitor.Field("rvName", rvName);
}

OUTPOST_REGISTER_COMPONENT(WorldUpgradeUI)
