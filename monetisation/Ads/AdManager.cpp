/*
 * Connects the ad manager to the SDK: start-up and teardown, the mirrored rewarded-video
 * availability, the banner, and rewarded videos with their daily count. Start-up work that needs
 * the SDK runs at once when it is ready and otherwise waits for its Initialized event. ShowRV
 * stores the caller's callbacks, and later SDK events run one of them. A reward also restarts the
 * interstitial pacing through ChangeState. OnDestroy takes off the handlers that Awake, Start and
 * OnSdkInitialized added.
 */
#include "monetisation/Ads/AdManager.h"

#include "engine/Debug.h"
#include "engine/Mathf.h"
#include "engine/Object.h"
#include "engine/TypeRegistration.h"
#include "framework/Data/RemoteConfigData.h"
#include "framework/Flow/FSMManager.h"
#include "framework/Save/SaveManager.h"
#include "framework/Tunables/DVR.h"
#include "framework/Utils/Utilities.h"
#include "monetisation/Shop/IAPManager.h"
#include "platform/culture/DateTime.h"
#include "sdk/foundation/Orbix/Events.h"
#include "sdk/foundation/Orbix/Orbix.h"
#include "ui/Views/ProgressionView.h"

OUTPOST_REGISTER_COMPONENT(AdManager)

namespace {

using RavuvEvora::Orbix::Events;
using RavuvEvora::Orbix::Orbix;

bool SdkInitialized() { return Orbix::Initialization().IsInitialized(); }

// The facade when the SDK is initialised and has built it.
std::shared_ptr<Nuvio::Sdk::Ads::IAdverts> ReadyAds() { return SdkInitialized() ? Orbix::Ads() : nullptr; }

}  // namespace

bool RVCallback::Run() const {
    if (!m_Callback) return false;
    // The flag tells a callback that never had an owner from one whose owner is gone, since
    // m_Owner is empty in both cases.
    if (m_HasOwner && !m_Owner) return false;
    m_Callback();
    return true;
}

AdManager* AdManager::Instance() {
    if (!_instance) _instance = engine::Object::FindObjectOfType<AdManager>(true);
    return _instance.Get();
}

void AdManager::Fields(engine::FieldVisitor& _Visitor) {
    _Visitor.Field("InterstitialAlertDelay", InterstitialAlertDelay);
    _Visitor.Field("m_FSCountToPromptNoAdsPopup", m_FSCountToPromptNoAdsPopup);
}

void AdManager::Awake() {
    _instance = this;
    engine::Object::DontDestroyOnLoad(GetGameObject());
    if (SdkInitialized()) {
        OnSdkInitialized();
    } else {
        m_WaitsForSdk = true;
        Orbix::Initialization().Initialized().Add(this, &AdManager::OnSdkInitialized);
    }
    SubscribeAdvertEvents();
    m_PhaseChanged = FSMManager::onGamePhaseChanged.Subscribe(
        [this](GamePhase _Old, GamePhase _New) { OnGamePhaseChanged(_Old, _New); });
}

void AdManager::Start() {
    if (!NoAdsOwned()) {
        if (SdkInitialized()) {
            StartBannerLoad();
        } else {
            m_BannerWaitsForSdk = true;
            Orbix::Initialization().Initialized().Add(this, &AdManager::OnSdkInitializedLoadBanner);
        }
    }
    StartRoutine(AvailabilityPoll());
}

void AdManager::OnDestroy() {
    if (m_WaitsForSdk) Orbix::Initialization().Initialized().Remove(this, &AdManager::OnSdkInitialized);
    if (m_BannerWaitsForSdk) Orbix::Initialization().Initialized().Remove(this, &AdManager::OnSdkInitializedLoadBanner);
    // The service is the one kept by OnSdkInitialized, so the handler comes off the same object it
    // was added to.
    if (m_FollowedAds) m_FollowedAds->Rewarded().Events().AdAvailabilityChanged.Remove(this, &AdManager::OnRVAvailabilityChanged);
    m_FollowedAds.reset();
    // The static advert events would otherwise keep calling a freed object.
    UnsubscribeAdvertEvents();
    m_PhaseChanged.Unsubscribe();
    // Another AdManager may have stored itself since; its reference must survive the end of this
    // one.
    if (_instance.Get() == this) _instance = nullptr;
}

// ---- SDK, availability, banner ----

