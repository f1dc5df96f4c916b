/*
 * Trades a pickup for its reward by free trial, held ticket or rewarded video. OnEnter and
 * SetPassive open the pop-up or the button; a press or a full auto-fill leads to OnButton, which
 * picks the payment. The paths that pay meet in OnRewardGranted, which activates the bonus and
 * then removes it. Store and ad events only update state and redraw through Refresh.
 */
#include "monetisation/Bonus/RVBonus.h"

#include <string>

#include "engine/Time.h"
#include "engine/TypeRegistration.h"
#include "framework/Tunables/DVR.h"
#include "gameplay/missions/TrackerManager.h"
#include "monetisation/Ads/AdManager.h"
#include "monetisation/Bonus/BonusData.h"
#include "monetisation/Bonus/BonusManager.h"
#include "monetisation/Shop/IAPData.h"
#include "monetisation/Shop/IAPManager.h"
#include "ui/Views/FreeTrialView.h"
#include "ui/World/RVButtonUI.h"
#include "ui/World/WorldText.h"

OUTPOST_REGISTER_COMPONENT(RVBonus)

RVBonusData* RVBonus::GetRVData() const { return dynamic_cast<RVBonusData*>(m_Data.Get()); }
RVButtonUI* RVBonus::GetRVButton() const { return dynamic_cast<RVButtonUI*>(m_Button.Get()); }

void RVBonus::Awake() {
    Bonus::Awake();
    // A bought pack may change whether a ticket is held, and with it the look Refresh picks.
    if (IAPManager* shop = IAPManager::Instance())
        m_PackListener = shop->onPackBought.Subscribe([this](IAPData*) { Refresh(); });
}

void RVBonus::OnDestroy() {
    m_RVListener.Unsubscribe();
    m_PackListener.Unsubscribe();
    Bonus::OnDestroy();
}

std::string RVBonus::Title() const {
    const BonusData* data = m_Data.Get();
    return data ? WorldText::Localised(data->m_BonusTitleLocaKey) : std::string();
}

void RVBonus::Start() {
    Bonus::Start();
    const RVBonusData* data = GetRVData();
    if (RVButtonUI* button = GetRVButton(); button && data) {
        std::string desc = WorldText::Localised(data->m_BonusDescLocaKey);
        // With m_DescValue at 3, a text "x%v" becomes "x3".
        if (data->m_HasDescValue) desc = WorldText::ReplaceAll(std::move(desc), "%v", std::to_string(data->m_DescValue));
        button->InitButton(data->m_Icon.Get(), Title(), desc, data->m_TitleFontSize, data->m_YOffset, data->m_IsTimed);
    }
    if (AdManager* ads = AdManager::Instance()) {
        // Read once here because the subscription reports only later changes. Without an ad
        // manager it stays false and OnButton starts no video.
        m_IsRVAvailable = ads->m_IsRVAvailable;
        m_RVListener = ads->onRewardedVideoAvailable.Subscribe([this](bool _A) { OnRewardedVideoAvailable(_A); });
    }
    Refresh();
}

void RVBonus::OnRewardedVideoAvailable(bool _Available) {
    m_IsRVAvailable = _Available;
    Refresh();
}

void RVBonus::Refresh() {
    RVButtonUI* button = GetRVButton();
    if (!button) return;
    // The ticket look is chosen before ad state is even read, in line with OnButton, which spends
    // a ticket before it tries a video.
    if (IAPManager::HasRVTicket()) {
        button->SetRVTicketLayout();
        return;
    }
    AdManager* ads = AdManager::Instance();
    const bool limit = ads && ads->IsDailyRVLimitReached();
    button->SetRVLayout(m_IsRVAvailable, limit, DVR::RV_AUTOMATIC_TRIGGER() && m_CanBeAutoTriggered);
}

bool RVBonus::AutoFillApplies() const {
    if (!DVR::RV_AUTOMATIC_TRIGGER() || !m_CanBeAutoTriggered || m_IsPassive) return false;
    AdManager* ads = AdManager::Instance();
    if (ads && ads->IsDailyRVLimitReached()) return false;
    return !IAPManager::HasRVTicket();
}

void RVBonus::StartAutoFill() {
    // A fill needs the player on the bonus, and it starts again from zero. SetPassive can call
    // this while nobody stands there, hence the second check.
    if (!AutoFillApplies() || !m_PlayerIsOnBonus) return;
    m_IsFilling = true;
    m_FillAmount = 0.0f;
}

void RVBonus::StopAutoFill() {
    m_IsFilling = false;
    m_FillAmount = 0.0f;
    if (RVButtonUI* button = GetRVButton()) button->SetFillAmount(0.0f);
}

