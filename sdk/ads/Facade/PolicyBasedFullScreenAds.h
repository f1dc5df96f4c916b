/*
 * Keeps one full-screen advert ready and turns the provider's outcomes into facade events, with
 * the reward handling compiled in only where the traits ask for it. InitializeAsync leads to
 * Subscribe and then StartPreload, which runs the waterfall with this object as its client; the
 * result comes back through OnWaterfallEnded into m_loaded. ShowAd hands that unit to the
 * provider, and the outcome handlers empty m_loaded, raise the event and, after a failure or a
 * hide, start the next load. m_loaded and m_loading together decide whether a load may start, so
 * they are changed on the main thread.
 */
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/tasks/IClock.h"
#include "platform/tasks/Task.h"
#include "sdk/ads/Contract/AdProviders.h"
#include "sdk/ads/Contract/AdRecords.h"
#include "sdk/ads/Facade/AdWaterfall.h"
#include "sdk/ads/Facade/WaterfallConfigs.h"
#include "sdk/config/Handles/IConfigHandle.h"
#include "sdk/foundation/Ads/AdUnitInfo.h"
#include "sdk/foundation/Ads/IInterstitialAds.h"
#include "sdk/foundation/Ads/IRewardedAds.h"
#include "sdk/foundation/Logging/ILogger.h"
#include "sdk/foundation/Threading/ThreadInfo.h"