void AdManager::OnSdkInitialized() {
    // Awake also calls this directly when the SDK is already up; no handler was added then, so
    // there is none to remove.
    if (m_WaitsForSdk) Orbix::Initialization().Initialized().Remove(this, &AdManager::OnSdkInitialized);
    m_WaitsForSdk = false;
    Orbix::Instance().LoadHighValueRewardedVideoAd();
    Orbix::Instance().LoadHighValueInterstitial();
    if (auto ads = Orbix::Ads()) {
        m_FollowedAds = ads;
        ads->Rewarded().Events().AdAvailabilityChanged.Add(this, &AdManager::OnRVAvailabilityChanged);
    }
    RefreshRVAvailability();
}

void AdManager::OnSdkInitializedLoadBanner() {
    Orbix::Initialization().Initialized().Remove(this, &AdManager::OnSdkInitializedLoadBanner);
    m_BannerWaitsForSdk = false;
    StartBannerLoad();
}

void AdManager::RefreshRVAvailability() {
    auto ads = ReadyAds();
    // While the SDK is not ready the mirror keeps its last value and no event is raised; the
    // failed read below ends the same way.
    if (!ads) return;
    bool available = false;
    try {
        available = ads->Rewarded().IsAdAvailable();
    } catch (const std::exception& e) {
        engine::Debug::LogError(std::string("[AdManager] Error when reading the rewarded availability : ") + e.what());
        return;
    }
    // Only a change goes on from here, and the mirror is written before the event so that
    // listeners reading m_IsRVAvailable see the new value.
    if (available == m_IsRVAvailable) return;
    m_IsRVAvailable = available;
    onRewardedVideoAvailable.Invoke(available);
}

// The arguments of the event are not used: the service is asked again, so this path gets its
// answer the same way as the poll and the focus checks.
void AdManager::OnRVAvailabilityChanged(const Nuvio::Sdk::Ads::IAdInfo&, bool) { RefreshRVAvailability(); }

// Asks once a second until a video is available, then ends; later changes come through the SDK
// event, the advert callbacks and the return to the application.
engine::Routine AdManager::AvailabilityPoll() {
    while (!m_IsRVAvailable) {
        co_await engine::WaitForSeconds(1.0f);
        RefreshRVAvailability();
    }
}

void AdManager::StartBannerLoad() { StartRoutine(BannerLoad()); }

engine::Routine AdManager::BannerLoad() {
    // The wait runs in real time, so a paused or slowed game does not hold the banner back. LoadAd
    // only requests it; OnBannerLoaded shows it.
    co_await engine::WaitForSecondsRealtime(1.0f);
    if (auto ads = ReadyAds()) ads->Banner().LoadAd("default");
}

void AdManager::RemoveBanner() { Orbix::Instance().DestroyBanner(); }

void AdManager::OnApplicationFocus(bool focused) {
    if (focused) RefreshRVAvailability();
}

void AdManager::OnApplicationPause(bool paused) {
    if (!paused) RefreshRVAvailability();
}

bool AdManager::NoAdsOwned() { return IAPManager::IsNoAdsBought(); }

// ---- rewarded videos ----

void AdManager::ShowRV(const std::string& _RVName, RVCallback _OnRVDisplayed, RVCallback _OnRVFailed) {
    // Stored before the facade test, so a failure below reaches this caller and not the previous
    // one.
    m_OnRVDisplayed = std::move(_OnRVDisplayed);
    m_OnRVFailed = std::move(_OnRVFailed);
    auto ads = ReadyAds();
    if (!ads) {
        // No facade to ask: the caller hears the failure instead of waiting for ever.
        engine::Debug::LogWarning("[AdManager] ShowRV " + _RVName + " : adverts are not initialised");
        m_OnRVFailed.Run();
        return;
    }
    ads->Rewarded().ShowAd(_RVName);
}

bool AdManager::IsDailyRVLimitReached() {
    const int32_t limit = DVR::RV_DAILY_LIMIT();
    // A negative limit means no limit. With a limit of 5, five videos taken today give true, while
    // five taken yesterday give false.
    if (limit < 0) return false;
    SaveManager* save = SaveManager::Instance();
    if (save == nullptr || !save->HasDailyRVDate()) return false;
    const platform::DateTime date = save->GetDailyRVDate();
    const platform::DateTime now = platform::DateTime::Now();
    // The calendar date is compared, so the count lapses at local midnight and not 24 hours after
    // the first video.
    if (date.Day() != now.Day() || date.Month() != now.Month() || date.Year() != now.Year()) return false;
    return save->GetDailyRVTakenCount() >= limit;
}

