#pragma once

#include <memory>
#include <string>

#include "platform/tasks/Task.h"
#include "sdk/foundation/Delegates/DelegateList.h"
#include "sdk/foundation/Orbix/Internal/Analytics/AnalyticsEvent.h"

namespace Nuvio::Sdk::MediationMax {

// What the ad mediation needs of the SDK core's analytics.
class IExternalAnalytics {
public:
    virtual ~IExternalAnalytics() = default;
    // Raised on the main thread when the banners' custom data must be rebuilt.
    virtual Foundation::DelegateList<>& CustomBannerDataInvalidated() = 0;
    virtual std::string UserId() = 0;
    virtual platform::Task<void> Initialize() = 0;
    virtual void TrackEvent(std::shared_ptr<const RavuvEvora::Orbix::Internal::Analytics::AnalyticsEvent> e) = 0;
    virtual std::string GetCustomFullScreenAdDataFor(const std::string& adUnitId, const std::string& adPlacementName) = 0;
    virtual std::string GetCustomBannerDataFor(const std::string& adUnitId, const std::string& placementName) = 0;
};

// The adapter over the SDK core: its user id, its first initialisation step, its tracker,
// and the values of the custom data. Main thread.
class NuvioSdkAnalytics final : public IExternalAnalytics {
public:
    NuvioSdkAnalytics() = default;
    // The change subscriptions live as long as the adapter (one per process in the SDK).
    ~NuvioSdkAnalytics() override;
    NuvioSdkAnalytics(const NuvioSdkAnalytics&) = delete;
    NuvioSdkAnalytics& operator=(const NuvioSdkAnalytics&) = delete;
    Foundation::DelegateList<>& CustomBannerDataInvalidated() override { return _customBannerDataInvalidated; }
    std::string UserId() override;
    // Waits for the core's first initialisation step, then follows the variant-testing id
    // and the segments (each change invalidates the banners' custom data). Once.
    platform::Task<void> Initialize() override;
    void TrackEvent(std::shared_ptr<const RavuvEvora::Orbix::Internal::Analytics::AnalyticsEvent> e) override;
    std::string GetCustomFullScreenAdDataFor(const std::string& adUnitId, const std::string& adPlacementName) override;
    std::string GetCustomBannerDataFor(const std::string& adUnitId, const std::string& placementName) override;

private:
    void OnVariaxIdChanged(std::string value);
    void OnIdentifiersChanged();

    Foundation::DelegateList<> _customBannerDataInvalidated{"CustomBannerDataInvalidated", "Nuvio.Sdk.MediationMax"};
    bool _initialized = false;
};

}  // namespace Nuvio::Sdk::MediationMax
