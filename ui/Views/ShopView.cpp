/*
 * Fills and refreshes the shop screen, while purchases, claims and closing are passed on to the
 * IAP manager. The manager's side supplies data through the Init... methods, and
 * RefreshDailyReward redraws the reward row from the claim state. Init must run before hiding can
 * trigger an interstitial, because it subscribes to the hide event, and OnDestroy drops that
 * subscription. Widget references are tested before use, so a layout may leave some of them
 * unassigned.
 */
#include "ui/Views/ShopView.h"

#include "engine/Debug.h"
#include "engine/MethodRegistry.h"
#include "engine/TypeRegistration.h"
#include "framework/Tunables/DVR.h"
#include "monetisation/Ads/AdManager.h"
#include "monetisation/Shop/DailyRewardData.h"
#include "monetisation/Shop/IAPManager.h"

[[maybe_unused]] static const bool s_ShopViewMethods = [] {
    engine::MethodRegistry::Register("OnClaimButton", &ShopView::OnClaimButton);
    engine::MethodRegistry::Register("OnCloseButton", &ShopView::OnCloseButton);
    engine::MethodRegistry::Register("OnVIPPackButton", &Shop_Subscription::OnVIPPackButton);
    return true;
}();

namespace {

void SetShown(const engine::Ref<engine::GameObject>& _Object, bool _Visible) {
    if (engine::GameObject* object = _Object.Get()) object->SetActive(_Visible);
}

}  // namespace

// ---------------------------------------------------------------------------------------
// Shop_Subscription

void Shop_Subscription::ChangeShopPackUIEnableState(bool _Enabled) {
    // The button and the loading object are opposites: exactly one of "clickable" and "loading" is
    // requested at a time.
    if (engine::UI::Button* button = m_VIPPackButton.Get()) button->SetInteractable(_Enabled);
    // The trial note needs both an enabled entry and the tunable, so it stays hidden during
    // loading even when trials are switched on.
    SetShown(m_TrialContainer, _Enabled && DVR::ENABLE_FREE_TRIAL_SUBSCRIPTION());
    SetShown(m_Loading, !_Enabled);
}

void Shop_Subscription::OnVIPPackButton() {
    if (IAPManager* shop = IAPManager::Instance()) shop->PromptVIPPopup("Shop");
}

void Shop_Subscription::Fields(engine::FieldVisitor& _Visitor) {
    _Visitor.Field("m_Loading", m_Loading);
    _Visitor.Field("m_VIPPackButton", m_VIPPackButton);
    _Visitor.Field("m_TrialContainer", m_TrialContainer);
    _Visitor.Field("m_ShopView", m_ShopView);
}

// ---------------------------------------------------------------------------------------
// ShopView

std::string ShopView::WebHost() {
    ShopView* shop = Instance();
    // Works without a live shop too: the fallback is the same host as the member's default, so
    // callers get a usable string either way.
    return shop ? shop->m_WebHost : std::string("https://www.outpost-game.example");
}

void ShopView::Init() {
    View::Init();
    m_CurrentOffset = engine::Vector2();
    // A manager already set through the serialized fields is kept; the singleton is only looked up
    // when the reference is empty.
    if (!m_IAPManager) m_IAPManager = SingletonMB<IAPManager>::Instance();
    SetShown(m_TutoArrowDailyRewardButton, false);
    // The lambda captures this, so the subscription is stored in order to be released in
    // OnDestroy.
    m_HideListener = OnHide.Subscribe([this] { OnMenuHide(); });
}

void ShopView::OnDestroy() {
    // Assigning an empty subscription lets go of the old one before the base class tears down, so
    // a later hide event cannot call into a destroyed view.
    m_HideListener = engine::Subscription();
    View::OnDestroy();
}

void ShopView::OnMenuHide() {
    AdManager* ads = AdManager::Instance();
    // Needs both an ad manager and the menu-closed trigger switched on; otherwise closing the shop
    // asks for no interstitial.
    if (ads && ads->IS_Triggers().menuClosed) ads->InterTriggerReached("MenuClosedISTrigger");
}

void ShopView::Update() {
    if (!IsVisible()) return;
    // The step is added once per visible frame and is not scaled by elapsed time. With m_Offset at
    // (0.5, 0), four visible frames move the offset by (2, 0). While hidden it keeps its value and
    // resumes from there.
    m_CurrentOffset = m_CurrentOffset + m_Offset;
}

void ShopView::InitStarterPack(IAPData* _Data, const std::string& _Price, const std::string& _Promo) {
    if (ShopPack_Single* pack = m_StarterPack.Get()) pack->Init(_Data, _Price, _Promo);
}

void ShopView::InitNoAdsPack(IAPData* _Data, const std::string& _Price, const std::string& _Promo) {
    if (ShopPack_Single* pack = m_NoAdsPack.Get()) pack->Init(_Data, _Price, _Promo);
}