namespace {
std::string RVLine(const char* _Event, const RavuvEvora::Orbix::AdInfo& _Info) {
    return std::string(_Event) + RavuvEvora::Orbix::ToString(_Info.AdType) + " / " +
           RavuvEvora::Orbix::ToString(_Info.AdPlacementType) + " / " + _Info.PlacementId;
}
}  // namespace

void AdManager::OnRewardedVideoRewarded(const RavuvEvora::Orbix::VideoAdReward&, const RavuvEvora::Orbix::AdInfo& _Info) {
    engine::Debug::Log(RVLine("OnRewardedVideoAdRewardedEvent ", _Info));
    // The save is updated before the callback runs, so a caller that tests the daily limit there
    // already counts this video.
    if (SaveManager* save = SaveManager::Instance()) {
        const platform::DateTime now = platform::DateTime::Now();
        bool sameDay = false;
        if (save->HasDailyRVDate()) {
            const platform::DateTime date = save->GetDailyRVDate();
            sameDay = date.Day() == now.Day() && date.Month() == now.Month() && date.Year() == now.Year();
        }
        if (sameDay) {
            save->SetDailyRVTakenCount(save->GetDailyRVTakenCount() + 1);
        } else {
            // A stored count of 4 from yesterday becomes 1 here, whereas 4 from today becomes 5
            // above.
            save->SetDailyRVDate(now);
            save->SetDailyRVTakenCount(1);
        }
        save->SetRVTakenCount(save->GetRVTakenCount() + 1);
    }
    // Hidden separately, because ChangeState does nothing when No-Ads is owned.
    if (m_IsAlertDisplayed) ShowAlert(false);
    // This replaces the running countdown, an alert included, so an interstitial about to appear
    // is put off by the after-video cooldown.
    ChangeState(InterCooldownState::Regular, CooldownForDay(m_IS_AfterRvCooldown));
    m_OnRVDisplayed.Run();
    RefreshRVAvailability();
}

void AdManager::OnRewardedVideoShowFailed(const RavuvEvora::Orbix::AdInfo& _Info) {
    engine::Debug::Log(RVLine("OnRewardedVideoAdShowFailedEvent ", _Info));
    m_OnRVFailed.Run();
    RefreshRVAvailability();
}

void AdManager::OnRewardedVideoClosed(const RavuvEvora::Orbix::AdInfo& _Info) {
    engine::Debug::Log(RVLine("OnRewardedVideoAdClosedEvent ", _Info));
    RefreshRVAvailability();
}

void AdManager::OnBannerLoaded(const RavuvEvora::Orbix::AdInfo& _Info) {
    engine::Debug::Log(RVLine("OnBannerAdLoadedEvent ", _Info));
    // Tested again here because the pack can be bought while the banner is loading.
    if (!NoAdsOwned()) Orbix::Instance().ShowBanner();
}

// A handler added here needs its counterpart in UnsubscribeAdvertEvents.
void AdManager::SubscribeAdvertEvents() {
    Events::onBannerAdLoadedEvent.Add(this, &AdManager::OnBannerLoaded);
    Events::onRewardedVideoAdRewardedEvent.Add(this, &AdManager::OnRewardedVideoRewarded);
    Events::onRewardedVideoAdShowFailedEvent.Add(this, &AdManager::OnRewardedVideoShowFailed);
    Events::onRewardedVideoAdClosedEvent.Add(this, &AdManager::OnRewardedVideoClosed);
    Events::onInterstitialAdShowSucceededEvent.Add(this, &AdManager::OnInterstitialSucceeded);
    Events::onInterstitialAdClosedEvent.Add(this, &AdManager::OnInterstitialClosed);
    Events::onInterstitialAdShowFailedEvent.Add(this, &AdManager::OnInterstitialFailed);
}

void AdManager::UnsubscribeAdvertEvents() {
    Events::onBannerAdLoadedEvent.Remove(this, &AdManager::OnBannerLoaded);
    Events::onRewardedVideoAdRewardedEvent.Remove(this, &AdManager::OnRewardedVideoRewarded);
    Events::onRewardedVideoAdShowFailedEvent.Remove(this, &AdManager::OnRewardedVideoShowFailed);
    Events::onRewardedVideoAdClosedEvent.Remove(this, &AdManager::OnRewardedVideoClosed);
    Events::onInterstitialAdShowSucceededEvent.Remove(this, &AdManager::OnInterstitialSucceeded);
    Events::onInterstitialAdClosedEvent.Remove(this, &AdManager::OnInterstitialClosed);
    Events::onInterstitialAdShowFailedEvent.Remove(this, &AdManager::OnInterstitialFailed);
}
