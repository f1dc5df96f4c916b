#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/Behaviour.h"
#include "engine/Event.h"
#include "engine/FieldVisitor.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "framework/Data/InterstitialCooldownPerDay.h"
#include "framework/Data/InterstitialsTriggersConfig.h"
#include "framework/Flow/GamePhase.h"
#include "sdk/foundation/Ads/IAdInfo.h"
#include "sdk/foundation/Ads/IAdverts.h"
#include "sdk/foundation/Orbix/AdInfo.h"

// A reward or failure callback of a rewarded video. When it names an owner, it runs only
// while that owner lives, so a callback left behind by an object that a scene reload
// destroyed is skipped instead of reaching freed memory.
class RVCallback {
public:
    RVCallback() = default;
    RVCallback(std::nullptr_t) {}
    // A callback that belongs to no scene object.
    RVCallback(std::function<void()> _Callback) : m_Callback(std::move(_Callback)) {}
    RVCallback(engine::Component* _Owner, std::function<void()> _Callback)
        : m_Callback(std::move(_Callback)), m_Owner(_Owner), m_HasOwner(true) {}
    template <class T>
    RVCallback(T* _Owner, void (T::*_Method)())
        : RVCallback(_Owner, std::function<void()>([_Owner, _Method] { (_Owner->*_Method)(); })) {}

    explicit operator bool() const { return static_cast<bool>(m_Callback); }
    // Runs the callback unless it is empty or its owner is gone; true when it ran.
    bool Run() const;

private:
    std::function<void()> m_Callback;
    engine::Ref<engine::Component> m_Owner;
    bool m_HasOwner = false;
};

// The game's single gate to adverts: paces interstitials with a countdown machine (Regular,
// Safeguard, Alert) over the remote per-day tables and the gameplay triggers, warns on the
// HUD for a few seconds before each interstitial, offers the No-Ads pack in place of every
// N-th one, shows rewarded videos with a reward and a failure callback and counts them per
// day, mirrors the rewarded-video availability, and loads and shows the banner.
// A persistent object with its own static instance: it survives the reload of the scene
// "Game", and so does its running countdown. It keeps no pointer to a scene manager or
// screen: each is looked up when needed, so a reload never leaves a dangling call.
class AdManager : public engine::Behaviour {
public:
    enum class InterCooldownState : int32_t { Regular = 0, Safeguard = 1, Alert = 2 };

    static constexpr const char* c_WorldElementUpgradedTrigger = "WorldElementUpgradedISTrigger";
    static constexpr const char* c_MissionCompletedTrigger = "MissionCompletedISTrigger";
    static constexpr const char* c_ResourcesCollectedTrigger = "ResourcesCollectedISTrigger";
    static constexpr const char* c_ResourcesDroppedTrigger = "ResourcesDroppedISTrigger";
    static constexpr const char* c_MenuClosedTrigger = "MenuClosedISTrigger";

    // Designer-set.
    float InterstitialAlertDelay = 5;
    // The No-Ads offer replaces the interstitial when the interstitials shown so far are a
    // multiple of this (0: only before the first one).
    int32_t m_FSCountToPromptNoAdsPopup = 3;

    // The stored instance; when none is stored (or it was destroyed), the AdManager of the
    // loaded scenes, stored then; never creates one.
    static AdManager* Instance();

    const Data::InterstitialsTriggersConfig& IS_Triggers() const { return m_IS_Triggers; }
    const Data::InterstitialCooldownPerDay& IS_FirstCooldown() const { return m_IS_FirstCooldown; }
    const Data::InterstitialCooldownPerDay& IS_RegularCooldown() const { return m_IS_RegularCooldown; }
    const Data::InterstitialCooldownPerDay& IS_AfterRvCooldown() const { return m_IS_AfterRvCooldown; }
    float IS_SafeGuardCooldown() const { return m_IS_SafeGuardCooldown; }

    // A gameplay trigger: in Safeguard, starts the alert with the trigger's name as the
    // interstitial's placement; ignored otherwise and while No-Ads is owned.
    void InterTriggerReached(const std::string& triggerName);
    // Keeps both callbacks (replacing the earlier pair) and shows a rewarded video for the
    // placement. Callers test IsDailyRVLimitReached and m_IsRVAvailable first.
    void ShowRV(const std::string& _RVName, RVCallback _OnRVDisplayed, RVCallback _OnRVFailed);
    bool IsDailyRVLimitReached();
    bool IsRVAvailable() const { return m_IsRVAvailable; }
    // Discards the banner (No-Ads or the VIP subscription granted).
    void RemoveBanner();

