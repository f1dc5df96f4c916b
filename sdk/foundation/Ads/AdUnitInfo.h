/*
 * Carries an ad unit id and an optional placement name, both fixed at construction; the getters
 * return copies, which stay valid after the object is gone.
 */
#pragma once

#include <optional>
#include <string>

#include "sdk/foundation/Ads/IAdInfo.h"

namespace Nuvio::Sdk::Ads {

// A plain immutable IAdInfo.
class AdUnitInfo final : public IAdInfo {
public:
    AdUnitInfo(std::string adUnitId, std::optional<std::string> placementName)
        : m_AdUnitId(std::move(adUnitId)), m_PlacementName(std::move(placementName)) {}
    std::string AdUnitId() const override { return m_AdUnitId; }
    std::optional<std::string> PlacementName() const override { return m_PlacementName; }

private:
    std::string m_AdUnitId;
    std::optional<std::string> m_PlacementName;
};

}  // namespace Nuvio::Sdk::Ads
