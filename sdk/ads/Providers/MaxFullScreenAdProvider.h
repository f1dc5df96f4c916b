/*
 * Implements rewarded and interstitial ads once, as a template that takes the differences between
 * them from a traits type. A load is a coroutine that waits on the completion source in
 * m_pendingLoad until the plugin's loaded or load-failed callback completes it, and then asks the
 * monitors for their verdict. A show returns without a result; what becomes of it arrives later as
 * events. InitializeAsync has to come first, because it installs the callbacks that both paths
 * depend on.
 */
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ads/MediationPlugin.h"
#include "platform/tasks/Task.h"
#include "sdk/ads/Analytics/AdAnalytics.h"
#include "sdk/ads/Contract/AdProviders.h"
#include "sdk/ads/Contract/AdRecords.h"
#include "sdk/ads/Contract/EventSafeInvoker.h"
#include "sdk/ads/Monitors/AdMonitorBundles.h"
#include "sdk/ads/Providers/ApplovinMaxAdRevenue.h"
#include "sdk/ads/Providers/PluginCallbackGuard.h"
#include "sdk/foundation/Logging/ILogger.h"

namespace Nuvio::Sdk::MediationMax {

// What sets the rewarded and interstitial mediation providers apart.
struct RewardedProviderTraits {
    using Service = Ads::IRewardedAdService;
    using Monitor = IRewardedAdMonitor;
    using Bundle = RewardedAdMonitorBundle;
    // Selects both the plugin calls and the set of callbacks, so a provider hears only about its
    // own format.
    static constexpr platform::MediationFormat Format = platform::MediationFormat::Rewarded;
    static constexpr RavuvEvora::Orbix::AdType Type = RavuvEvora::Orbix::AdType::RewardedVideo;
    // Decides at compile time whether the reward callback is subscribed.
    static constexpr bool HasReward = true;
    static constexpr const char* LoadError = "Exception while loading a rewarded ad.";
};

// Has the same member names as RewardedProviderTraits, because the template reads them by name. A
// further format needs a struct of this shape and a provider class built on it.
struct InterstitialProviderTraits {
    using Service = Ads::IInterstitialAdService;
    using Monitor = IInterstitialAdMonitor;
    using Bundle = InterstitialAdMonitorBundle;
    static constexpr platform::MediationFormat Format = platform::MediationFormat::Interstitial;
    static constexpr RavuvEvora::Orbix::AdType Type = RavuvEvora::Orbix::AdType::Interstitial;
    static constexpr bool HasReward = false;
    static constexpr const char* LoadError = "Exception while loading an interstitial ad.";
};

// A full-screen format over the ad-mediation plugin: the facade's requests become plugin
// calls, the format's monitors run around every load and show, the ad analytics follows
// every step, every show carries the custom data, and the plugin's callbacks become the
// contract's events (each raised through EventSafeInvoker). The plugin's callbacks are
// handled on the main thread whatever thread they arrive on.
template <class Traits>
class MaxFullScreenAdProvider : public Traits::Service {
public:
    using AdInfoEvent = Ads::AdEvent<const Ads::IAdInfo&>;

    // The logger is copied into both the field and the monitor bundle. Moving it into _logger
    // would hand the bundle an empty pointer, since _logger is initialized first.
    MaxFullScreenAdProvider(std::shared_ptr<Logging::ILogger> logger, std::shared_ptr<IMaxInitializer> maxInitializer,
                            std::shared_ptr<AdAnalytics> analyticsController,
                            std::vector<std::shared_ptr<typename Traits::Monitor>> adMonitors,
                            std::shared_ptr<platform::MediationPlugin> plugin = platform::MediationPlugin::Instance())
        : _analyticsController(std::move(analyticsController)),
          _logger(logger),
          _maxInitializer(std::move(maxInitializer)),
          _adMonitor(std::move(adMonitors), logger),
          m_plugin(std::move(plugin)) {}

    // A load still waiting for the plugin ends as failed: nothing is left waiting on a
    // provider that is gone.
    ~MaxFullScreenAdProvider() override {
        // Emptying the slot first means the resumed load finds nothing to clear. The load then
        // still tells the monitors and raises AdLoadFailed, so it has to be resumed here, before
        // the members are destroyed.
        auto pending = std::move(m_pendingLoad);
        if (pending) pending->TrySetResult(false);
    }

