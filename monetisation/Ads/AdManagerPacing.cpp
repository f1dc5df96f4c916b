/*
 * Paces the interstitials with a chain of countdowns: Regular, then Safeguard, then Alert, whose
 * end brings the interstitial or the No-Ads offer. Entering the GAME phase loads the remote tables
 * and starts the chain; ChangeState moves it on and OnCountdownExpired picks the next step. A
 * gameplay trigger can cut Safeguard short. After an interstitial is requested the chain rests
 * until its closed or failed event, a rewarded video or a new GAME phase starts Regular again.
 */
#include <cmath>

#include "engine/Debug.h"
#include "engine/Mathf.h"
#include "framework/Data/RemoteConfigData.h"
#include "framework/Save/SaveManager.h"
#include "framework/Tunables/DVR.h"
#include "framework/Utils/Utilities.h"
#include "monetisation/Ads/AdManager.h"
#include "monetisation/Shop/IAPManager.h"
#include "platform/culture/DateTime.h"
#include "sdk/foundation/Orbix/Orbix.h"
#include "ui/Views/ProgressionView.h"

using RavuvEvora::Orbix::Orbix;

namespace {
std::string IntText(float _Value) { return std::to_string(engine::Mathf::RoundToInt(_Value)); }
}  // namespace

float AdManager::CooldownForDay(const Data::InterstitialCooldownPerDay& _Table) const {
    const auto& days = _Table.cooldownPerDay;
    if (days.empty()) return 60.0f;
    // A clock set before the first launch gives a negative day: the first entry serves.
    const int32_t day = std::max(_daysSinceFirstLaunch, 0);
    // For a table of 90 and 60, day 0 gives 90, day 1 gives 60 and so does each later day.
    return static_cast<size_t>(day) < days.size() ? days[static_cast<size_t>(day)] : days.back();
}

void AdManager::OnGamePhaseChanged(GamePhase, GamePhase _New) {
    if (_New != GamePhase::GAME) return;
    // Set to false so that RefreshRVAvailability takes an available video for a change and raises
    // the event again, which also informs listeners that subscribed since the last one.
    m_IsRVAvailable = false;
    RefreshRVAvailability();
    ShowAlert(false);

    Data::RemoteConfigData* remote = Data::RemoteConfigData::Instance();
    if (remote != nullptr) {
        m_IS_Triggers = Utils::Utilities::DeserializeOrNew<Data::InterstitialsTriggersConfig>(
            remote->InterstitialTriggersConfig(), "IS_TRIGGERS_CONFIG");
        m_IS_FirstCooldown = Utils::Utilities::DeserializeOrNew<Data::InterstitialCooldownPerDay>(
            remote->InterstitialFirstCooldownConfig(), "IS_FIRST_COOLDOWN");
        m_IS_RegularCooldown = Utils::Utilities::DeserializeOrNew<Data::InterstitialCooldownPerDay>(
            remote->InterstitialRegularCooldownConfig(), "IS_REGULAR_COOLDOWN");
        m_IS_AfterRvCooldown = Utils::Utilities::DeserializeOrNew<Data::InterstitialCooldownPerDay>(
            remote->InterstitialAfterRvCooldownConfig(), "IS_AFTERRV_COOLDOWN");
        m_IS_SafeGuardCooldown = static_cast<float>(remote->InterstitialSafeGuardCooldown());
    } else {
        engine::Debug::LogWarning("[AdManager] No RemoteConfigData : the interstitial tables keep their last values");
    }

    if (NoAdsOwned()) return;

    SaveManager* save = SaveManager::Instance();
    if (save != nullptr) {
        const platform::TimeSpan since = platform::DateTime::UtcNow() - save->FirstLaunchDateTime();
        // Integer division counts whole days of 24 hours: 47 hours after the first launch is still
        // day 1.
        _daysSinceFirstLaunch = static_cast<int32_t>(since.Ticks() / platform::TimeSpan::TicksPerDay);
    }
    const int32_t lastDay = save != nullptr ? save->LastDayFirstInterCooldownUsed() : -1;
    // The first table serves once a day, and only on days it has entries for. With two entries,
    // the first pass on day 1 uses it, the second finds lastDay at 1 and takes the regular table,
    // and day 2 is past its end.
    const bool firstTable = lastDay < _daysSinceFirstLaunch &&
                            _daysSinceFirstLaunch < static_cast<int32_t>(m_IS_FirstCooldown.cooldownPerDay.size());
    if (save != nullptr) save->SetLastDayFirstInterCooldownUsed(_daysSinceFirstLaunch);
    StopCountdown();
    ChangeState(InterCooldownState::Regular, CooldownForDay(firstTable ? m_IS_FirstCooldown : m_IS_RegularCooldown));
}

void AdManager::StopCountdown() {
    // The number moves on even when no handle is held, so a countdown still inside StartRoutine
    // also loses its right to expire.
    ++_countdownGeneration;
    if (_interCooldownCR) StopRoutine(_interCooldownCR);
    _interCooldownCR.Reset();
}

void AdManager::ChangeState(InterCooldownState _State, float _Duration) {
    if (NoAdsOwned()) return;
    StopCountdown();
    _interCooldownState = _State;
    const uint64_t generation = _countdownGeneration;
    engine::RoutineHandle handle = StartRoutine(Countdown(_State, _Duration, generation));
    // A countdown of 0 s expires inside StartRoutine and may already have started the next
    // state's countdown: its handle is the one to keep, not this finished one.
    if (generation == _countdownGeneration) _interCooldownCR = handle;
}

