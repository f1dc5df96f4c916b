#pragma once

#include <memory>
#include <optional>
#include <string>

#include "engine/Event.h"
#include "platform/ads/MediationPlugin.h"
#include "platform/tasks/Task.h"
#include "sdk/ads/Analytics/AdLoadAnalyticsConfig.h"
#include "sdk/ads/Analytics/AnalyticsHelper.h"
#include "sdk/ads/Analytics/IExternalAnalytics.h"
#include "sdk/config/Catalog/IConfigService.h"
#include "sdk/foundation/Orbix/AdInfo.h"

namespace Nuvio::Sdk::MediationMax {

// The ad-funnel analytics of one format: load started, succeeded and failed (with the load
// time and the waterfall when the configuration asks for them), how long a full-screen
// advert stayed on screen, and at the next start whether the last run ended with a
// full-screen advert on screen; and the custom data of every show. The configuration is
// read at every use, and a new one is adopted as soon as it is announced. Nothing here
// throws to the provider: a failure to track is written to the engine's error log. Main thread.
class AdAnalytics {
public:
    AdAnalytics(std::shared_ptr<IExternalAnalytics> externalAnalytics, Configuration::IConfigService& configService,
                RavuvEvora::Orbix::AdType adType);

    // Reports a previous run killed during an advert, then waits for the adapter.
    platform::Task<void> Initialize();

    void RegisterAdLoadStarted(const std::string& placementId);
    void RegisterAdLoaded(const std::string& placementId, const platform::MediationAdInfo& info);
    void RegisterAdLoadFailed(const std::string& placementId, const std::optional<platform::MediationErrorInfo>& error);
    void RegisterAdDisplayed(const std::string& adUnitId) { _helper.StartAdDurationTimer(adUnitId); }
    void RegisterAdClicked(const std::string& placementId) { _helper.MarkAdAsClicked(placementId); }
    void RegisterAdHidden(const std::string& adUnitId, const platform::MediationAdInfo& info);
    void RegisterAdDuration(const std::string& placementId, const std::string& networkName);
    void StartTrackingAppKilledDuringAd(const std::string& placementId);
    void RegisterAdShowStarted(const std::string& adUnitId) { StartTrackingAppKilledDuringAd(adUnitId); }
    void StopTrackingAppKilledDuringAd(const std::string& placementId) { _helper.ClearAppKilledDuringAdData(placementId); }
    void RegisterAdDisplayFailed(const std::string& adUnitId) { StopTrackingAppKilledDuringAd(adUnitId); }

    std::string MakeFullScreenAdCustomData(const std::string& adUnitId, const std::string& placementName);
    std::string MakeBannerAdCustomData(const std::string& adUnitId, const std::string& placementName);

    Foundation::DelegateList<>& CustomBannerDataInvalidated() { return _externalAnalytics->CustomBannerDataInvalidated(); }
    RavuvEvora::Orbix::AdType Format() const { return _adType; }

private:
    std::shared_ptr<const AdLoadAnalyticsConfig> Config() const { return _configHandle->Config(); }
    void Track(std::shared_ptr<const RavuvEvora::Orbix::Internal::Analytics::AnalyticsEvent> e, const char* what);

    std::shared_ptr<IExternalAnalytics> _externalAnalytics;
    RavuvEvora::Orbix::AnalyticsHelper _helper;
    RavuvEvora::Orbix::AdType _adType;
    std::shared_ptr<Configuration::IConfigHandle<AdLoadAnalyticsConfig>> _configHandle;
    engine::Subscription _configUpdates;
};

}  // namespace Nuvio::Sdk::MediationMax