void RVBonus::Update() {
    Bonus::Update();
    if (!m_IsFilling) return;
    // At 0.5 per second, a frame of 0.02 s adds 0.01, so about a hundred such frames fill the
    // button.
    m_FillAmount += engine::Time::DeltaTime() * 0.5f;
    if (RVButtonUI* button = GetRVButton()) button->SetFillAmount(m_FillAmount);
    if (m_FillAmount > 1.0f) {
        // Cleared before the press, so one fill gives one press even when OnButton returns without
        // a reward.
        m_IsFilling = false;
        OnButton();
    }
}

void RVBonus::ShowPopup() {
    RVBonusData* data = GetRVData();
    FreeTrialView* view = FreeTrialView::Instance();
    if (!data || !view) return;
    m_hasFreeTrial = data->HasFreeTrial();
    if (!m_hasFreeTrial)
        if (TrackerManager* tracker = TrackerManager::Instance()) tracker->SuggestRV(data->m_RVName);
    // The view keeps these callbacks and may run them after the bonus is gone, so they hold a Ref
    // and test it instead of capturing this.
    engine::Ref<RVBonus> self(this);
    view->SetData(m_hasFreeTrial, data,
                  [self] {
                      if (RVBonus* bonus = self.Get()) bonus->OnButton();
                  },
                  [self] {
                      if (RVBonus* bonus = self.Get()) bonus->m_hasFreeTrial = false;
                  });
    view->Show();
}

void RVBonus::OnEnter() {
    // Set before the early return: a bonus that is passive on entry needs it later, when
    // SetPassive(false) decides whether to open the pop-up or the button.
    m_PlayerIsOnBonus = true;
    if (m_IsDestroying || m_IsPassive) return;
    const RVBonusData* data = GetRVData();
    if (data && data->CanUseFreeTrial()) {
        ShowPopup();
        return;
    }
    ShowButton(true);
    Refresh();
    if (data)
        if (TrackerManager* tracker = TrackerManager::Instance()) tracker->SuggestRV(data->m_RVName);
    StartAutoFill();
}

void RVBonus::OnExit() {
    Bonus::OnExit();
    StopAutoFill();
}

void RVBonus::SetPassive(bool _Passive) {
    // Set before StartAutoFill, which reads it through AutoFillApplies and starts nothing on a
    // passive bonus.
    m_IsPassive = _Passive;
    StartAutoFill();
    if (_Passive || !m_PlayerIsOnBonus || m_IsDestroying) return;
    const RVBonusData* data = GetRVData();
    if (data && data->CanUseFreeTrial())
        ShowPopup();
    else
        ShowButton(true);
}

// The first case that applies wins: trial, ticket, daily limit, video. A held ticket is therefore
// spent even when a video is ready or the limit is reached.
void RVBonus::OnButton() {
    if (m_IsDestroying) return;
    RVBonusData* data = GetRVData();
    if (!data) return;
    if (m_hasFreeTrial) {
        OnRewardGranted(false);
        return;
    }
    if (IAPManager::HasRVTicket()) {
        IAPManager::UseRVTicket(data->m_BonusKey);
        OnRewardGranted(true);
        return;
    }
    AdManager* ads = AdManager::Instance();
    if (!ads) return;
    // At the day's limit the button shows the limit look and offers the hard-currency packs
    // in the video's place, through the shop's prompt (the astronaut is held meanwhile).
    if (ads->IsDailyRVLimitReached()) {
        IAPManager* shop = IAPManager::Instance();
        if (shop && shop->IsInitialized()) shop->PromptHCPopup(data->m_BonusKey);
        return;
    }
    if (!m_IsRVAvailable) return;
    ads->ShowRV(data->m_RVName, RVCallback(this, [this] { OnRewardGranted(false); }),
                RVCallback(this, [this] { OnRVFailed(); }));
}

void RVBonus::OnRewardGranted(bool _FromRVTicket) {
    // An ad can end after the bonus has begun to go; its late callback then grants nothing.
    if (m_IsDestroying) return;
    RVBonusData* data = GetRVData();
    if (!data) return;
    // The flag is false for a trial as well as for a video, so both queue the chest pop-up and a
    // ticket does not.
    if (!_FromRVTicket && data->IsChest())
        if (IAPManager* shop = IAPManager::Instance()) shop->SetPendingIAPPopUp("RVChest");
    if (m_hasFreeTrial) {
        data->UseTrial();
        m_hasFreeTrial = false;
    }
    StopAutoFill();
    if (BonusManager* manager = m_BonusManager.Get()) manager->ActivateBonus(this);
    Remove();
}

void RVBonus::Fields(engine::FieldVisitor& _Visitor) {
    Bonus::Fields(_Visitor);
    _Visitor.Field("m_CanBeAutoTriggered", m_CanBeAutoTriggered);
}
