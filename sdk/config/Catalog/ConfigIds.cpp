/*
 * Holds the fixed table that pairs config ids with config type names and a manual-creation flag.
 * Callers share one list, built on the first call. It is plain data: nothing here registers a type
 * or reads the catalogue.
 */
#include "sdk/config/Catalog/ConfigIds.h"

namespace Nuvio::Sdk::Configuration {

const std::vector<ConfigIds::Entry>& ConfigIds::All() {
    // The views point at string literals, so copied entries stay valid for the whole run. Nothing
    // derives these rows from the header: a new id needs its row added by hand, in the header's
    // order. The false of the first two rows matches what ConfigInfo::EnsureBuiltInTypes
    // registers.
    static const std::vector<Entry> entries = {
        {Patching, "Nuvio.Sdk.Configuration.PatchingConfig", false},
        {Expandable, "Nuvio.Sdk.Configuration.ExpandableConfig", false},
        {OpenTelemetryMetrics, "Nuvio.Sdk.OpenTelemetry.OpenTelemetryMetricsConfig", true},
        {OpenTelemetryLogger, "Nuvio.Sdk.OpenTelemetry.OtelLoggerConfig", true},
        {OpenTelemetryTraces, "Nuvio.Sdk.OpenTelemetry.Traces.OpenTelemetryTracesConfig", true},
        {AdLoadAnalytics, "Nuvio.Sdk.MediationMax.AdLoadAnalyticsConfig", true},
        {AppHarbrSdk, "Nuvio.Sdk.AppHarbrMax.AppHarbrSdkConfig", true},
        {DummyAds, "Nuvio.Sdk.Ads.Dummy.DummyAdsConfig", true},
        {RewardedWaterfall, "Nuvio.Sdk.Ads.RewardedWaterfallConfig", true},
        {InterstitialWaterfall, "Nuvio.Sdk.Ads.InterstitialWaterfallConfig", true},
        {BannerWaterfall, "Nuvio.Sdk.Ads.BannerWaterfallConfig", true},
        {AdProviderSelection, "Nuvio.Sdk.Ads.AdProviderSelectionConfig", true},
        {AdPolicies, "Nuvio.Sdk.Ads.AdPolicyConfig", false},
        {AttributionAdView, "RavuvEvora.Orbix.AttributionConfig", true},
        {AttributionSampling, "RavuvEvora.Orbix.AttributionSamplingConfig", true},
        {AnalyticsSampling, "RavuvEvora.Orbix.EventSampling.AnalyticsSamplingConfig", true},
        {Privacy, "RavuvEvora.Orbix.Privacy.PrivacyConfig", true},
        {EventBatching, "Nuvio.Sdk.Analytics.NuvioAnalytics.EventBatchingConfig", true},
        {Logger, "Nuvio.Sdk.Logging.LoggerConfig", true},
        {FirebaseBridge, "RavuvEvora.Orbix.FirebaseBridgeSettings", true},
    };
    return entries;
}

}  // namespace Nuvio::Sdk::Configuration
