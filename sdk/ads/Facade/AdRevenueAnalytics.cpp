/*
 * Passes each revenue event of the three advert services on to the analytics bridge. The
 * constructor adds one shared handler to every service it is given and the destructor removes it
 * again. The services are held by shared pointers in between, so they still exist when the handler
 * is removed.
 */
#include "sdk/ads/Facade/AdRevenueAnalytics.h"

#include "sdk/foundation/Orbix/Orbix.h"

namespace Nuvio::Sdk::Ads {

AdRevenueAnalytics::AdRevenueAnalytics(std::shared_ptr<IRewardedAdService> rewarded,
                                       std::shared_ptr<IInterstitialAdService> interstitial,
                                       std::shared_ptr<IBannerAdService> banner)
    : m_rewarded(std::move(rewarded)), m_interstitial(std::move(interstitial)), m_banner(std::move(banner)) {
    // A null service is accepted and left out, here and in the destructor.
    if (m_rewarded) m_rewarded->AdRevenuePaid().Add(this, &AdRevenueAnalytics::OnRevenuePaid);
    if (m_interstitial) m_interstitial->AdRevenuePaid().Add(this, &AdRevenueAnalytics::OnRevenuePaid);
    if (m_banner) m_banner->AdRevenuePaid().Add(this, &AdRevenueAnalytics::OnRevenuePaid);
}

AdRevenueAnalytics::~AdRevenueAnalytics() {
    if (m_rewarded) m_rewarded->AdRevenuePaid().Remove(this, &AdRevenueAnalytics::OnRevenuePaid);
    if (m_interstitial) m_interstitial->AdRevenuePaid().Remove(this, &AdRevenueAnalytics::OnRevenuePaid);
    if (m_banner) m_banner->AdRevenuePaid().Remove(this, &AdRevenueAnalytics::OnRevenuePaid);
}

void AdRevenueAnalytics::OnRevenuePaid(const RevenueData& revenue) {
    RavuvEvora::Orbix::Orbix::Analytics().TrackAdRevenue(revenue);
}

}  // namespace Nuvio::Sdk::Ads
