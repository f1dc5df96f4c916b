#pragma once

#include <cstdint>
#include <string>

namespace RavuvEvora::Orbix {

enum class AdType : int32_t {
    Undefined = 0,
    Video = 1,
    RewardedVideo = 2,
    Playable = 3,
    Interstitial = 4,
    OfferWall = 5,
    Banner = 6
};
enum class AdPlacementType : int32_t { HighValue = 0, Default = 1, User = 2 };

const char* ToString(AdType type);
const char* ToString(AdPlacementType type);

// The advert that a static advert event is about.
struct AdInfo {
    // The ad-unit id of the advert.
    std::string PlacementId;
    ::RavuvEvora::Orbix::AdType AdType = ::RavuvEvora::Orbix::AdType::Undefined;
    ::RavuvEvora::Orbix::AdPlacementType AdPlacementType = ::RavuvEvora::Orbix::AdPlacementType::Default;

    // "[<AdType> - <PlacementId> - <AdPlacementType>]", enumerations by member name.
    std::string ToString() const;
    bool operator==(const AdInfo&) const = default;
};

// The reward of a rewarded advert, as the static advert events carry it.
struct VideoAdReward {
    std::string rewardName;
    int32_t rewardAmount = 0;
    std::string placementName;
    bool operator==(const VideoAdReward&) const = default;
};

// One advert revenue report; every text starts empty.
struct AdRevenueData {
    std::string AdPlatform;
    std::string Currency;
    double Revenue = 0;
    std::string NetworkName;
    std::string AdType;
    std::string AdGroupType;
    std::string ImpressionId;
    std::string AdPlacamentName;
    std::string AdUnitId;
    std::string AdUnitName;
    std::string AdGroupId;
    std::string AdGroupName;
    std::string AdGroupPriority;
    std::string Precision;
    std::string PlacementId;
};

}  // namespace RavuvEvora::Orbix