void ShopView::InitMoneyPack(IAPData* _Data, const std::string& _Price, int32_t _Index, const std::string& _Promo) {
    // Negative indexes are rejected along with those past the end, although the message only
    // speaks of "above". With three slots, 0 to 2 are accepted, while -1 and 3 are logged and
    // dropped. The size is cast to signed so that -1 is not compared as a huge unsigned number.
    if (_Index < 0 || _Index >= static_cast<int32_t>(m_MoneyPacks.size())) {
        engine::Debug::LogError("Money pack nb " + std::to_string(_Index) + " is above the number of spot available");
        return;
    }
    // A valid slot with no pack assigned is skipped without a log entry.
    if (ShopPack_Single* pack = m_MoneyPacks[static_cast<size_t>(_Index)].Get()) pack->Init(_Data, _Price, _Promo);
}

void ShopView::InitTicketsPack(IAPData* _Data, const std::string& _Price, int32_t _Index, const std::string& _Promo) {
    // The same bounds rule as for money packs, applied to the ticket slots.
    if (_Index < 0 || _Index >= static_cast<int32_t>(m_RVTicketsPacks.size())) {
        engine::Debug::LogError("Ticket pack nb " + std::to_string(_Index) + " is above the number of spot available");
        return;
    }
    if (ShopPack_Single* pack = m_RVTicketsPacks[static_cast<size_t>(_Index)].Get()) pack->Init(_Data, _Price, _Promo);
}

void ShopView::InitDailyRewards(DailyRewardData* _Data) {
    if (!_Data) return;
    // Stops at the shorter of the two lists: with seven rewards and five widgets, only the first
    // five rewards are shown. A missing reward or widget skips that position without shifting the
    // ones after it.
    for (size_t i = 0; i < _Data->m_Rewards.size() && i < m_DailyRewards.size(); ++i) {
        ShopReward* reward = _Data->m_Rewards[i].Get();
        if (DailyReward* dot = m_DailyRewards[i].Get(); dot && reward)
            dot->SetReward(reward->m_Icon.Get(), reward->GetFormatedValue());
    }
}

void ShopView::DisableVIPPack() {
    if (Shop_Subscription* vip = m_VIPPack.Get()) vip->GetGameObject()->SetActive(false);
}

void ShopView::DisableNoAdsPack() {
    if (ShopPack_Single* pack = m_NoAdsPack.Get()) pack->GetGameObject()->SetActive(false);
    // Recorded even when no pack widget is assigned, since the title depends on the flags and not
    // on the widgets.
    m_NoAdDisabled = true;
    // The title heads both special packs, so it goes only when the second of them is disabled.
    // DisableStarterPack makes the same test, so the order of the two calls does not matter.
    // Nothing in this class clears the flags or shows the title again.
    if (m_NoAdDisabled && m_StarterPackDisabled) SetShown(m_SpecialPacksTitle, false);
}

void ShopView::DisableStarterPack() {
    if (ShopPack_Single* pack = m_StarterPack.Get()) pack->GetGameObject()->SetActive(false);
    m_StarterPackDisabled = true;
    if (m_NoAdDisabled && m_StarterPackDisabled) SetShown(m_SpecialPacksTitle, false);
}

void ShopView::SetShopActive(bool _Active) {
    if (Shop_Subscription* vip = m_VIPPack.Get()) vip->ChangeShopPackUIEnableState(_Active);
    // Null entries are filtered inside the lambda, so single packs and list elements can be passed
    // in alike.
    auto apply = [_Active](ShopPack_Single* _Pack) {
        if (!_Pack) return;
        if (_Active) {
            _Pack->EnablePackShopUI();
        } else {
            _Pack->DisableShopPackUI();
        }
    };
    apply(m_StarterPack.Get());
    apply(m_NoAdsPack.Get());
    for (auto& pack : m_MoneyPacks) apply(pack.Get());
    for (auto& pack : m_RVTicketsPacks) apply(pack.Get());
}

void ShopView::RefreshRewards() {
    if (ShopPack_Single* pack = m_StarterPack.Get()) pack->RefreshRewards();
    if (ShopPack_Single* pack = m_NoAdsPack.Get()) pack->RefreshRewards();
    for (auto& pack : m_MoneyPacks)
        if (pack) pack->RefreshRewards();
    for (auto& pack : m_RVTicketsPacks)
        if (pack) pack->RefreshRewards();
}

void ShopView::ClickOnButton(IAPData* _Data) {
    // Falls back to the singleton when the reference is empty, for instance on a click before
    // Init. With neither available, the click is ignored.
    if (IAPManager* shop = m_IAPManager ? m_IAPManager.Get() : IAPManager::Instance()) shop->TryToBuy(_Data);
}

