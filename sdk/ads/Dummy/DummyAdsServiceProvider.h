#pragma once

#include <memory>

#include "sdk/ads/Contract/ServiceSides.h"
#include "sdk/ads/Dummy/DummyAdProviders.h"

namespace Nuvio::Sdk::Ads::Dummy {

// The providers of the three formats without network, found by the core's discovery; it
// serves when the selection configuration forces dummy adverts (development builds only).
class DummyAdsServiceProvider final : public ServiceSide<IRewardedAdService>,
                                      public ServiceSide<IInterstitialAdService>,
                                      public ServiceSide<IBannerAdService> {
public:
    static constexpr const char* c_TypeName = "Nuvio.Sdk.Ads.Dummy.DummyAdsServiceProvider";

    DummyAdsServiceProvider()
        : m_rewarded(std::make_shared<DummyRewardedAdProvider>()),
          m_interstitial(std::make_shared<DummyInterstitialAdProvider>()),
          m_banner(std::make_shared<DummyBannerAdProvider>()) {}

private:
    std::shared_ptr<IRewardedAdService> Provide(IRewardedAdService*) override { return m_rewarded; }
    std::shared_ptr<IInterstitialAdService> Provide(IInterstitialAdService*) override { return m_interstitial; }
    std::shared_ptr<IBannerAdService> Provide(IBannerAdService*) override { return m_banner; }

    std::shared_ptr<DummyRewardedAdProvider> m_rewarded;
    std::shared_ptr<DummyInterstitialAdProvider> m_interstitial;
    std::shared_ptr<DummyBannerAdProvider> m_banner;
};

}  // namespace Nuvio::Sdk::Ads::Dummy
