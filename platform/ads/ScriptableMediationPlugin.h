#pragma once

#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "platform/ads/MediationPlugin.h"
#include "platform/tasks/IClock.h"

#include "platform/tasks/CallbackThread.h"

namespace platform {

// The ad-mediation plugin of this machine, which has no advert network: every call is
// recorded, and a test or a run decides what the plugin answers. Loads succeed or fail
// after a delay (or wait for the test), shows complete, are skipped or fail, revenue is
// reported, and the callbacks arrive either on the calling thread or, as a real plugin may
// deliver them, on a thread of the plugin's own.
class ScriptableMediationPlugin final : public MediationPlugin {
public:
    enum class LoadOutcome { Manual, Succeed, Fail };
    // Complete: displayed, revenue, reward (rewarded only), hidden. Skip: displayed, hidden.
    // A loaded banner reports its revenue when it is first shown.
    enum class ShowOutcome { Manual, Complete, Skip, Fail };
    enum class Delivery { CallingThread, PluginThread };

    ScriptableMediationPlugin();
    ~ScriptableMediationPlugin() override;

    // --- what the plugin answers ---
    void SetLoadOutcome(MediationFormat format, LoadOutcome outcome, Duration delay = Duration::zero());
    void SetBannerLoadOutcome(LoadOutcome outcome, Duration delay = Duration::zero());
    void SetShowOutcome(MediationFormat format, ShowOutcome outcome);
    void SetDelivery(Delivery delivery);
    void SetClock(std::shared_ptr<IClock> clock);  // null: the default clock
    // The ad information of the next callbacks (its ad unit id is set per callback).
    MediationAdInfo m_AdInfo{"", std::nullopt, "ScriptedNetwork", 0.01, "exact", std::nullopt};
    MediationErrorInfo m_ErrorInfo{204, std::string("No fill"), std::nullopt};
    MediationReward m_Reward{"coins", 1};
    void SetBannerLayout(const std::string& adUnitId, MediationRect layout);
    void SetScreenDensity(float density);

    // --- driving the callbacks by hand ---
    void CompleteLoad(MediationFormat format, const std::string& adUnitId);
    void FailLoad(MediationFormat format, const std::string& adUnitId);
    void FireDisplayed(MediationFormat format, const std::string& adUnitId);
    void FireDisplayFailed(MediationFormat format, const std::string& adUnitId);
    void FireClicked(MediationFormat format, const std::string& adUnitId);
    void FireHidden(MediationFormat format, const std::string& adUnitId);
    void FireRevenue(MediationFormat format, const std::string& adUnitId, double revenue, std::string precision);
    void FireReward(const std::string& adUnitId, std::string label, int32_t amount);
    void CompleteBannerLoad(const std::string& adUnitId);
    void FailBannerLoad(const std::string& adUnitId);
    void FireBannerClicked(const std::string& adUnitId);
    void FireBannerRevenue(const std::string& adUnitId, double revenue, std::string precision);
    void CompleteInitialize();
    // Waits until every callback handed to the plugin thread has been raised.
    void Flush();

    // --- what was asked ---
    std::vector<std::string> Calls() const;
    size_t CountCalls(const std::string& prefix) const;
    void ClearCalls();
    std::vector<std::string> InitializedAdUnitIds() const;
    std::string UserId() const;
    std::optional<bool> UserConsent() const;
    std::string ExtraParameter(const std::string& key) const;
    std::string BannerCustomData(const std::string& adUnitId) const;
    bool IsBannerCreated(const std::string& adUnitId) const;
    bool IsBannerShown(const std::string& adUnitId) const;
    MediationBannerPosition BannerPosition(const std::string& adUnitId) const;
    // Set when a manual initialisation is wanted: Initialize then waits for CompleteInitialize.
    bool m_ManualInitialize = false;

