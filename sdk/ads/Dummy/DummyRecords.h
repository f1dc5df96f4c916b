#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "sdk/ads/Contract/AdRecords.h"

namespace Nuvio::Sdk::Ads::Dummy {

// The advert a dummy event is about: the contract's record.
using AdInfo = MediationMax::AdInfo;

// A reward granted on the rewarded test page; equal when all three members are.
class AdReward final : public MediationMax::AdReward {
public:
    using MediationMax::AdReward::AdReward;
    bool operator==(const AdReward& other) const {
        return Name() == other.Name() && Amount() == other.Amount() && AdPlacementName() == other.AdPlacementName();
    }
    // "AdReward { Name = coins, Amount = 50, AdPlacementName = shop }"
    std::string ToString() const {
        return "AdReward { Name = " + Name() + ", Amount = " + std::to_string(Amount()) +
               ", AdPlacementName = " + AdPlacementName() + " }";
    }
};

}  // namespace Nuvio::Sdk::Ads::Dummy
