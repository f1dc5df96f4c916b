#include "sdk/ads/Facade/MediationAdverts.h"

namespace Nuvio::Sdk::Ads {

MediationAdverts::MediationAdverts(std::shared_ptr<IRewardedAdService> rewarded,
                                   std::shared_ptr<IInterstitialAdService> interstitial,
                                   std::shared_ptr<IBannerAdService> banner,
                                   Configuration::IConfigService& configService,
                                   std::shared_ptr<Logging::ILogger> logger, std::shared_ptr<platform::IClock> clock) {
    RegisterWaterfallConfigs();
    m_rewarded = std::make_shared<PolicyBasedRewardedAds>(
        std::move(rewarded), configService.GetHandle<RewardedWaterfallConfig>(), logger, clock);
    m_interstitial = std::make_shared<PolicyBasedInterstitialAds>(
        std::move(interstitial), configService.GetHandle<InterstitialWaterfallConfig>(), logger, clock);
    m_banner = std::make_shared<PolicyBasedBannerAdProvider>(
        std::move(banner), configService.GetHandle<BannerWaterfallConfig>(), logger, clock);
    m_facade = std::make_shared<Adverts>(m_rewarded, m_interstitial, m_banner);
}

platform::Task<void> MediationAdverts::InitializeAsync() {
    co_await PolicyBasedRewardedAds::InitializeAsync(m_rewarded);
    co_await PolicyBasedInterstitialAds::InitializeAsync(m_interstitial);
    co_await PolicyBasedBannerAdProvider::InitializeAsync(m_banner);
}

}  // namespace Nuvio::Sdk::Ads
