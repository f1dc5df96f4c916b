#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "sdk/config/Catalog/ConfigIds.h"

namespace Nuvio::Sdk::Configuration {
template <class T>
class MemberTable;
}

namespace Nuvio::Sdk::Ads {

// One ad unit of a waterfall.
struct WaterfallAdUnit {
    std::string AdUnitId;
    bool IsHighValue = false;
    static void DescribeMembers(Configuration::MemberTable<WaterfallAdUnit>& _table);
};

// The wait before a new round of the waterfall: InitialValue milliseconds, growing by
// GrowthRate (0.5: half as long again) at each further round.
struct WaterfallLoadDelay {
    double InitialValue = 500;
    double GrowthRate = 0.5;
    static void DescribeMembers(Configuration::MemberTable<WaterfallLoadDelay>& _table);
};

// A format's waterfall: its ad units, tried one at a time in this order; a round that loads
// nothing is followed, after the round's delay, by another, up to MaxWaterfallAttempts +
// ExtraLoadAttempts rounds; then the waterfall rests for the longest delay and starts again.
struct WaterfallConfig {
    int32_t MaxWaterfallAttempts = 3;
    int32_t ExtraLoadAttempts = 2;
    WaterfallLoadDelay ExtraLoadDelay;
    std::vector<WaterfallAdUnit> Ads;

    // Milliseconds before round `round` (0 for the first).
    double DelayBeforeRound(int32_t round) const;
    int32_t Rounds() const;
};

class RewardedWaterfallConfig : public WaterfallConfig {
public:
    static constexpr const char* ConfigId = Configuration::ConfigIds::RewardedWaterfall;
    static void DescribeMembers(Configuration::MemberTable<RewardedWaterfallConfig>& _table);
};
class InterstitialWaterfallConfig : public WaterfallConfig {
public:
    static constexpr const char* ConfigId = Configuration::ConfigIds::InterstitialWaterfall;
    static void DescribeMembers(Configuration::MemberTable<InterstitialWaterfallConfig>& _table);
};
class BannerWaterfallConfig : public WaterfallConfig {
public:
    static constexpr const char* ConfigId = Configuration::ConfigIds::BannerWaterfall;
    static void DescribeMembers(Configuration::MemberTable<BannerWaterfallConfig>& _table);
};

// Registers the three waterfall config types with the catalogue (again: no change).
void RegisterWaterfallConfigs();

}  // namespace Nuvio::Sdk::Ads
