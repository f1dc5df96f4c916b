#pragma once

#include <memory>

#include "sdk/foundation/Ads/AdvertEventsRelay.h"
#include "sdk/foundation/Ads/IAdverts.h"

namespace Nuvio::Sdk::Ads {

// The advert facade: the rewarded, interstitial and banner services (a format whose service
// is not given answers "no advert available"), and the relay that turns their outcomes into
// the static advert events. The ad-mediation layer plugs its services in here.
class Adverts final : public IAdverts {
public:
    Adverts(std::shared_ptr<IRewardedAds> rewarded = nullptr, std::shared_ptr<IInterstitialAds> interstitial = nullptr,
            std::shared_ptr<IBannerAds> banner = nullptr);
    ~Adverts() override;

    IRewardedAds& Rewarded() override { return *m_rewarded; }
    IInterstitialAds& Interstitial() override { return *m_interstitial; }
    IBannerAds& Banner() override { return *m_banner; }

private:
    std::shared_ptr<IRewardedAds> m_rewarded;
    std::shared_ptr<IInterstitialAds> m_interstitial;
    std::shared_ptr<IBannerAds> m_banner;
    std::unique_ptr<AdvertEventsRelay> m_relay;
};

}  // namespace Nuvio::Sdk::Ads
