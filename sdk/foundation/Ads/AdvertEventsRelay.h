#pragma once

#include "sdk/foundation/Ads/IAdverts.h"

namespace Nuvio::Sdk::Ads {

// Re-raises the outcomes of the facade's three services as the static advert events of
// RavuvEvora::Orbix::Events, with an AdInfo of the ad-unit id, the advert kind and placement
// type Default, always on the main thread (posted there when an outcome arrives elsewhere).
// Listens from construction to destruction.
class AdvertEventsRelay {
public:
    AdvertEventsRelay(IRewardedAds& rewarded, IInterstitialAds& interstitial, IBannerAds& banner);
    ~AdvertEventsRelay();
    AdvertEventsRelay(const AdvertEventsRelay&) = delete;
    AdvertEventsRelay& operator=(const AdvertEventsRelay&) = delete;

private:
    void OnRewardedShown(const IAdInfo& info);
    void OnRewardedShowFailed(const IAdInfo& info);
    void OnRewardedHidden(const IAdInfo& info);
    void OnRewardedRewardEarned(const IAdInfo& info, const IAdReward& reward);
    void OnRewardedAvailabilityChanged(const IAdInfo& info, bool available);
    void OnInterstitialShown(const IAdInfo& info);
    void OnInterstitialShowFailed(const IAdInfo& info);
    void OnInterstitialHidden(const IAdInfo& info);
    void OnInterstitialAvailabilityChanged(const IAdInfo& info, bool available);
    void OnBannerLoaded(const IAdInfo& info);
    void OnBannerLoadFailed(const IAdInfo& info);

    IRewardedAds& m_rewarded;
    IInterstitialAds& m_interstitial;
    IBannerAds& m_banner;
};

}  // namespace Nuvio::Sdk::Ads
