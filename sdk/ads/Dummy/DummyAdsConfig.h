#pragma once

#include <chrono>

#include "sdk/config/Catalog/ConfigIds.h"

namespace Nuvio::Sdk::Configuration {
template <class T>
class MemberTable;
}

namespace Nuvio::Sdk::Ads::Dummy {

// How the dummy providers load; config id "sdk-ads-dummy". Read anew at every load.
class DummyAdsConfig {
public:
    static constexpr const char* ConfigId = Configuration::ConfigIds::DummyAds;
    using Seconds = std::chrono::duration<double>;

    // Loads show a prompt instead of waiting silently.
    bool ShowAdPrompts = false;
    float BannerLoadDurationInSeconds = 2;
    float InterstitialLoadDurationInSeconds = 2;
    float RewardedLoadDurationInSeconds = 3;

    // The durations, negative values taken as 0.
    Seconds BannerLoadDuration() const { return Clamp(BannerLoadDurationInSeconds); }
    Seconds InterstitialLoadDuration() const { return Clamp(InterstitialLoadDurationInSeconds); }
    Seconds RewardedLoadDuration() const { return Clamp(RewardedLoadDurationInSeconds); }

    static void DescribeMembers(Configuration::MemberTable<DummyAdsConfig>& _table);

private:
    static Seconds Clamp(float seconds) { return Seconds(seconds > 0 ? seconds : 0.0); }
};

void RegisterDummyAdsConfigs();

}  // namespace Nuvio::Sdk::Ads::Dummy

namespace Nuvio::Sdk::Ads {

// Which providers serve; config id "sdk-ads-ad-provider-selection". Dummy adverts serve in
// the editor by default, on a device only when forced, and never in a release build.
class AdProviderSelectionConfig {
public:
    static constexpr const char* ConfigId = Configuration::ConfigIds::AdProviderSelection;
    bool ForceDummyAdsInEditor = true;
    bool ForceDummyAdsOnDevice = false;
    static void DescribeMembers(Configuration::MemberTable<AdProviderSelectionConfig>& _table);
};

}  // namespace Nuvio::Sdk::Ads