void ShopView::RefreshDailyReward(bool _IsClaimable, int32_t _Index, const std::string& _RemainingTime,
                                  float _Progression) {
    if (engine::UI::Button* button = m_DailyRewardClaimButton.Get()) button->SetInteractable(_IsClaimable);
    if (engine::UI::Image* image = m_DailyRewardButtonImage.Get())
        image->SetSprite(_IsClaimable ? m_DailyRewardButtonClaimableSprite.Get() : m_DailyRewardButtonTimerSprite.Get());
    // The claim text and the timer text share the button and are enabled in turn, one for each
    // value of _IsClaimable.
    if (engine::UI::Text* text = m_DailyRewardClaimText.Get()) text->SetEnabled(_IsClaimable);
    if (engine::UI::Text* text = m_DailyRewardTimerText.Get()) {
        text->SetEnabled(!_IsClaimable);
        // An empty time leaves the previous text in place instead of blanking it.
        if (!_RemainingTime.empty()) text->SetText(_RemainingTime);
    }
    SetShown(m_DailyRewardNotifGo, _IsClaimable);
    for (size_t i = 0; i < m_DailyRewards.size(); ++i) {
        DailyReward* dot = m_DailyRewards[i].Get();
        if (!dot) continue;
        const auto index = static_cast<int32_t>(i);
        // _Index marks the current reward. With _Index 2 and five widgets, 0 and 1 are TAKEN at
        // 1.0, 2 is CLAIMABLE or WAITING at _Progression, and 3 and 4 are NEXT at 0.0. An index of
        // 5 would mark all five TAKEN, and -1 would mark them all NEXT.
        if (index < _Index) {
            dot->SetState(DailyRewardState::TAKEN, 1.0f);
        } else if (index > _Index) {
            dot->SetState(DailyRewardState::NEXT, 0.0f);
        } else {
            dot->SetState(_IsClaimable ? DailyRewardState::CLAIMABLE : DailyRewardState::WAITING, _Progression);
        }
    }
}

void ShopView::EnableTutoArrowDailyRewardButton(bool _Enable) { SetShown(m_TutoArrowDailyRewardButton, _Enable); }

void ShopView::SetScrollbarValue(float _Value) {
    if (engine::UI::Scrollbar* bar = m_Scrollbar.Get()) bar->SetValue(_Value);
}

void ShopView::OnClaimButton() {
    if (IAPManager* shop = m_IAPManager ? m_IAPManager.Get() : IAPManager::Instance()) shop->OnClaimDailyReward();
}

void ShopView::OnCloseButton() {
    // Closing goes through the manager when there is one, so that it takes part in the closing;
    // hiding directly is only the fallback.
    if (IAPManager* shop = m_IAPManager ? m_IAPManager.Get() : IAPManager::Instance()) {
        shop->CloseShop();
    } else {
        Hide();
    }
}

void ShopView::Fields(engine::FieldVisitor& _Visitor) {
    // The scroll position, the disabled flags and the hide subscription are left out, being
    // run-time state that starts afresh with each view.
    View::Fields(_Visitor);
    _Visitor.Field("m_Scrollbar", m_Scrollbar);
    _Visitor.Field("m_SpecialPacksTitle", m_SpecialPacksTitle);
    _Visitor.Field("m_StarterPack", m_StarterPack);
    _Visitor.Field("m_NoAdsPack", m_NoAdsPack);
    _Visitor.Field("m_VIPPack", m_VIPPack);
    _Visitor.Field("m_RVTicketsPacks", m_RVTicketsPacks);
    _Visitor.Field("m_MoneyPacks", m_MoneyPacks);
    _Visitor.Field("m_DailyRewards", m_DailyRewards);
    _Visitor.Field("m_DailyRewardClaimButton", m_DailyRewardClaimButton);
    _Visitor.Field("m_DailyRewardClaimText", m_DailyRewardClaimText);
    _Visitor.Field("m_DailyRewardTimerText", m_DailyRewardTimerText);
    _Visitor.Field("m_DailyRewardNotifGo", m_DailyRewardNotifGo);
    _Visitor.Field("m_DailyRewardButtonImage", m_DailyRewardButtonImage);
    _Visitor.Field("m_DailyRewardButtonClaimableSprite", m_DailyRewardButtonClaimableSprite);
    _Visitor.Field("m_DailyRewardButtonTimerSprite", m_DailyRewardButtonTimerSprite);
    _Visitor.Field("m_TutoArrowDailyRewardButton", m_TutoArrowDailyRewardButton);
    _Visitor.Field("m_Offset", m_Offset);
    _Visitor.Field("m_Motif", m_Motif);
    _Visitor.Field("m_IAPManager", m_IAPManager);
    _Visitor.Field("m_WebHost", m_WebHost);
}

OUTPOST_REGISTER_COMPONENT(Shop_Subscription)
OUTPOST_REGISTER_COMPONENT(ShopView)
