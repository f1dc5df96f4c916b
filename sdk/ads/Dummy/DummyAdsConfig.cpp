/*
 * Ties the two dummy advert configuration types to their serialised keys and registers both types
 * with the configuration catalogue. Each DescribeMembers pairs a key with the data member it
 * fills.
 */
#include "sdk/ads/Dummy/DummyAdsConfig.h"

#include "sdk/config/Catalog/ConfigInfo.h"
#include "sdk/config/Serialization/JsonSerializer.h"

namespace Nuvio::Sdk::Ads {

// The string is the key, so a member can be renamed here without changing the key it is bound to.
void AdProviderSelectionConfig::DescribeMembers(Configuration::MemberTable<AdProviderSelectionConfig>& _table) {
    _table.Field("ForceDummyAdsInEditor", &AdProviderSelectionConfig::ForceDummyAdsInEditor);
    _table.Field("ForceDummyAdsOnDevice", &AdProviderSelectionConfig::ForceDummyAdsOnDevice);
}

namespace Dummy {

// The raw floats are bound, so a negative value is stored as it is and becomes 0 only when read
// through the duration methods.
void DummyAdsConfig::DescribeMembers(Configuration::MemberTable<DummyAdsConfig>& _table) {
    _table.Field("ShowAdPrompts", &DummyAdsConfig::ShowAdPrompts);
    _table.Field("BannerLoadDurationInSeconds", &DummyAdsConfig::BannerLoadDurationInSeconds);
    _table.Field("InterstitialLoadDurationInSeconds", &DummyAdsConfig::InterstitialLoadDurationInSeconds);
    _table.Field("RewardedLoadDurationInSeconds", &DummyAdsConfig::RewardedLoadDurationInSeconds);
}

void RegisterDummyAdsConfigs() {
    Configuration::ConfigInfo::Register<DummyAdsConfig>();
    Configuration::ConfigInfo::Register<AdProviderSelectionConfig>();
}

}  // namespace Dummy
}  // namespace Nuvio::Sdk::Ads
