#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ads/MediationPlugin.h"
#include "platform/tasks/Task.h"
#include "sdk/ads/Analytics/AdAnalytics.h"
#include "sdk/ads/Contract/AdProviders.h"
#include "sdk/ads/Contract/AdRecords.h"
#include "sdk/ads/Monitors/AdMonitorBundles.h"
#include "sdk/ads/Providers/PluginCallbackGuard.h"
#include "sdk/foundation/Logging/ILogger.h"

namespace Nuvio::Sdk::MediationMax {

// A banner created by the provider and not destroyed.
struct BannerInfo {
    std::shared_ptr<const Ads::IReadOnlyBannerStyle> BannerStyle;
    bool IsShown = false;
    std::string PlacementName;
};

// Banners over the ad-mediation plugin: created, styled, shown, hidden and destroyed by ad
// unit id, the banner monitors around every load, the banner analytics, each banner's
// custom data kept current, and the plugin's layout turned into screen pixels. Banner
// revenue is not reported (AdRevenuePaid accepts handlers and never raises).
class ApplovinMaxBannerAdProvider final : public Ads::IBannerAdService {
public:
    using AdInfoEvent = Ads::AdEvent<const Ads::IAdInfo&>;

    ApplovinMaxBannerAdProvider(std::shared_ptr<Logging::ILogger> logger,
                                std::shared_ptr<IMaxInitializer> maxInitializer,
                                std::shared_ptr<AdAnalytics> analyticsController,
                                std::vector<std::shared_ptr<IBannerAdMonitor>> adMonitors,
                                std::shared_ptr<platform::MediationPlugin> plugin = platform::MediationPlugin::Instance());
    ~ApplovinMaxBannerAdProvider() override;

    platform::Task<void> InitializeAsync() override;
    bool CanShowAd(const std::string& adId) override { return Find(adId) != nullptr; }
    // ShowAd, HideAd and SetAdStyle throw std::out_of_range for an ad unit without a banner.
    void ShowAd(const std::string& adId) override;
    void HideAd(const std::string& adId) override;
    void DestroyAd(const std::string& adId) override;
    const Ads::IReadOnlyBannerStyle* GetAdStyle(const std::string& adId) override;
    void SetAdStyle(const std::string& adId, const Ads::IReadOnlyBannerStyle& style) override;
    platform::Task<bool> LoadAdAsync(const std::string& adUnitId, const std::string& placementName,
                                     const Ads::IReadOnlyBannerStyle& style) override;
    Ads::AdRect GetAdRect(const std::string& adId) override;

    AdInfoEvent& AdLoaded() override { return m_adLoaded; }
    AdInfoEvent& AdLoadFailed() override { return m_adLoadFailed; }
    AdInfoEvent& AdClicked() override { return m_adClicked; }
    Ads::AdEvent<const Ads::RevenueData&>& AdRevenuePaid() override { return m_adRevenuePaid; }

    static platform::MediationBannerPosition GetMaxBannerPosition(Ads::BannerPosition position);

private:
    platform::Task<bool> RunLoad(std::string adUnitId, std::string placementName, Ads::BannerStyle style);
    platform::Task<bool> DoLoadAsync(std::string adUnitId, std::string placementName, Ads::BannerStyle style);
    platform::Task<bool> TryLoadAd(std::string adUnitId, std::string placementName, Ads::BannerStyle style);
    void InvokeAdEvent(AdInfoEvent& ev, const std::string& adUnitId);
    void UpdateCustomBannerData(const std::string& adUnitId, const std::string& placementName);
    void UpdateAllCustomBannerData();
    void SubscribePluginCallbacks();
    // The entry of the ad unit, or null.
    BannerInfo* Find(const std::string& adId);
    // The entry of the ad unit; std::out_of_range when there is none.
    BannerInfo& Entry(const std::string& adId);

    AdInfoEvent m_adLoaded, m_adLoadFailed, m_adClicked;
    Ads::AdEvent<const Ads::RevenueData&> m_adRevenuePaid;

    std::shared_ptr<AdAnalytics> _analyticsController;
    std::shared_ptr<Logging::ILogger> _logger;
    std::shared_ptr<IMaxInitializer> _maxInitializer;
    BannerAdMonitorBundle _bannerAdMonitor;
    // In creation order, so that a renewal of the custom data follows the table's order.
    std::vector<std::pair<std::string, BannerInfo>> _createdBanners;
    std::shared_ptr<platform::MediationPlugin> m_plugin;
    std::shared_ptr<platform::TaskCompletionSource<bool>> m_pendingLoad;
    bool m_invalidationSubscribed = false;
    PluginCallbackGuard m_callbacks;
};

}  // namespace Nuvio::Sdk::MediationMax
