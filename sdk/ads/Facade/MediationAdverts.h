#pragma once

#include <memory>

#include "platform/tasks/IClock.h"
#include "platform/tasks/Task.h"
#include "sdk/ads/Contract/AdProviders.h"
#include "sdk/ads/Facade/AdRevenueAnalytics.h"
#include "sdk/ads/Facade/PolicyBasedBannerAdProvider.h"
#include "sdk/ads/Facade/PolicyBasedFullScreenAds.h"
#include "sdk/config/Catalog/IConfigService.h"
#include "sdk/foundation/Ads/Adverts.h"

namespace Nuvio::Sdk::Ads {

// The advert facade over the three providers of a service provider: the facade services of
// the formats, the Adverts facade that the game reaches through Orbix::Ads, and their
// initialisation in the facade's order (rewarded, then interstitial, then banner, each
// awaited before the next; each first initialises its provider, then loads), and the revenue
// analytics over the three providers.
class MediationAdverts {
public:
    MediationAdverts(std::shared_ptr<IRewardedAdService> rewarded, std::shared_ptr<IInterstitialAdService> interstitial,
                     std::shared_ptr<IBannerAdService> banner, Configuration::IConfigService& configService,
                     std::shared_ptr<Logging::ILogger> logger, std::shared_ptr<platform::IClock> clock = nullptr);

    const std::shared_ptr<Adverts>& Facade() const { return m_facade; }
    // Holds the services weakly while it waits: released adverts are freed even when a
    // provider's initialisation never ends, and the remaining formats are then skipped.
    platform::Task<void> InitializeAsync();

    const std::shared_ptr<PolicyBasedRewardedAds>& Rewarded() const { return m_rewarded; }
    const std::shared_ptr<PolicyBasedInterstitialAds>& Interstitial() const { return m_interstitial; }
    const std::shared_ptr<PolicyBasedBannerAdProvider>& Banner() const { return m_banner; }

private:
    static platform::Task<void> InitializeFormats(std::weak_ptr<PolicyBasedRewardedAds> rewarded,
                                                  std::weak_ptr<PolicyBasedInterstitialAds> interstitial,
                                                  std::weak_ptr<PolicyBasedBannerAdProvider> banner);

    std::shared_ptr<PolicyBasedRewardedAds> m_rewarded;
    std::shared_ptr<PolicyBasedInterstitialAds> m_interstitial;
    std::shared_ptr<PolicyBasedBannerAdProvider> m_banner;
    std::shared_ptr<Adverts> m_facade;
    std::unique_ptr<AdRevenueAnalytics> m_revenue;
};

}  // namespace Nuvio::Sdk::Ads
