#pragma once

#include <string>

#include "sdk/config/Catalog/ConfigIds.h"

namespace Nuvio::Sdk::Configuration {
template <class T>
class MemberTable;
}

namespace Nuvio::Sdk::AppHarbrMax {

// Switches the ad-quality SDK and each format's monitor on or off and carries the SDK's
// keys; config id "appharbr-sdk-config". The keys come only from configuration: without a
// key for the running platform the SDK is not started.
class AppHarbrSdkConfig {
public:
    static constexpr const char* ConfigId = Configuration::ConfigIds::AppHarbrSdk;

    bool Enabled = true;
    std::string AndroidApiKey;
    std::string IosApiKey;
    bool IsDebug = false;
    bool MonitorRewardedAds = true;
    bool MonitorInterstitialAds = true;
    bool MonitorBannerAds = true;

    static void DescribeMembers(Configuration::MemberTable<AppHarbrSdkConfig>& _table);
};

// Registers the config type with the catalogue (again: no change).
void RegisterAppHarbrConfig();

}  // namespace Nuvio::Sdk::AppHarbrMax