    // --- contract ---
    platform::Task<void> InitializeAsync() override {
        // Subscribes in the call itself, ahead of the coroutine, so the handlers are in place
        // before any initialization step runs. Call it once, since each call subscribes them
        // again.
        SubscribePluginCallbacks();
        return RunInitialization();
    }

    // Asks the plugin only. The monitors are consulted in ShowAd, so a true answer here can still
    // end in AdShowFailed.
    bool CanShowAd(const std::string& adId) override { return m_plugin->IsReady(Traits::Format, adId); }

    void ShowAd(const std::string& adIdArg, const std::string& placementNameArg) override {
        // Copies: the plugin may call back inside Show (displayed, revenue, hidden), and those
        // callbacks may release what the caller's references point to.
        const std::string adId = adIdArg;
        const std::string placementName = placementNameArg;
        // The monitors can refuse an ad that the plugin holds ready. The plugin is then not called
        // and no tracking is started.
        if (_adMonitor.ValidateAdCanShow(adId)) {
            const std::string customData = _analyticsController->MakeFullScreenAdCustomData(adId, placementName);
            // Has to come before Show: if the plugin reports a display failure inside that call,
            // the handler stops the tracking, and starting it afterwards would leave it running
            // for an ad that never appeared.
            _analyticsController->StartTrackingAppKilledDuringAd(adId);
            m_plugin->Show(Traits::Format, adId, placementName, customData);
            return;
        }
        // No plugin callback will follow a refused show, so the failure is raised here, with the
        // placement the caller asked for. The load is then given up.
        EventSafeInvoker::SafeInvoke<const Ads::IAdInfo&>(m_adShowFailed, AdInfo(adId, placementName), *_logger);
        _adMonitor.AdLoadConsumed(adId);
    }

    // RunLoad takes the id by value, so the caller's string need not outlive this call.
    platform::Task<bool> LoadAdAsync(const std::string& adUnitId) override { return RunLoad(adUnitId); }

    // --- events ---
    AdInfoEvent& AdLoaded() override { return m_adLoaded; }
    AdInfoEvent& AdLoadFailed() override { return m_adLoadFailed; }
    AdInfoEvent& AdShown() override { return m_adShown; }
    AdInfoEvent& AdShowFailed() override { return m_adShowFailed; }
    AdInfoEvent& AdHidden() override { return m_adHidden; }
    AdInfoEvent& AdClicked() override { return m_adClicked; }
    Ads::AdEvent<const Ads::RevenueData&>& AdRevenuePaid() override { return m_adRevenuePaid; }
    // A load is waiting for the plugin's loaded or load-failed callback.
    bool HasPendingLoad() const { return m_pendingLoad != nullptr; }

protected:
    // Kept in the base because the reward handler is subscribed here; only the rewarded provider
    // offers it to callers.
    Ads::AdEvent<const Ads::IAdInfo&, const Ads::IAdReward&> m_adRewardEarned;

private:
    // The steps run strictly one after another, with the plugin last, so the monitors and the
    // analytics are ready when it starts. An exception in one step skips the rest and reaches
    // whoever awaits the task.
    platform::Task<void> RunInitialization() {
        co_await _adMonitor.Initialize();
        co_await _analyticsController->Initialize();
        co_await _maxInitializer->Initialize();
    }

    // Turns the result into one event, raised before the awaiting caller gets the value. An ad
    // that the plugin loaded but the monitors rejected counts as failed: AdLoadFailed is raised
    // and the result is false. These events carry no placement, because none is chosen before the
    // show.
    platform::Task<bool> RunLoad(std::string adUnitId) {
        const bool loaded = co_await DoLoadAsync(adUnitId);
        if (loaded) {
            EventSafeInvoker::SafeInvoke<const Ads::IAdInfo&>(m_adLoaded, AdInfo(adUnitId, std::nullopt), *_logger);
        } else {
            _adMonitor.AdLoadConsumed(adUnitId);
            EventSafeInvoker::SafeInvoke<const Ads::IAdInfo&>(m_adLoadFailed, AdInfo(adUnitId, std::nullopt), *_logger);
        }
        co_return loaded;
    }

