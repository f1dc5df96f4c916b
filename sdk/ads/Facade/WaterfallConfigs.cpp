/*
 * Maps the waterfall settings to named config fields and works out how many rounds a waterfall
 * cycle has and how long to wait before each. The three formats share one field list through
 * DescribeWaterfall, while each is registered as a config type of its own. Out-of-range numbers
 * are clamped when they are used, not when they are read.
 */
#include "sdk/ads/Facade/WaterfallConfigs.h"

#include <algorithm>
#include <cmath>

#include "sdk/config/Catalog/ConfigInfo.h"
#include "sdk/config/Serialization/JsonSerializer.h"

namespace Nuvio::Sdk::Ads {
namespace {
template <class T>
void DescribeWaterfall(Configuration::MemberTable<T>& _table) {
    // The members are the base's, seen as members of T.
    int32_t T::*maxAttempts = &WaterfallConfig::MaxWaterfallAttempts;
    int32_t T::*extraAttempts = &WaterfallConfig::ExtraLoadAttempts;
    WaterfallLoadDelay T::*delay = &WaterfallConfig::ExtraLoadDelay;
    std::vector<WaterfallAdUnit> T::*ads = &WaterfallConfig::Ads;
    // The strings are the field names of the serialised config, so renaming a C++ member is
    // harmless but changing a string is not.
    _table.Field("MaxWaterfallAttempts", maxAttempts);
    _table.Field("ExtraLoadAttempts", extraAttempts);
    _table.Field("ExtraLoadDelay", delay);
    _table.Field("Ads", ads);
}
}  // namespace

void WaterfallAdUnit::DescribeMembers(Configuration::MemberTable<WaterfallAdUnit>& _table) {
    _table.Field("AdUnitId", &WaterfallAdUnit::AdUnitId);
    _table.Field("IsHighValue", &WaterfallAdUnit::IsHighValue);
}

void WaterfallLoadDelay::DescribeMembers(Configuration::MemberTable<WaterfallLoadDelay>& _table) {
    _table.Field("InitialValue", &WaterfallLoadDelay::InitialValue);
    _table.Field("GrowthRate", &WaterfallLoadDelay::GrowthRate);
}

// Compound growth from the second round on. With the defaults 500 and 0.5, round 1 waits 500 ms,
// round 2 750 ms and round 3 1125 ms.
double WaterfallConfig::DelayBeforeRound(int32_t round) const {
    if (round <= 0) return 0;
    // A negative growth counts as 0, so the delay stays level and never shrinks.
    const double growth = std::max(ExtraLoadDelay.GrowthRate, 0.0);
    return std::max(ExtraLoadDelay.InitialValue, 0.0) * std::pow(1.0 + growth, round - 1);
}

// At least one round, whatever the config says: the defaults give 3 + 2 = 5, while 0 and -1 give 1
// + 0 = 1.
int32_t WaterfallConfig::Rounds() const {
    return std::max(MaxWaterfallAttempts, 1) + std::max(ExtraLoadAttempts, 0);
}

void RewardedWaterfallConfig::DescribeMembers(Configuration::MemberTable<RewardedWaterfallConfig>& _table) {
    DescribeWaterfall(_table);
}
void InterstitialWaterfallConfig::DescribeMembers(Configuration::MemberTable<InterstitialWaterfallConfig>& _table) {
    DescribeWaterfall(_table);
}
void BannerWaterfallConfig::DescribeMembers(Configuration::MemberTable<BannerWaterfallConfig>& _table) {
    DescribeWaterfall(_table);
}

void RegisterWaterfallConfigs() {
    Configuration::ConfigInfo::Register<RewardedWaterfallConfig>();
    Configuration::ConfigInfo::Register<InterstitialWaterfallConfig>();
    Configuration::ConfigInfo::Register<BannerWaterfallConfig>();
}

}  // namespace Nuvio::Sdk::Ads
