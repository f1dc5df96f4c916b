#pragma once

#include <memory>

#include "sdk/ads/Contract/AdProviders.h"

namespace Nuvio::Sdk::Ads {

// The core's ad analytics: tracks every revenue that a provider of any format reports, as the
// provider made the record (a revenue the plugin could not tell already reads 0 with precision
// "error"), through the bridge's TrackAdRevenue. Subscribes at construction and unsubscribes
// at destruction; the providers may raise from any thread (the bridge posts to the main thread).
class AdRevenueAnalytics {
public:
    AdRevenueAnalytics(std::shared_ptr<IRewardedAdService> rewarded, std::shared_ptr<IInterstitialAdService> interstitial,
                       std::shared_ptr<IBannerAdService> banner);
    ~AdRevenueAnalytics();
    AdRevenueAnalytics(const AdRevenueAnalytics&) = delete;
    AdRevenueAnalytics& operator=(const AdRevenueAnalytics&) = delete;

private:
    void OnRevenuePaid(const RevenueData& revenue);

    std::shared_ptr<IRewardedAdService> m_rewarded;
    std::shared_ptr<IInterstitialAdService> m_interstitial;
    std::shared_ptr<IBannerAdService> m_banner;
};

}  // namespace Nuvio::Sdk::Ads
