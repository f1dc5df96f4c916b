/*
 * Ties the fields of the ad-quality configuration to their names in the configuration data and
 * registers the type with the catalogue.
 */
#include "sdk/ads/AdQuality/AppHarbrSdkConfig.h"

#include "sdk/config/Catalog/ConfigInfo.h"
#include "sdk/config/Serialization/JsonSerializer.h"

namespace Nuvio::Sdk::AppHarbrMax {

void AppHarbrSdkConfig::DescribeMembers(Configuration::MemberTable<AppHarbrSdkConfig>& _table) {
    // The text is the external name and the pointer the field it belongs to, so renaming the C++
    // field alone leaves existing configuration data valid.
    _table.Field("Enabled", &AppHarbrSdkConfig::Enabled);
    _table.Field("AndroidApiKey", &AppHarbrSdkConfig::AndroidApiKey);
    _table.Field("IosApiKey", &AppHarbrSdkConfig::IosApiKey);
    _table.Field("IsDebug", &AppHarbrSdkConfig::IsDebug);
    _table.Field("MonitorRewardedAds", &AppHarbrSdkConfig::MonitorRewardedAds);
    _table.Field("MonitorInterstitialAds", &AppHarbrSdkConfig::MonitorInterstitialAds);
    _table.Field("MonitorBannerAds", &AppHarbrSdkConfig::MonitorBannerAds);
}

void RegisterAppHarbrConfig() { Configuration::ConfigInfo::Register<AppHarbrSdkConfig>(); }

}  // namespace Nuvio::Sdk::AppHarbrMax