    // MediationPlugin
    void SetUserId(const std::string& userId) override;
    void SetHasUserConsent(bool consent) override;
    void SetExtraParameter(const std::string& key, const std::string& value) override;
    void Initialize(const std::vector<std::string>& adUnitIds, std::function<void()> onInitialized) override;
    bool IsInitialized() const override;
    MediationFullScreenCallbacks& Callbacks(MediationFormat format) override;
    void SetExtraParameter(MediationFormat format, const std::string& adUnitId, const std::string& key,
                           const std::string& value) override;
    void SetLocalExtraParameter(MediationFormat format, const std::string& adUnitId, const std::string& key,
                                const std::string& value) override;
    void Load(MediationFormat format, const std::string& adUnitId) override;
    bool IsReady(MediationFormat format, const std::string& adUnitId) override;
    void Show(MediationFormat format, const std::string& adUnitId, const std::string& placement,
              const std::string& customData) override;
    MediationBannerCallbacks& BannerCallbacks() override { return m_bannerCallbacks; }
    void CreateBanner(const std::string& adUnitId, MediationBannerPosition position) override;
    void SetBannerExtraParameter(const std::string& adUnitId, const std::string& key,
                                 const std::string& value) override;
    void SetBannerLocalExtraParameter(const std::string& adUnitId, const std::string& key,
                                      const std::string& value) override;
    void SetBannerPlacement(const std::string& adUnitId, const std::string& placement) override;
    void SetBannerCustomData(const std::string& adUnitId, const std::string& customData) override;
    void SetBannerBackgroundColor(const std::string& adUnitId, MediationColor color) override;
    void UpdateBannerPosition(const std::string& adUnitId, MediationBannerPosition position) override;
    void ShowBanner(const std::string& adUnitId) override;
    void HideBanner(const std::string& adUnitId) override;
    void DestroyBanner(const std::string& adUnitId) override;
    MediationRect GetBannerLayout(const std::string& adUnitId) override;
    float GetScreenDensity() override;

private:
    struct FormatScript {
        LoadOutcome load = LoadOutcome::Manual;
        Duration delay{};
        ShowOutcome show = ShowOutcome::Manual;
        std::set<std::string> ready;
    };
    struct Banner {
        MediationBannerPosition position = MediationBannerPosition::BottomCenter;
        bool shown = false;
        std::string customData;
        // Loaded and not yet on screen since: the next showing is an impression with revenue.
        bool impressionDue = false;
    };

    void Record(std::string call);
    // Raises `raise` as the delivery mode says.
    void Deliver(std::function<void()> raise);
    // Runs `work` after `delay` (at once for zero). A scheduled run ends with the plugin:
    // destruction cancels what is still pending and waits for one that is running.
    void After(Duration delay, std::function<void()> work);
    MediationAdInfo InfoFor(const std::string& adUnitId) const;
    FormatScript& Script(MediationFormat format) { return m_scripts[static_cast<int>(format)]; }

    mutable std::mutex m_mutex;
    std::vector<std::string> m_calls;
    FormatScript m_scripts[2];
    LoadOutcome m_bannerLoad = LoadOutcome::Manual;
    Duration m_bannerDelay{};
    Delivery m_delivery = Delivery::CallingThread;
    std::shared_ptr<IClock> m_clock;
    std::map<std::string, Banner> m_banners;
    std::map<std::string, MediationRect> m_layouts;
    float m_density = 1.0f;
    std::string m_userId;
    std::optional<bool> m_consent;
    std::map<std::string, std::string> m_extraParameters;
    std::vector<std::string> m_initializedIds;
    bool m_initialized = false;
    std::function<void()> m_pendingInitialized;

    MediationFullScreenCallbacks m_callbacks[2];
    MediationBannerCallbacks m_bannerCallbacks;

    // What scheduled runs check before they touch the plugin. The mutex is held while one
    // runs, so destruction waits for it; recursive, as a run may schedule the next one.
    struct Lifetime {
        std::recursive_mutex mutex;
        bool alive = true;
    };
    std::shared_ptr<Lifetime> m_lifetime = std::make_shared<Lifetime>();
    // Timers still pending on their clock, by this plugin's own key.
    std::map<uint64_t, std::pair<std::weak_ptr<IClock>, IClock::TimerId>> m_timers;
    uint64_t m_nextTimer = 0;

    // The plugin thread.
    CallbackThread m_callbackThread{CallbackThread::OnStop::Drain};
};

}  // namespace platform
