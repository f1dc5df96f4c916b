/*
 * Ranks the advert providers, builds the facade over the ones found and starts them once the
 * network is reachable. BuildAdverts sets the dummy provider's priority before it requests the
 * rewarded, interstitial and banner services, so the rank is in place when a provider is picked.
 * It returns null on failure, and InitializeWhenReachable ends at once on a null facade, so its
 * result can be passed straight on.
 */
#include "sdk/startup/AdsStartup.h"

#include <limits>

#include "engine/Application.h"
#include "platform/tasks/Delay.h"
#include "sdk/ads/Dummy/DummyAdsConfig.h"
#include "sdk/ads/Dummy/DummyAdsServiceProvider.h"
#include "sdk/ads/Mediation/MaxServiceProvider.h"
#include "sdk/config/Catalog/Config.h"
#include "sdk/foundation/Application/ApplicationInfo.h"
#include "sdk/foundation/Logging/LoggerFactory.h"
#include "sdk/foundation/Services/CrossModuleServiceProvider.h"

namespace Nuvio::Sdk::Foundation {

bool AdsStartup::DummyAdsAllowed() { return ApplicationInfo::IsEditor() || ApplicationInfo::IsDevelopmentBuild(); }

int32_t AdsStartup::DummyProviderPriority() {
    constexpr int32_t highest = std::numeric_limits<int32_t>::max();
    constexpr int32_t lowest = std::numeric_limits<int32_t>::min();
    // Decided before the configuration is read, so a force flag set there has no effect where
    // dummy adverts are disallowed.
    if (!DummyAdsAllowed()) return lowest;
    auto config = Configuration::Config::GetHandle<Ads::AdProviderSelectionConfig>()->Config();
    const Ads::AdProviderSelectionConfig selection = config ? *config : Ads::AdProviderSelectionConfig{};
    // The editor and a device each obey their own flag. In the editor with ForceDummyAdsInEditor
    // false and ForceDummyAdsOnDevice true, the result is still the lowest rank.
    const bool force = ApplicationInfo::IsEditor() ? selection.ForceDummyAdsInEditor : selection.ForceDummyAdsOnDevice;
    return force ? highest : lowest;
}

std::shared_ptr<Ads::MediationAdverts> AdsStartup::BuildAdverts(std::shared_ptr<platform::IClock> clock) {
    auto logger = Logging::LoggerFactory::Create("Nuvio.Sdk.Ads");
    auto service = Configuration::Config::Service();
    if (!service) {
        logger->LogError("The adverts need the configuration service; none is installed");
        return nullptr;
    }
    // The dummy configuration types are registered before DummyProviderPriority below asks for a
    // handle to one of them.
    Ads::Dummy::RegisterDummyAdsConfigs();
    MediationMax::RegisterAdTypes();
    CrossModuleServiceProvider::SetPriority(Ads::Dummy::DummyAdsServiceProvider::c_TypeName, DummyProviderPriority());
    auto rewarded = CrossModuleServiceProvider::GetService<Ads::IRewardedAdService>();
    auto interstitial = CrossModuleServiceProvider::GetService<Ads::IInterstitialAdService>();
    auto banner = CrossModuleServiceProvider::GetService<Ads::IBannerAdService>();
    // One missing format is enough to give up on the facade, even if the other two were found.
    if (!rewarded || !interstitial || !banner) {
        logger->LogError("No advert provider serves all three formats; adverts stay unavailable");
        return nullptr;
    }
    return std::make_shared<Ads::MediationAdverts>(std::move(rewarded), std::move(interstitial), std::move(banner),
                                                   *service, std::move(logger), std::move(clock));
}

platform::Task<void> AdsStartup::InitializeWhenReachable(std::shared_ptr<Ads::MediationAdverts> adverts,
                                                         std::shared_ptr<platform::IClock> clock) {
    if (!adverts) co_return;
    // Held weakly while waiting: the adverts' own pending initialisation must not keep them.
    std::weak_ptr<Ads::MediationAdverts> weak = adverts;
    // The parameter lives in the coroutine frame, so without this reset it would own the adverts
    // for the whole wait and the weak pointer would be pointless.
    adverts.reset();
    while (engine::Application::InternetReachability() == engine::NetworkReachability::NotReachable)
        co_await platform::Delay(c_ReachabilityPoll, {}, clock);
    // Declared outside the block so that the strong reference is released before the await; only
    // the task itself is carried across the suspension.
    platform::Task<void> initialization;
    {
        auto held = weak.lock();
        if (!held) co_return;
        initialization = held->InitializeAsync();
    }
    co_await initialization;
}

}  // namespace Nuvio::Sdk::Foundation
