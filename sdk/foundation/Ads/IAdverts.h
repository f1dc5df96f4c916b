/*
 * Gives callers one access point to the advert services, returned by reference, so an
 * implementation must always have one to return.
 */
#pragma once

#include "sdk/foundation/Ads/IBannerAds.h"
#include "sdk/foundation/Ads/IInterstitialAds.h"
#include "sdk/foundation/Ads/IRewardedAds.h"

namespace Nuvio::Sdk::Ads {

// The advert facade.
class IAdverts {
public:
    virtual ~IAdverts() = default;
    virtual IRewardedAds& Rewarded() = 0;
    virtual IInterstitialAds& Interstitial() = 0;
    virtual IBannerAds& Banner() = 0;
};

}  // namespace Nuvio::Sdk::Ads