engine::Routine AdManager::Countdown(InterCooldownState _State, float _Duration, uint64_t _Generation) {
    _currentInterCooldown = _Duration;
    while (_currentInterCooldown > 0) {
        // The value drops before the wait, so a countdown of 5 reads 4 during its first second and
        // Update adds the 1 back for the HUD. A fraction rounds up: 2.5 takes three waits.
        _currentInterCooldown -= 1;
        co_await engine::WaitForSecondsRealtime(1.0f);
    }
    if (_Generation != _countdownGeneration) co_return;
    // This countdown is over: the next state change must not stop the routine that runs it.
    _interCooldownCR.Reset();
    OnCountdownExpired(_State);
}

void AdManager::OnCountdownExpired(InterCooldownState _State) {
    switch (_State) {
        case InterCooldownState::Regular:
            ShowAlert(false);
            ChangeState(InterCooldownState::Safeguard, m_IS_SafeGuardCooldown);
            break;
        case InterCooldownState::Safeguard:
            if (NoAdsOwned()) return;
            ShowAlert(true);
            // No trigger came during Safeguard, so the placement is the general one.
            _interPlacementId = "Default";
            ChangeState(InterCooldownState::Alert, InterstitialAlertDelay);
            break;
        case InterCooldownState::Alert: {
            ShowAlert(false);
            if (NoAdsOwned()) return;
            if (IsNoAdsPopupDue()) {
                IAPManager* shop = IAPManager::Instance();
                // When the shop takes the offer, the interstitial waits for the closing callback;
                // otherwise it is shown right away below. The callback holds a Ref, so it does
                // nothing if this manager is gone by then.
                engine::Ref<AdManager> self(this);
                if (shop != nullptr && shop->TryToDisplayNoAdsPopup("Interstitial", [self] {
                        if (self) self->OnNoAdsPopupClosed();
                    }))
                    return;
            }
            ShowInterstitial();
            break;
        }
    }
}

bool AdManager::IsNoAdsPopupDue() const {
    SaveManager* save = SaveManager::Instance();
    const int32_t count = save != nullptr ? save->GetFSDisplayedCount() : 0;
    // With the field at 0 the offer comes only before the first interstitial.
    if (m_FSCountToPromptNoAdsPopup == 0) return count == 0;
    // With 3, the counts 0, 3 and 6 are due. The test above also keeps a zero out of this
    // division.
    return count % m_FSCountToPromptNoAdsPopup == 0;
}

void AdManager::OnNoAdsPopupClosed() {
    if (!NoAdsOwned()) ShowInterstitial();
}

void AdManager::ShowInterstitial() {
    // Counted at the request, before the outcome is known. This also moves the count off the
    // multiple: with a field of 3, an offer declined at count 3 returns at 6.
    if (SaveManager* save = SaveManager::Instance()) save->SetFSDisplayedCount(save->GetFSDisplayedCount() + 1);
    auto& ads = Orbix::Instance();
    if (DVR::INTERSTITIAL_HVA_ENABLE() && ads.IsHighValueInterstitialAvailable())
        ads.ShowHighValueInterstitial(_interPlacementId);
    else
        ads.ShowInterstitial(_interPlacementId);
}

void AdManager::InterTriggerReached(const std::string& triggerName) {
    if (NoAdsOwned() || _interCooldownState != InterCooldownState::Safeguard) return;
    _interPlacementId = triggerName;
    ChangeState(InterCooldownState::Alert, InterstitialAlertDelay);
    ShowAlert(true);
    // Sets the text at once, so the alert does not show an old number until the next Update.
    if (ProgressionView* hud = ProgressionView::Instance()) hud->SetAdAlertTime(IntText(InterstitialAlertDelay));
}

void AdManager::ShowAlert(bool _Shown) {
    m_IsAlertDisplayed = _Shown;
    if (ProgressionView* hud = ProgressionView::Instance()) hud->EnableAdAlert(_Shown);
}

void AdManager::Update() {
    if (!m_IsAlertDisplayed) return;
    if (ProgressionView* hud = ProgressionView::Instance()) hud->SetAdAlertTime(IntText(_currentInterCooldown + 1));
}

void AdManager::OnInterstitialSucceeded(const RavuvEvora::Orbix::AdInfo& _Info) {
    engine::Debug::Log("OnInterstitialSucceeded " + _Info.ToString());
    RefreshRVAvailability();
}

void AdManager::OnInterstitialClosed(const RavuvEvora::Orbix::AdInfo& _Info) {
    engine::Debug::Log("OnInterstitialClosed " + _Info.ToString());
    ChangeState(InterCooldownState::Regular, CooldownForDay(m_IS_RegularCooldown));
}

void AdManager::OnInterstitialFailed(const RavuvEvora::Orbix::AdInfo& _Info) {
    engine::Debug::Log("OnInterstitialFailed " + _Info.ToString());
    RefreshRVAvailability();
    // A failed interstitial gets the same cooldown as a closed one; without this the chain would
    // stay at rest in Alert.
    ChangeState(InterCooldownState::Regular, CooldownForDay(m_IS_RegularCooldown));
}