    // Raised when the mirrored availability changes.
    engine::Event<bool> onRewardedVideoAvailable;
    bool m_IsRVAvailable = false;
    bool m_IsAlertDisplayed = false;

    // The pacing machine, as it stands.
    InterCooldownState CooldownState() const { return _interCooldownState; }
    bool IsCountdownRunning() const { return _interCooldownCR.IsRunning(); }
    float CurrentInterCooldown() const { return _currentInterCooldown; }
    const std::string& InterPlacementId() const { return _interPlacementId; }
    int32_t DaysSinceFirstLaunch() const { return _daysSinceFirstLaunch; }
    // The No-Ads offer comes in place of the next interstitial.
    bool IsNoAdsPopupDue() const;
    // Seconds of the table's countdown for the current day (60 for an empty table).
    float CooldownForDay(const Data::InterstitialCooldownPerDay& _Table) const;

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnApplicationFocus(bool focused) override;
    void OnApplicationPause(bool paused) override;
    void OnDestroy() override;
    void Fields(engine::FieldVisitor& _Visitor) override;

private:
    // SDK and availability.
    void OnSdkInitialized();
    void OnSdkInitializedLoadBanner();
    void RefreshRVAvailability();
    void OnRVAvailabilityChanged(const Nuvio::Sdk::Ads::IAdInfo& _Info, bool _Available);
    engine::Routine AvailabilityPoll();
    engine::Routine BannerLoad();
    void StartBannerLoad();

    // Pacing.
    void OnGamePhaseChanged(GamePhase _Old, GamePhase _New);
    void ChangeState(InterCooldownState _State, float _Duration);
    void StopCountdown();
    engine::Routine Countdown(InterCooldownState _State, float _Duration, uint64_t _Generation);
    void OnCountdownExpired(InterCooldownState _State);
    void ShowAlert(bool _Shown);
    void ShowInterstitial();
    void OnNoAdsPopupClosed();
    static bool NoAdsOwned();

    // Facade events.
    void OnInterstitialSucceeded(const RavuvEvora::Orbix::AdInfo& _Info);
    void OnInterstitialClosed(const RavuvEvora::Orbix::AdInfo& _Info);
    void OnInterstitialFailed(const RavuvEvora::Orbix::AdInfo& _Info);
    void OnRewardedVideoRewarded(const RavuvEvora::Orbix::VideoAdReward& _Reward, const RavuvEvora::Orbix::AdInfo& _Info);
    void OnRewardedVideoShowFailed(const RavuvEvora::Orbix::AdInfo& _Info);
    void OnRewardedVideoClosed(const RavuvEvora::Orbix::AdInfo& _Info);
    void OnBannerLoaded(const RavuvEvora::Orbix::AdInfo& _Info);
    void SubscribeAdvertEvents();
    void UnsubscribeAdvertEvents();

    static inline engine::Ref<AdManager> _instance;

    Data::InterstitialsTriggersConfig m_IS_Triggers;
    Data::InterstitialCooldownPerDay m_IS_FirstCooldown;
    Data::InterstitialCooldownPerDay m_IS_RegularCooldown;
    Data::InterstitialCooldownPerDay m_IS_AfterRvCooldown;
    float m_IS_SafeGuardCooldown = 0;

    RVCallback m_OnRVDisplayed;
    RVCallback m_OnRVFailed;

    InterCooldownState _interCooldownState = InterCooldownState::Regular;
    engine::RoutineHandle _interCooldownCR;
    // Counts the countdowns started; a countdown whose number is no longer the last one has
    // been replaced and neither expires nor overwrites the kept handle.
    uint64_t _countdownGeneration = 0;
    std::string _interPlacementId;
    float _currentInterCooldown = 0;
    int32_t _daysSinceFirstLaunch = 0;

    // The rewarded service whose availability changes we follow (kept to unsubscribe).
    std::shared_ptr<Nuvio::Sdk::Ads::IAdverts> m_FollowedAds;
    bool m_WaitsForSdk = false;
    bool m_BannerWaitsForSdk = false;
    engine::Subscription m_PhaseChanged;
};
