#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/tasks/Task.h"
#include "sdk/ads/Monitors/AdMonitors.h"
#include "sdk/foundation/Logging/ILogger.h"

namespace RavuvEvora::Orbix {

// A service that runs before the ad-mediation plugin starts and before each load. Services
// put themselves on Subscribers; the monitor takes the list as it is when it is created.
class AppLovinPreInitializationService {
public:
    virtual ~AppLovinPreInitializationService() = default;
    const std::string& ServiceName() const { return _serviceName; }
    static std::vector<std::shared_ptr<AppLovinPreInitializationService>>& Subscribers();

    virtual void BeforeInitialization() = 0;
    virtual platform::Task<void> BeforeBannerLoad(const std::string& bannerAdId) = 0;
    virtual platform::Task<void> BeforeInterstitialLoad(const std::string& interstitialAdId) = 0;
    virtual platform::Task<void> BeforeRewardedVideoLoad(const std::string& rewardedVideoAdId) = 0;

protected:
    std::string _serviceName;
};

}  // namespace RavuvEvora::Orbix

namespace Nuvio::Sdk::MediationMax {

// Runs the pre-initialisation services one after another; a failing service is logged and
// the next one runs. No operation fails.
class PreInitializationController {
public:
    using Service = RavuvEvora::Orbix::AppLovinPreInitializationService;
    PreInitializationController(std::vector<std::shared_ptr<Service>> services, std::shared_ptr<Logging::ILogger> logger);

    void BeforeInitialization();
    platform::Task<void> BeforeInterstitialAdLoad(std::string adUnitId);
    platform::Task<void> BeforeRewardedVideoAdLoad(std::string adUnitId);
    platform::Task<void> BeforeBannerAdLoad(std::string adUnitId);

private:
    enum class Format { Interstitial, Rewarded, Banner };
    platform::Task<void> BeforeLoad(Format format, std::string adUnitId);

    std::vector<std::shared_ptr<Service>> _services;
    std::shared_ptr<Logging::ILogger> _logger;
};

namespace detail {
// Each format's side of the pre-initialisation monitor, so that the formats' operations of
// the same name can differ.
class PreInitRewardedSide : public IRewardedAdMonitor {
public:
    platform::Task<void> BeforeAdLoadAsync(const std::string& adUnitId) final { return BeforeRewardedLoad(adUnitId); }

protected:
    virtual platform::Task<void> BeforeRewardedLoad(const std::string& adUnitId) = 0;
};
class PreInitInterstitialSide : public IInterstitialAdMonitor {
public:
    platform::Task<void> Initialize() final { return InitializeInterstitial(); }
    platform::Task<void> BeforeAdLoadAsync(const std::string& adUnitId) final {
        return BeforeInterstitialLoad(adUnitId);
    }

protected:
    virtual platform::Task<void> InitializeInterstitial() = 0;
    virtual platform::Task<void> BeforeInterstitialLoad(const std::string& adUnitId) = 0;
};
class PreInitBannerSide : public IBannerAdMonitor {
public:
    platform::Task<void> BeforeAdLoadAsync(const std::string& adUnitId, const Ads::IReadOnlyBannerStyle&) final {
        return BeforeBannerLoad(adUnitId);
    }

protected:
    virtual platform::Task<void> BeforeBannerLoad(const std::string& adUnitId) = 0;
};
}  // namespace detail

// The monitor of every format that runs the registered pre-initialisation services: their
// BeforeInitialization once, from the interstitial bundle's Initialize, and their load hook
// before each load of the matching format. Every other operation keeps its default.
class PreInitializationAdMonitor final : public detail::PreInitInterstitialSide,
                                         public detail::PreInitBannerSide,
                                         public detail::PreInitRewardedSide {
public:
    PreInitializationAdMonitor();

private:
    platform::Task<void> InitializeInterstitial() override;
    platform::Task<void> BeforeInterstitialLoad(const std::string& adUnitId) override;
    platform::Task<void> BeforeRewardedLoad(const std::string& adUnitId) override;
    platform::Task<void> BeforeBannerLoad(const std::string& adUnitId) override;

    std::shared_ptr<PreInitializationController> _controller;
};

}  // namespace Nuvio::Sdk::MediationMax