    // Ends the pending load however the load ends.
    struct PendingLoadScope {
        // A plain pointer, used when the scope ends to reach the provider's slot.
        MaxFullScreenAdProvider* owner;
        std::shared_ptr<platform::TaskCompletionSource<bool>> completion;
        ~PendingLoadScope() {
            // Clears the slot only if it still holds this load's completion. If load B has
            // replaced load A's completion, the end of A leaves B's in place and B can still be
            // answered.
            if (owner->m_pendingLoad == completion) owner->m_pendingLoad.reset();
        }
    };

    // Passes three gates in order: the request goes out, the plugin answers, the monitors
    // validate. The first one that fails ends the load with false, and the later ones are not run.
    platform::Task<bool> DoLoadAsync(std::string adUnitId) {
        auto completion = std::make_shared<platform::TaskCompletionSource<bool>>();
        // Stored before the request, because the plugin may answer inside Load; the answer then
        // waits in the completion until it is awaited below.
        m_pendingLoad = completion;
        PendingLoadScope scope{this, completion};
        if (!co_await TryLoadAd(adUnitId)) co_return false;
        if (!co_await completion->GetTask()) co_return false;
        co_return co_await _adMonitor.ValidateAdLoadAsync(adUnitId);
    }

    // True means only that the request was made, not that an ad is there. An exception from a
    // monitor, the analytics or the plugin is logged and becomes false, so the caller sees an
    // ordinary failed load.
    platform::Task<bool> TryLoadAd(std::string adUnitId) {
        std::exception_ptr failure;
        try {
            co_await _adMonitor.BeforeAdLoadAsync(adUnitId);
            m_plugin->SetExtraParameter(Traits::Format, adUnitId, "disable_auto_retries", "true");
            // Registered before Load, so the analytics sees the start ahead of a result that
            // arrives inside that call.
            _analyticsController->RegisterAdLoadStarted(adUnitId);
            m_plugin->Load(Traits::Format, adUnitId);
        } catch (...) {
            failure = std::current_exception();
        }
        if (failure) {
            _logger->LogError(Traits::LoadError, failure);
            co_return false;
        }
        co_return true;
    }

    // Takes the ad unit and the placement from the plugin's record. The placement stays optional,
    // so the event can tell a missing one from an empty one.
    static AdInfo InfoOf(const platform::MediationAdInfo& info) { return AdInfo(info.AdUnitIdentifier, info.Placement); }

