/*
 * Wires the mediation side together: types go into the reflection registry, monitors are created
 * from that registry, and each format's provider is built with the monitors that fit it. The
 * registry is the link between the first two steps, so a monitor class takes part only if it was
 * registered before a MaxServiceProvider is constructed. The three providers share one logger, one
 * analytics adapter and one initialiser, while each gets its own ad analytics.
 */
#include "sdk/ads/Mediation/MaxServiceProvider.h"

#include <algorithm>
#include <stdexcept>

#include "sdk/ads/AdQuality/AppHarbrAdMonitors.h"
#include "sdk/ads/AdQuality/AppHarbrSdkConfig.h"
#include "sdk/ads/Analytics/AdAnalytics.h"
#include "sdk/ads/Analytics/AdLoadAnalyticsConfig.h"
#include "sdk/ads/Dummy/DummyAdsServiceProvider.h"
#include "sdk/ads/Facade/WaterfallConfigs.h"
#include "sdk/ads/HeaderBidding/AmazonAdMonitor.h"
#include "sdk/ads/Monitors/PreInitialization.h"
#include "sdk/ads/Providers/ApplovinMaxBannerAdProvider.h"
#include "sdk/ads/Providers/MaxFullScreenAdProvider.h"
#include "sdk/config/Catalog/Config.h"
#include "sdk/foundation/Logging/LoggerFactory.h"

