/*
 * Lets registered services run their own work ahead of the mediation plugin's start and ahead of
 * each ad load. Services join a process-wide list; the monitor copies that list into its
 * controller when it is constructed, and the controller calls the services in list order. Calls
 * reach the monitor through its three format sides, which give the same-named hooks of the monitor
 * interfaces separate names that lead to one controller.
 */
#include "sdk/ads/Monitors/PreInitialization.h"

#include "sdk/foundation/Logging/LoggerFactory.h"

namespace RavuvEvora::Orbix {

std::vector<std::shared_ptr<AppLovinPreInitializationService>>& AppLovinPreInitializationService::Subscribers() {
    // Created on first use, so a service may add itself during static initialisation in another
    // source file. The vector is never deleted, so it also stays usable while other static objects
    // are destroyed at exit.
    static auto* subscribers = new std::vector<std::shared_ptr<AppLovinPreInitializationService>>();
    return *subscribers;
}

}  // namespace RavuvEvora::Orbix

namespace Nuvio::Sdk::MediationMax {

PreInitializationController::PreInitializationController(std::vector<std::shared_ptr<Service>> services,
                                                         std::shared_ptr<Logging::ILogger> logger)
    : _services(std::move(services)), _logger(std::move(logger)) {}

void PreInitializationController::BeforeInitialization() {
    for (const auto& service : _services) {
        try {
            service->BeforeInitialization();
        } catch (...) {
            _logger->LogError("Exception while executing BeforeInitialization for service " + service->ServiceName(),
                              std::current_exception());
        }
    }
}

// The id is taken by value because the coroutine can outlive its caller's string; the copy in its
// frame stays valid while the services, which receive a reference, are awaited.
platform::Task<void> PreInitializationController::BeforeLoad(Format format, std::string adUnitId) {
    for (const auto& service : _services) {
        // Declared outside the try so the handler can read it, and set before each call so that a
        // direct throw and a failed task are logged with the same format's text.
        const char* prefix = "";
        try {
            switch (format) {
                case Format::Interstitial:
                    prefix = "Exception while executing preloading Interstitial ad with pre-initialization service ";
                    // Awaited inside the loop, so the next service starts only after this one has
                    // finished or failed.
                    co_await service->BeforeInterstitialLoad(adUnitId);
                    break;
                case Format::Rewarded:
                    prefix = "Exception while executing preloading Rewarded Video ad with pre-initialization service ";
                    co_await service->BeforeRewardedVideoLoad(adUnitId);
                    break;
                case Format::Banner:
                    prefix = "Exception while executing preloading Banner ad with pre-initialization service ";
                    co_await service->BeforeBannerLoad(adUnitId);
                    break;
            }
        } catch (...) {
            _logger->LogError(prefix + service->ServiceName(), std::current_exception());
        }
    }
}

platform::Task<void> PreInitializationController::BeforeInterstitialAdLoad(std::string adUnitId) {
    return BeforeLoad(Format::Interstitial, std::move(adUnitId));
}
platform::Task<void> PreInitializationController::BeforeRewardedVideoAdLoad(std::string adUnitId) {
    return BeforeLoad(Format::Rewarded, std::move(adUnitId));
}
platform::Task<void> PreInitializationController::BeforeBannerAdLoad(std::string adUnitId) {
    return BeforeLoad(Format::Banner, std::move(adUnitId));
}

// MaxServiceProvider creates this monitor in its constructor, so a service has to be on the list
// before then to be called.
PreInitializationAdMonitor::PreInitializationAdMonitor()
    : _controller(std::make_shared<PreInitializationController>(
          RavuvEvora::Orbix::AppLovinPreInitializationService::Subscribers(),
          Logging::LoggerFactory::Create("Nuvio.Sdk.MediationMax"))) {}

// This one instance sits in the monitor lists of three formats. Only the interstitial side
// forwards Initialize, which keeps the services from being initialised three times. The controller
// catches their exceptions and works synchronously, so a completed task can be returned.
platform::Task<void> PreInitializationAdMonitor::InitializeInterstitial() {
    _controller->BeforeInitialization();
    return platform::Task<void>::CompletedTask();
}
platform::Task<void> PreInitializationAdMonitor::BeforeInterstitialLoad(const std::string& adUnitId) {
    return _controller->BeforeInterstitialAdLoad(adUnitId);
}
platform::Task<void> PreInitializationAdMonitor::BeforeRewardedLoad(const std::string& adUnitId) {
    return _controller->BeforeRewardedVideoAdLoad(adUnitId);
}
platform::Task<void> PreInitializationAdMonitor::BeforeBannerLoad(const std::string& adUnitId) {
    return _controller->BeforeBannerAdLoad(adUnitId);
}

}  // namespace Nuvio::Sdk::MediationMax
