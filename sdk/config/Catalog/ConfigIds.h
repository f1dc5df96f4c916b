#pragma once

#include <string_view>
#include <vector>

namespace Nuvio::Sdk::Configuration {

// The config ids of the SDK with the full names of their config types. Each config type
// declares its id as `static constexpr const char* ConfigId` (from this table) and joins
// ConfigInfo at start-up; the shipped catalogue holds an object under every id.
class ConfigIds {
public:
    static constexpr const char* Patching = "sdk-config-patching";
    static constexpr const char* Expandable = "sdk-config-expandable";
    static constexpr const char* OpenTelemetryMetrics = "opentelemetry-metrics-config";
    static constexpr const char* OpenTelemetryLogger = "opentelemetry-logger-config";
    static constexpr const char* OpenTelemetryTraces = "opentelemetry-traces-config";
    static constexpr const char* AdLoadAnalytics = "sdk-max-ad-load-event";
    static constexpr const char* AppHarbrSdk = "appharbr-sdk-config";
    static constexpr const char* DummyAds = "sdk-ads-dummy";
    static constexpr const char* RewardedWaterfall = "sdk-ads-rewarded-waterfall";
    static constexpr const char* InterstitialWaterfall = "sdk-ads-interstitial-waterfall";
    static constexpr const char* BannerWaterfall = "sdk-ads-banner-waterfall";
    static constexpr const char* AdProviderSelection = "sdk-ads-ad-provider-selection";
    static constexpr const char* AdPolicies = "sdk-ad-policies";
    static constexpr const char* AttributionAdView = "sdk-attribution-ad-view";
    static constexpr const char* AttributionSampling = "sdk-attribution-sampling";
    static constexpr const char* AnalyticsSampling = "sdk-analytics-sampling";
    static constexpr const char* Privacy = "nuvio-privacy-config";
    static constexpr const char* EventBatching = "sdk-event-batching-config";
    static constexpr const char* Logger = "sdk-logger";
    static constexpr const char* FirebaseBridge = "sdk-firebase-bridge";

    struct Entry {
        std::string_view Id;
        std::string_view TypeFullName;
        bool CanCreateManually;
    };
    // Every id above, in this order.
    static const std::vector<Entry>& All();
};

}  // namespace Nuvio::Sdk::Configuration
