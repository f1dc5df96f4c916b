#pragma once

#include <memory>
#include <vector>

#include "sdk/ads/Contract/AdProviders.h"
#include "sdk/ads/Contract/ServiceSides.h"
#include "sdk/ads/Mediation/MaxInitializer.h"
#include "sdk/foundation/Reflection/ReflectionUtility.h"
#include "sdk/foundation/Services/IServiceProvider.h"

namespace Nuvio::Sdk::MediationMax {

class ApplovinMaxInterstitialAdProvider;
class ApplovinMaxRewardedAdProvider;
class ApplovinMaxBannerAdProvider;

// One monitor made by InstantiateMonitors, with its registered type.
struct MonitorInstance {
    Foundation::Type type = nullptr;
    std::shared_ptr<void> object;
    // The instance seen as one monitor interface; null when it does not implement it.
    template <class TMonitor>
    std::shared_ptr<TMonitor> As() const {
        return std::static_pointer_cast<TMonitor>(
            Foundation::ReflectionUtility::Cast(type, object, std::type_index(typeid(TMonitor))));
    }
};

// The composition root of the mediation side, found by the SDK core's discovery as the
// provider of the three advert services: its constructor builds the shared logger
// ("Nuvio.Sdk.MediationMax"), the analytics adapter, the plugin initialiser and the
// monitors, and one provider per format with its own ad analytics.
class MaxServiceProvider final : public Ads::ServiceSide<Ads::IInterstitialAdService>,
                                 public Ads::ServiceSide<Ads::IRewardedAdService>,
                                 public Ads::ServiceSide<Ads::IBannerAdService> {
public:
    static constexpr const char* c_LoggerCategory = "Nuvio.Sdk.MediationMax";

    MaxServiceProvider();

    std::shared_ptr<Ads::IInterstitialAdService> GetInterstitial() const;
    std::shared_ptr<Ads::IRewardedAdService> GetRewarded() const;
    std::shared_ptr<Ads::IBannerAdService> GetBanner() const;
    const std::shared_ptr<MaxInitializer>& Initializer() const { return m_initializer; }

    // One instance of every registered concrete class that implements at least one of the
    // three monitor interfaces (interstitial, rewarded, banner; a class found for several
    // is made once); a class whose construction throws is left out.
    static std::vector<MonitorInstance> InstantiateMonitors();

private:
    std::shared_ptr<Ads::IInterstitialAdService> Provide(Ads::IInterstitialAdService*) override { return GetInterstitial(); }
    std::shared_ptr<Ads::IRewardedAdService> Provide(Ads::IRewardedAdService*) override { return GetRewarded(); }
    std::shared_ptr<Ads::IBannerAdService> Provide(Ads::IBannerAdService*) override { return GetBanner(); }

    std::shared_ptr<ApplovinMaxInterstitialAdProvider> _interstitialAdProvider;
    std::shared_ptr<ApplovinMaxRewardedAdProvider> _rewardedAdProvider;
    std::shared_ptr<ApplovinMaxBannerAdProvider> _bannerAdProvider;
    std::shared_ptr<MaxInitializer> m_initializer;
};

// Registers the advert types the core and the service provider discover: the mediation and
// dummy service providers and every monitor class, each with the interfaces it implements.
// Calling it again changes nothing.
void RegisterAdTypes();

}  // namespace Nuvio::Sdk::MediationMax