    // Connects the plugin's callbacks to the monitors, the analytics and the events. In most
    // handlers the internal bookkeeping comes first and the event last, so an event handler that
    // calls back into the provider meets an up-to-date state.
    void SubscribePluginCallbacks() {
        // Has to be a reference to the plugin's own callbacks: m_callbacks keeps it in order to
        // remove the handlers later, and a local copy would be gone by then.
        auto& callbacks = m_plugin->Callbacks(Traits::Format);
        using Info = platform::MediationAdInfo;
        using Error = platform::MediationErrorInfo;
        m_callbacks.Subscribe(callbacks.Clicked, std::function<void(std::string, Info)>([this](std::string id, Info info) {
                                  _analyticsController->RegisterAdClicked(id);
                                  EventSafeInvoker::SafeInvoke<const Ads::IAdInfo&>(m_adClicked, InfoOf(info), *_logger);
                              }));
        m_callbacks.Subscribe(callbacks.Displayed,
                              std::function<void(std::string, Info)>([this](std::string id, Info info) {
                                  // A displayed ad uses up its load. The monitors hear of it
                                  // before AdShown is raised, so a handler that starts the next
                                  // load does so after the old one is given up.
                                  _adMonitor.AdLoadConsumed(id);
                                  _analyticsController->RegisterAdDisplayed(id);
                                  EventSafeInvoker::SafeInvoke<const Ads::IAdInfo&>(m_adShown, InfoOf(info), *_logger);
                              }));
        m_callbacks.Subscribe(callbacks.Loaded, std::function<void(std::string, Info)>([this](std::string id, Info info) {
                                  // Recorded before the completion, which can resume the load and
                                  // raise AdLoaded before this handler ends.
                                  _analyticsController->RegisterAdLoaded(id, info);
                                  // A local copy: completing resumes the load, which ends the pending one.
                                  if (auto pending = m_pendingLoad) pending->TrySetResult(true);
                              }));
        m_callbacks.Subscribe(callbacks.LoadFailed,
                              std::function<void(std::string, Error)>([this](std::string id, Error error) {
                                  _analyticsController->RegisterAdLoadFailed(id, error);
                                  // Same handling as for a loaded ad, with false. When no load is
                                  // waiting, the failure is only recorded.
                                  if (auto pending = m_pendingLoad) pending->TrySetResult(false);
                              }));
        m_callbacks.Subscribe(callbacks.DisplayFailed,
                              std::function<void(std::string, Error, Info)>([this](std::string id, Error, Info info) {
                                  // Undoes what ShowAd began: the load is given up and the
                                  // tracking started before Show is stopped. The plugin's error is
                                  // not passed on with the event.
                                  _adMonitor.AdLoadConsumed(id);
                                  _analyticsController->StopTrackingAppKilledDuringAd(id);
                                  EventSafeInvoker::SafeInvoke<const Ads::IAdInfo&>(m_adShowFailed, InfoOf(info),
                                                                                    *_logger);
                              }));
        m_callbacks.Subscribe(callbacks.Hidden, std::function<void(std::string, Info)>([this](std::string id, Info info) {
                                  _analyticsController->RegisterAdHidden(id, info);
                                  EventSafeInvoker::SafeInvoke<const Ads::IAdInfo&>(m_adHidden, InfoOf(info), *_logger);
                              }));
        m_callbacks.Subscribe(callbacks.RevenuePaid,
                              std::function<void(std::string, Info)>([this](std::string, Info info) {
                                  // An unknown revenue still raises the event, with an amount of 0
                                  // and the precision "error", so handlers should look at the
                                  // precision before they count it.
                                  const auto revenue = ApplovinMaxAdRevenue::CreateAdRevenueData(info);
                                  EventSafeInvoker::SafeInvoke<const Ads::RevenueData&>(m_adRevenuePaid, revenue,
                                                                                         *_logger);
                              }));
        // For interstitials this block is not compiled in, so m_adRewardEarned is never raised
        // there.
        if constexpr (Traits::HasReward) {
            m_callbacks.Subscribe(
                callbacks.RewardReceived,
                std::function<void(std::string, platform::MediationReward, Info)>(
                    [this](std::string, platform::MediationReward reward, Info info) {
                        // The reward holds its placement as plain text, so a missing one becomes
                        // an empty string, while InfoOf leaves it unset.
                        const AdReward granted(reward.Label, reward.Amount, info.Placement.value_or(""));
                        EventSafeInvoker::SafeInvoke<const Ads::IAdInfo&, const Ads::IAdReward&>(
                            m_adRewardEarned, InfoOf(info), granted, *_logger);
                    }));
        }
    }

    AdInfoEvent m_adLoaded, m_adLoadFailed, m_adShown, m_adShowFailed, m_adHidden, m_adClicked;
    Ads::AdEvent<const Ads::RevenueData&> m_adRevenuePaid;

    std::shared_ptr<AdAnalytics> _analyticsController;
    std::shared_ptr<Logging::ILogger> _logger;
    std::shared_ptr<IMaxInitializer> _maxInitializer;
    typename Traits::Bundle _adMonitor;
    std::shared_ptr<platform::MediationPlugin> m_plugin;
    // Null when no load is in progress. The load holds a second reference, so the completion lives
    // on after the slot is cleared.
    std::shared_ptr<platform::TaskCompletionSource<bool>> m_pendingLoad;
    // Last: its subscriptions go first, while the plugin is still held.
    PluginCallbackGuard m_callbacks;
};

// Adds only the access to the reward event; its raising is set up in the base by HasReward.
class ApplovinMaxRewardedAdProvider final : public MaxFullScreenAdProvider<RewardedProviderTraits> {
public:
    using MaxFullScreenAdProvider::MaxFullScreenAdProvider;
    Ads::AdEvent<const Ads::IAdInfo&, const Ads::IAdReward&>& AdRewardEarned() override { return m_adRewardEarned; }
};

// Needs nothing beyond the template, since an interstitial has no reward event to offer.
class ApplovinMaxInterstitialAdProvider final : public MaxFullScreenAdProvider<InterstitialProviderTraits> {
public:
    using MaxFullScreenAdProvider::MaxFullScreenAdProvider;
};

}  // namespace Nuvio::Sdk::MediationMax
