#pragma once

#include <optional>
#include <string>

namespace Nuvio::Sdk::Ads {

// The advert an event or answer is about: its ad-unit id and the game's placement name
// (none when not known).
class IAdInfo {
public:
    virtual ~IAdInfo() = default;
    virtual std::string AdUnitId() const = 0;
    virtual std::optional<std::string> PlacementName() const = 0;
};

}  // namespace Nuvio::Sdk::Ads
