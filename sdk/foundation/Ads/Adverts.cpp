/*
 * Wires the three advert services together, putting a failing implementation wherever the caller
 * passed null, so the accessors can dereference without a check.
 */
#include "sdk/foundation/Ads/Adverts.h"

#include "sdk/foundation/Ads/UnavailableBannerAds.h"
#include "sdk/foundation/Ads/UnavailableInterstitialAds.h"
#include "sdk/foundation/Ads/UnavailableRewardedAds.h"

namespace Nuvio::Sdk::Ads {

// The relay keeps references into the services, so it is built last and, as the last member,
// destroyed first.
Adverts::Adverts(std::shared_ptr<IRewardedAds> rewarded, std::shared_ptr<IInterstitialAds> interstitial,
                 std::shared_ptr<IBannerAds> banner)
    : m_rewarded(rewarded ? std::move(rewarded) : std::make_shared<UnavailableRewardedAds>()),
      m_interstitial(interstitial ? std::move(interstitial) : std::make_shared<UnavailableInterstitialAds>()),
      m_banner(banner ? std::move(banner) : std::make_shared<UnavailableBannerAds>()),
      m_relay(std::make_unique<AdvertEventsRelay>(*m_rewarded, *m_interstitial, *m_banner)) {}

Adverts::~Adverts() = default;

}  // namespace Nuvio::Sdk::Ads
