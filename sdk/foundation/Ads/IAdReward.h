#pragma once

#include <cstdint>
#include <string>

namespace Nuvio::Sdk::Ads {

// The reward a rewarded advert granted.
class IAdReward {
public:
    virtual ~IAdReward() = default;
    virtual std::string Name() const = 0;
    virtual int32_t Amount() const = 0;
    virtual std::string AdPlacementName() const = 0;
};

}  // namespace Nuvio::Sdk::Ads
