#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "platform/ads/AdQualityPlugin.h"
#include "platform/tasks/Task.h"
#include "sdk/ads/AdQuality/AppHarbrSdkConfig.h"
#include "sdk/ads/Monitors/AdMonitors.h"
#include "sdk/config/Handles/IConfigHandle.h"
#include "sdk/foundation/Logging/ILogger.h"

namespace Nuvio::Sdk::AppHarbrMax {

enum class AppHarbrFormat { Rewarded, Interstitial, Banner };

// What the three ad-quality monitors share: the configuration read once at Initialize,
// the subscription to the SDK's verdicts and one pending verdict per watched ad unit. A
// loaded advert is held until the SDK has judged it; a blocked one is refused and
// reported as "appharbr_ad_blocked". Main thread.
class AppHarbrMonitorCore {
public:
    AppHarbrMonitorCore(AppHarbrFormat format, std::shared_ptr<Logging::ILogger> logger);
    ~AppHarbrMonitorCore();

    platform::Task<void> Initialize();
    bool CanMonitor() const;
    // Watches the unit on its first load (banners: at every load) and opens a new verdict.
    void BeforeLoad(const std::string& adUnitId, platform::MediationBannerPosition position);
    platform::Task<bool> ValidateLoad(const std::string& adUnitId);
    bool ValidateCanShow(const std::string& adUnitId);
    void Consumed(const std::string& adUnitId);
    const char* AdType() const;
    size_t PendingCount() const { return _analyzedAds.size(); }

private:
    void Subscribe();
    void OnAdAnalyzed(const platform::AdQualityIncident& incident);
    void OnAdBlocked(const platform::AdQualityIncident& incident);
    void Track(const std::string& adUnitId) const;

    AppHarbrFormat m_format;
    std::shared_ptr<Configuration::IConfigHandle<AppHarbrSdkConfig>> _configHandle;
    std::shared_ptr<Logging::ILogger> _logger;
    std::shared_ptr<platform::AdQualityPlugin> m_sdk;
    std::map<std::string, std::shared_ptr<platform::TaskCompletionSource<bool>>> _analyzedAds;
    uint64_t m_analyzedToken = 0, m_blockedToken = 0;
};

// The rewarded and interstitial monitors: the same work over their format's interface.
template <class TMonitor>
class AppHarbrFullScreenAdMonitor : public TMonitor {
public:
    platform::Task<void> Initialize() override { return m_core.Initialize(); }
    platform::Task<void> BeforeAdLoadAsync(const std::string& adUnitId) override {
        m_core.BeforeLoad(adUnitId, platform::MediationBannerPosition::BottomCenter);
        return platform::Task<void>::CompletedTask();
    }
    platform::Task<bool> ValidateAdLoadAsync(const std::string& adUnitId) override { return m_core.ValidateLoad(adUnitId); }
    bool ValidateAdCanShow(const std::string& adUnitId) override { return m_core.ValidateCanShow(adUnitId); }
    bool CanMonitor() const { return m_core.CanMonitor(); }

protected:
    AppHarbrFullScreenAdMonitor(AppHarbrFormat format, std::shared_ptr<Logging::ILogger> logger)
        : m_core(format, std::move(logger)) {}

private:
    AppHarbrMonitorCore m_core;
};

class AppHarbrRewardedAdMonitor final : public AppHarbrFullScreenAdMonitor<MediationMax::IRewardedAdMonitor> {
public:
    AppHarbrRewardedAdMonitor();
};

class AppHarbrInterstitialAdMonitor final : public AppHarbrFullScreenAdMonitor<MediationMax::IInterstitialAdMonitor> {
public:
    AppHarbrInterstitialAdMonitor();
};

class AppHarbrBannerAdMonitor final : public MediationMax::IBannerAdMonitor {
public:
    AppHarbrBannerAdMonitor();
    platform::Task<void> Initialize() override { return m_core.Initialize(); }
    platform::Task<void> BeforeAdLoadAsync(const std::string& adUnitId, const Ads::IReadOnlyBannerStyle& bannerStyle) override;
    platform::Task<bool> ValidateAdLoadAsync(const std::string& adUnitId) override { return m_core.ValidateLoad(adUnitId); }
    void AdLoadConsumed(const std::string& adUnitId) override { m_core.Consumed(adUnitId); }
    bool CanMonitor() const { return m_core.CanMonitor(); }
    static std::string GetMaxBannerPositionName(const Ads::IReadOnlyBannerStyle& bannerStyle);

private:
    AppHarbrMonitorCore m_core;
};

}  // namespace Nuvio::Sdk::AppHarbrMax
