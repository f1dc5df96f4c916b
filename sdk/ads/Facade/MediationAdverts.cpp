/*
 * Builds the facade service of each format over its provider and initialises the three in
 * sequence. The constructor registers the waterfall configurations, attaches the revenue analytics
 * to the providers themselves and then wraps each provider with its configuration handle.
 * InitializeAsync passes the services to a static coroutine that keeps only weak references
 * between steps.
 */
#include "sdk/ads/Facade/MediationAdverts.h"

#include <optional>

namespace Nuvio::Sdk::Ads {

MediationAdverts::MediationAdverts(std::shared_ptr<IRewardedAdService> rewarded,
                                   std::shared_ptr<IInterstitialAdService> interstitial,
                                   std::shared_ptr<IBannerAdService> banner,
                                   Configuration::IConfigService& configService,
                                   std::shared_ptr<Logging::ILogger> logger, std::shared_ptr<platform::IClock> clock) {
    // Comes before the GetHandle calls below, which ask for these configuration types.
    RegisterWaterfallConfigs();
    // Copies the provider pointers, so it has to run before the moves below leave them empty.
    m_revenue = std::make_unique<AdRevenueAnalytics>(rewarded, interstitial, banner);
    m_rewarded = std::make_shared<PolicyBasedRewardedAds>(
        std::move(rewarded), configService.GetHandle<RewardedWaterfallConfig>(), logger, clock);
    m_interstitial = std::make_shared<PolicyBasedInterstitialAds>(
        std::move(interstitial), configService.GetHandle<InterstitialWaterfallConfig>(), logger, clock);
    m_banner = std::make_shared<PolicyBasedBannerAdProvider>(
        std::move(banner), configService.GetHandle<BannerWaterfallConfig>(), logger, clock);
    m_facade = std::make_shared<Adverts>(m_rewarded, m_interstitial, m_banner);
}

// The shared pointers turn into weak ones at this call, so the running task does not use this
// object.
platform::Task<void> MediationAdverts::InitializeAsync() { return InitializeFormats(m_rewarded, m_interstitial, m_banner); }

namespace {
// The format's initialisation, or none when its service is gone; the service is not held
// beyond the call.
template <class Service>
std::optional<platform::Task<void>> Start(const std::weak_ptr<Service>& weak) {
    auto service = weak.lock();
    if (!service) return std::nullopt;
    return Service::InitializeAsync(service);
}
}  // namespace

platform::Task<void> MediationAdverts::InitializeFormats(std::weak_ptr<PolicyBasedRewardedAds> rewarded,
                                                         std::weak_ptr<PolicyBasedInterstitialAds> interstitial,
                                                         std::weak_ptr<PolicyBasedBannerAdProvider> banner) {
    // A service that is gone ends the whole sequence. An initialisation that throws does too,
    // since the await rethrows and the later formats are not started.
    if (auto step = Start(rewarded)) co_await *step;
    else co_return;
    if (auto step = Start(interstitial)) co_await *step;
    else co_return;
    if (auto step = Start(banner)) co_await *step;
}

}  // namespace Nuvio::Sdk::Ads
