#pragma once

#include <string_view>

namespace RavuvEvora::Orbix {

// The legacy advert operations. Outcomes arrive as the static advert events. Before the SDK
// is initialised they do nothing and availability answers false. An empty placement id
// means none (the default banner).
class IOrbixAds {
public:
    virtual ~IOrbixAds() = default;
    // Do nothing: the facade loads adverts by itself.
    virtual void LoadHighValueRewardedVideoAd() = 0;
    virtual void LoadHighValueInterstitial() = 0;
    virtual bool IsHighValueInterstitialAvailable() = 0;
    virtual void ShowHighValueInterstitial(std::string_view placementName) = 0;
    virtual void ShowInterstitial(std::string_view placementName, std::string_view placementId = {}) = 0;
    virtual void ShowBanner(std::string_view placementId = {}) = 0;
    virtual void DestroyBanner(std::string_view placementId = {}) = 0;
};

}  // namespace RavuvEvora::Orbix
