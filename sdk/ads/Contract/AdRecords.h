#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "sdk/foundation/Ads/IAdInfo.h"
#include "sdk/foundation/Ads/IAdReward.h"

namespace Nuvio::Sdk::MediationMax {

// The advert an event or answer is about. Immutable; every event gets a new record.
class AdInfo final : public Ads::IAdInfo {
public:
    AdInfo(std::string adUnitId, std::optional<std::string> placementName)
        : m_adUnitId(std::move(adUnitId)), m_placementName(std::move(placementName)) {}
    std::string AdUnitId() const override { return m_adUnitId; }
    std::optional<std::string> PlacementName() const override { return m_placementName; }

private:
    std::string m_adUnitId;
    std::optional<std::string> m_placementName;
};

// The reward a rewarded advert granted. Immutable.
class AdReward : public Ads::IAdReward {
public:
    AdReward(std::string name, int32_t amount, std::string adPlacementName)
        : m_name(std::move(name)), m_amount(amount), m_adPlacementName(std::move(adPlacementName)) {}
    std::string Name() const override { return m_name; }
    int32_t Amount() const override { return m_amount; }
    std::string AdPlacementName() const override { return m_adPlacementName; }

private:
    std::string m_name;
    int32_t m_amount;
    std::string m_adPlacementName;
};

}  // namespace Nuvio::Sdk::MediationMax
