#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "sdk/foundation/Ads/IAdInfo.h"
#include "sdk/foundation/Ads/IAdReward.h"

namespace Nuvio::Sdk::Ads::Dummy {

// The advert a dummy event is about. Immutable.
class AdInfo final : public IAdInfo {
public:
    AdInfo(std::string adUnitId, std::optional<std::string> placementName)
        : m_adUnitId(std::move(adUnitId)), m_placementName(std::move(placementName)) {}
    std::string AdUnitId() const override { return m_adUnitId; }
    std::optional<std::string> PlacementName() const override { return m_placementName; }

private:
    std::string m_adUnitId;
    std::optional<std::string> m_placementName;
};

// A reward granted on the rewarded test page; equal when all three members are.
class AdReward final : public IAdReward {
public:
    AdReward(std::string name, int32_t amount, std::string adPlacementName)
        : m_name(std::move(name)), m_amount(amount), m_adPlacementName(std::move(adPlacementName)) {}
    std::string Name() const override { return m_name; }
    int32_t Amount() const override { return m_amount; }
    std::string AdPlacementName() const override { return m_adPlacementName; }
    bool operator==(const AdReward& other) const {
        return m_name == other.m_name && m_amount == other.m_amount && m_adPlacementName == other.m_adPlacementName;
    }
    // "AdReward { Name = coins, Amount = 50, AdPlacementName = shop }"
    std::string ToString() const {
        return "AdReward { Name = " + m_name + ", Amount = " + std::to_string(m_amount) +
               ", AdPlacementName = " + m_adPlacementName + " }";
    }

private:
    std::string m_name;
    int32_t m_amount;
    std::string m_adPlacementName;
};

}  // namespace Nuvio::Sdk::Ads::Dummy