namespace Nuvio::Sdk::Ads {

// Binds the shared template to the rewarded format: the facade it implements, the provider it
// drives, the events it raises and the config that orders its units.
struct RewardedFacadeTraits {
    using Facade = IRewardedAds;
    using Provider = IRewardedAdService;
    using FacadeEvents = RewardedAdEvents;
    using Config = RewardedWaterfallConfig;
    // Compiles in the AdRewardEarned subscription and its removal; where it is false those
    // branches are discarded, so that provider type needs no such event.
    static constexpr bool HasReward = true;
};

struct InterstitialFacadeTraits {
    using Facade = IInterstitialAds;
    using Provider = IInterstitialAdService;
    using FacadeEvents = InterstitialAdEvents;
    using Config = InterstitialWaterfallConfig;
    static constexpr bool HasReward = false;
};

// The advert facade's service of one full-screen format over its provider: keeps one advert
// loaded along the format's waterfall (one ad unit at a time, never two loads at once),
// answers availability from the provider's CanShowAd, shows the loaded advert, and loads
// the next one after a show failed or the advert was hidden. The provider's outcomes are
// re-raised on the main thread. Main thread.
template <class Traits>
class PolicyBasedFullScreenAds : public Traits::Facade,
                                 public IWaterfallClient,
                                 public std::enable_shared_from_this<PolicyBasedFullScreenAds<Traits>> {
public:
    using Self = PolicyBasedFullScreenAds<Traits>;
    using Config = typename Traits::Config;

    // Provider, config and logger are used without a null check, so they must be given; the clock
    // may be left out and goes to the waterfall as it is. The object must be owned by a
    // shared_ptr: without one weak_from_this is empty, and the outcomes and load results would be
    // dropped.
    PolicyBasedFullScreenAds(std::shared_ptr<typename Traits::Provider> provider,
                             std::shared_ptr<Configuration::IConfigHandle<Config>> config,
                             std::shared_ptr<Logging::ILogger> logger, std::shared_ptr<platform::IClock> clock = nullptr)
        : m_provider(std::move(provider)), m_config(std::move(config)), m_logger(std::move(logger)),
          m_clock(std::move(clock)) {}

    // Removes the same delegate objects that Subscribe added, which is why they are kept as
    // members. A service that never subscribed has nothing to remove.
    ~PolicyBasedFullScreenAds() override {
        if (!m_subscribed) return;
        m_provider->AdShown().Remove(m_onShown);
        m_provider->AdShowFailed().Remove(m_onShowFailed);
        m_provider->AdHidden().Remove(m_onHidden);
        if constexpr (Traits::HasReward) m_provider->AdRewardEarned().Remove(m_onReward);
    }

    // The provider's initialisation, then its events, then the first load. The wait holds
    // the service weakly: a provider whose initialisation never ends would otherwise keep,
    // through its own pending task, the service that holds it.
    static platform::Task<void> InitializeAsync(const std::shared_ptr<Self>& self) {
        std::weak_ptr<Self> weak = self;
        return AdWaterfall::ThenOnCompletion(self->m_provider->InitializeAsync(), [weak] {
            auto service = weak.lock();
            // The service was released while the provider was initialising, so there is nothing
            // left to subscribe or load for.
            if (!service) return;
            // The handlers are in place before this preload begins, so an advert it loads cannot
            // be shown without its outcome being heard.
            service->Subscribe();
            service->StartPreload();
        });
    }

    // The provider is asked at each call, so a unit held in m_loaded can still answer false. The
    // test of m_loaded comes first because its ad unit is read next.
    bool IsAdAvailable() override { return m_loaded && m_provider->CanShowAd(m_loaded->AdUnitId); }
    // The loaded advert is available and comes from a high-value ad unit.
    bool LoadedHighValueAdAvailable() { return IsAdAvailable() && m_loaded->IsHighValue; }

    void ShowAd(std::string_view placementName) override {
        const std::string placement(placementName);
        if (!IsAdAvailable()) {
            m_logger->LogWarning("Ad show failed: " + placement);
            // Raised inside the call, not posted. The ad unit is empty when nothing is loaded,
            // while the placement is the caller's.
            m_events.AdShowFailed.Invoke(AdUnitInfo(m_loaded ? m_loaded->AdUnitId : std::string(), placement));
            StartPreload();
            return;
        }
        // A copy: the provider's outcome callbacks may run inside ShowAd and consume the
        // loaded advert while the provider still reads its ad unit.
        const std::string adUnitId = m_loaded->AdUnitId;
        // m_loaded is not cleared here; the provider's shown, failed or hidden outcome does that
        // through Consume.
        m_provider->ShowAd(adUnitId, placement);
    }

    typename Traits::FacadeEvents& Events() override { return m_events; }
    bool IsLoading() const { return m_loading; }
    std::optional<std::string> LoadedAdUnit() const {
        return m_loaded ? std::optional<std::string>(m_loaded->AdUnitId) : std::nullopt;
    }

private:
    // Each handler copies what it needs from the provider's info before leaving the callback,
    // since the reference need not live until the main thread runs the posted work. The handlers
    // hold the service weakly, so the delegates, which the service itself stores, do not keep it
    // alive.
    void Subscribe() {
        std::weak_ptr<Self> weak = this->weak_from_this();
        m_onShown = Foundation::Delegate<const IAdInfo&>([weak](const IAdInfo& info) {
            OnMain(weak, AdUnitInfo(info.AdUnitId(), info.PlacementName()), [](Self& self, const AdUnitInfo& copy) {
                // Consumed before the event is raised, so a listener to AdShown already finds the
                // advert gone, and AdAvailabilityChanged with false comes ahead of AdShown. No
                // load starts here; that waits for the hide or a failure.
                self.Consume();
                self.m_events.AdShown.Invoke(copy);
            });
        });
        m_onShowFailed = Foundation::Delegate<const IAdInfo&>([weak](const IAdInfo& info) {
            OnMain(weak, AdUnitInfo(info.AdUnitId(), info.PlacementName()), [](Self& self, const AdUnitInfo& copy) {
                self.Consume();
                self.m_events.AdShowFailed.Invoke(copy);
                self.StartPreload();
            });
        });
        m_onHidden = Foundation::Delegate<const IAdInfo&>([weak](const IAdInfo& info) {
            OnMain(weak, AdUnitInfo(info.AdUnitId(), info.PlacementName()), [](Self& self, const AdUnitInfo& copy) {
                // After AdShown the slot is normally empty already, so this finds the availability
                // unchanged and raises no second change event.
                self.Consume();
                self.m_events.AdHidden.Invoke(copy);
                self.StartPreload();
            });
        });
        m_provider->AdShown().Add(m_onShown);
        m_provider->AdShowFailed().Add(m_onShowFailed);
        m_provider->AdHidden().Add(m_onHidden);
        if constexpr (Traits::HasReward) {
            m_onReward = Foundation::Delegate<const IAdInfo&, const IAdReward&>([weak](const IAdInfo& info, const IAdReward& r) {
                // A copy, raised later on the main thread.
                auto reward = std::make_shared<MediationMax::AdReward>(r.Name(), r.Amount(), r.AdPlacementName());
                AdUnitInfo copy(info.AdUnitId(), info.PlacementName());
                // The reward does not touch m_loaded or start a load, so it goes straight to the
                // event instead of through OnMain, which passes on only the ad unit info.
                Foundation::ThreadInfo::RunOnMainThread([weak, copy, reward] {
                    if (auto self = weak.lock()) self->m_events.AdRewardEarned.Invoke(copy, *reward);
                });
            });
            m_provider->AdRewardEarned().Add(m_onReward);
        }
        // Set after the last Add, as the destructor relies on it to know that every delegate was
        // added.
        m_subscribed = true;
    }

    // Posts f to the main thread with its own copy of the info. The weak pointer is locked only
    // when f is due: an outcome for a service released meanwhile is dropped, and otherwise the
    // lock keeps the service alive while f runs.
    template <class F>
    static void OnMain(std::weak_ptr<Self> weak, AdUnitInfo copy, F f) {
        Foundation::ThreadInfo::RunOnMainThread([weak, copy, f] {
            if (auto self = weak.lock()) f(*self, copy);
        });
    }

    // The loaded advert is gone (shown, failed or hidden).
    void Consume() {
        m_loaded.reset();
        NotifyAvailability();
    }

    // Raises the event only on a change from the last answer. For example, a first load moves
    // false to true and raises once; consuming that advert moves it back to false and raises once
    // more, now with an empty ad unit.
    void NotifyAvailability() {
        const bool available = IsAdAvailable();
        if (available == m_lastAvailability) return;
        // Stored before the event, so a listener that causes another check compares with the new
        // value and does not get the same change twice.
        m_lastAvailability = available;
        m_events.AdAvailabilityChanged.Invoke(AdUnitInfo(m_loaded ? m_loaded->AdUnitId : std::string(), std::nullopt),
                                              available);
    }

    void StartPreload() {
        // Lets callers ask freely: a running load or a unit still held makes the call do nothing,
        // which keeps loads from overlapping.
        if (m_loading || m_loaded) return;
        // Set before the waterfall starts, so a call made from within its first steps is turned
        // away by the guard above.
        m_loading = true;
        std::weak_ptr<Self> weak = this->weak_from_this();
        platform::Task<std::optional<WaterfallAdUnit>> run = AdWaterfall::Run(std::weak_ptr<IWaterfallClient>(weak));
        // The running waterfall keeps its own state alive until its continuations have run.
        auto* state = run.StatePtr().get();
        // The state is captured as a raw pointer because an owning one, held by the state's own
        // continuation, would make the state keep itself alive.
        state->OnDone([weak, state] {
            std::optional<WaterfallAdUnit> unit;
            // A waterfall that ended with an exception counts as one that loaded nothing, and its
            // result is not read.
            if (!state->Exception()) unit = state->Copy();
            Foundation::ThreadInfo::RunOnMainThread([weak, unit] {
                if (auto owner = weak.lock()) owner->OnWaterfallEnded(unit);
            });
        });
    }

    // Both fields are settled before availability is announced, because a listener may call ShowAd
    // at once and needs to find the unit there.
    void OnLoaded(const WaterfallAdUnit& unit) {
        m_loading = false;
        m_loaded = unit;
        NotifyAvailability();
    }

    // IWaterfallClient
    WaterfallConfig CurrentWaterfall() override { return *m_config->Config(); }
    std::shared_ptr<platform::IClock> WaterfallClock() override { return m_clock; }
    platform::Task<bool> TryLoad(const WaterfallAdUnit& unit) override { return m_provider->LoadAdAsync(unit.AdUnitId); }
    void OnLoadError(const WaterfallAdUnit& unit, std::exception_ptr error) override {
        m_logger->LogError("Exception while loading " + unit.AdUnitId, error);
    }

    void OnWaterfallEnded(std::optional<WaterfallAdUnit> unit) {
        if (unit) {
            OnLoaded(*unit);
        } else {
            // Nothing was loaded; clearing the flag lets a later StartPreload run a new waterfall.
            m_loading = false;
        }
    }

    std::shared_ptr<typename Traits::Provider> m_provider;
    std::shared_ptr<Configuration::IConfigHandle<Config>> m_config;
    std::shared_ptr<Logging::ILogger> m_logger;
    std::shared_ptr<platform::IClock> m_clock;
    typename Traits::FacadeEvents m_events;
    // The one advert held: set by OnLoaded, emptied by Consume, and while set it blocks further
    // preloads.
    std::optional<WaterfallAdUnit> m_loaded;
    bool m_loading = false;
    bool m_lastAvailability = false;
    bool m_subscribed = false;
    Foundation::Delegate<const IAdInfo&> m_onShown, m_onShowFailed, m_onHidden;
    Foundation::Delegate<const IAdInfo&, const IAdReward&> m_onReward;
};

class PolicyBasedRewardedAds final : public PolicyBasedFullScreenAds<RewardedFacadeTraits> {
public:
    using PolicyBasedFullScreenAds::PolicyBasedFullScreenAds;
};

class PolicyBasedInterstitialAds final : public PolicyBasedFullScreenAds<InterstitialFacadeTraits> {
public:
    using PolicyBasedFullScreenAds::PolicyBasedFullScreenAds;
    // Overridden here and not in the template because the high-value question belongs to the
    // interstitial facade; the template keeps only the shared answer.
    bool IsHighValueAdAvailable() override { return LoadedHighValueAdAvailable(); }
};

}  // namespace Nuvio::Sdk::Ads