namespace Nuvio::Sdk::MediationMax {

using Foundation::ReflectionUtility;

void RegisterAdTypes() {
    ReflectionUtility::Register<MaxServiceProvider>()
        .Implements<IServiceProvider<Ads::IInterstitialAdService>>()
        .Implements<IServiceProvider<Ads::IRewardedAdService>>()
        .Implements<IServiceProvider<Ads::IBannerAdService>>();
    ReflectionUtility::Register<Ads::Dummy::DummyAdsServiceProvider>()
        .Implements<IServiceProvider<Ads::IRewardedAdService>>()
        .Implements<IServiceProvider<Ads::IInterstitialAdService>>()
        .Implements<IServiceProvider<Ads::IBannerAdService>>();

    // The monitors, each with the monitor interfaces it implements.
    ReflectionUtility::Register<AppHarbrMax::AppHarbrRewardedAdMonitor>().Implements<IRewardedAdMonitor>();
    ReflectionUtility::Register<AppHarbrMax::AppHarbrInterstitialAdMonitor>().Implements<IInterstitialAdMonitor>();
    ReflectionUtility::Register<AppHarbrMax::AppHarbrBannerAdMonitor>().Implements<IBannerAdMonitor>();
    // Registered for three formats but created once, so a single instance serves the interstitial,
    // rewarded and banner providers.
    ReflectionUtility::Register<Amazon::AmazonAdMonitor>()
        .Implements<IInterstitialAdMonitor>()
        .Implements<IRewardedAdMonitor>()
        .Implements<IBannerAdMonitor>();
    ReflectionUtility::Register<PreInitializationAdMonitor>()
        .Implements<IInterstitialAdMonitor>()
        .Implements<IBannerAdMonitor>()
        .Implements<IRewardedAdMonitor>();
}

std::vector<MonitorInstance> MaxServiceProvider::InstantiateMonitors() {
    std::vector<Foundation::Type> types;
    auto collect = [&types](Foundation::Type monitorInterface) {
        // A class that implements several monitor interfaces comes up once per interface, and the
        // search keeps only its first appearance. With the registrations above alone, the three
        // lookups give nine hits, three per interface, which shrink to five types.
        for (Foundation::Type type : ReflectionUtility::GetImplementingTypes(monitorInterface, Foundation::TypeFilters::None))
            if (std::find(types.begin(), types.end(), type) == types.end()) types.push_back(type);
    };
    // The order of these lookups, with the registry's order inside each, becomes the order of the
    // monitors, and so the order in which a bundle built from them calls them.
    collect(ReflectionUtility::TypeOf<IInterstitialAdMonitor>());
    collect(ReflectionUtility::TypeOf<IRewardedAdMonitor>());
    collect(ReflectionUtility::TypeOf<IBannerAdMonitor>());

    std::vector<MonitorInstance> monitors;
    for (Foundation::Type type : types) {
        try {
            // The object is stored without its static type, so the registered type is kept beside
            // it; As needs both to cast to a monitor interface. A null result is skipped.
            if (auto object = ReflectionUtility::CreateInstance(type)) monitors.push_back({type, std::move(object)});
        } catch (...) {
            // A monitor that cannot be made is left out; the providers run with the others.
        }
    }
    return monitors;
}

namespace {
// Picks the monitors that implement one interface and keeps their order. The returned pointers
// share ownership with the originals, so an instance that fits several formats appears in several
// lists and keeps one common state.
template <class TMonitor>
std::vector<std::shared_ptr<TMonitor>> MonitorsOf(const std::vector<MonitorInstance>& monitors) {
    std::vector<std::shared_ptr<TMonitor>> out;
    for (const auto& monitor : monitors)
        if (auto as = monitor.As<TMonitor>()) out.push_back(std::move(as));
    return out;
}
}  // namespace

MaxServiceProvider::MaxServiceProvider() {
    auto configService = Configuration::Config::Service();
    // Checked before anything is registered or built, because the service is dereferenced below
    // for each format's analytics.
    if (!configService) throw std::runtime_error("The mediation providers need the configuration service");
    // The config registrations come before any object below receives the configuration service, so
    // nothing built here can ask for a config ahead of them.
    RegisterAdMediationConfigs();
    AppHarbrMax::RegisterAppHarbrConfig();
    Ads::RegisterWaterfallConfigs();

    auto logger = Logging::LoggerFactory::Create(c_LoggerCategory);
    auto analytics = std::make_shared<NuvioSdkAnalytics>();
    // One initialiser for the three formats: whichever provider asks first starts the plugin, and
    // the others wait on the same attempt. It keeps the privacy service by reference, so that
    // service must outlive it.
    m_initializer =
        std::make_shared<MaxInitializer>(analytics, configService, RavuvEvora::Orbix::Privacy::PrivacyService::Instance());
    // Called once for the three providers; a call per format would create separate instances of a
    // monitor that watches several formats.
    const auto monitors = InstantiateMonitors();

    _interstitialAdProvider = std::make_shared<ApplovinMaxInterstitialAdProvider>(
        logger, m_initializer,
        std::make_shared<AdAnalytics>(analytics, *configService, RavuvEvora::Orbix::AdType::Interstitial),
        MonitorsOf<IInterstitialAdMonitor>(monitors));
    _rewardedAdProvider = std::make_shared<ApplovinMaxRewardedAdProvider>(
        logger, m_initializer,
        std::make_shared<AdAnalytics>(analytics, *configService, RavuvEvora::Orbix::AdType::RewardedVideo),
        MonitorsOf<IRewardedAdMonitor>(monitors));
    _bannerAdProvider = std::make_shared<ApplovinMaxBannerAdProvider>(
        logger, m_initializer, std::make_shared<AdAnalytics>(analytics, *configService, RavuvEvora::Orbix::AdType::Banner),
        MonitorsOf<IBannerAdMonitor>(monitors));
}

// The getters are defined here because converting a provider pointer to its service interface
// needs the complete class, and the header only forward-declares the providers.
std::shared_ptr<Ads::IInterstitialAdService> MaxServiceProvider::GetInterstitial() const { return _interstitialAdProvider; }
std::shared_ptr<Ads::IRewardedAdService> MaxServiceProvider::GetRewarded() const { return _rewardedAdProvider; }
std::shared_ptr<Ads::IBannerAdService> MaxServiceProvider::GetBanner() const { return _bannerAdProvider; }

}  // namespace Nuvio::Sdk::MediationMax
