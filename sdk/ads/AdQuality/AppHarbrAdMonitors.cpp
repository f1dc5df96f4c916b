/*
 * Holds adverts back until the ad-quality SDK has judged them. BeforeLoad has the SDK watch the ad
 * unit and puts an open verdict in _analyzedAds; ValidateLoad hands out that verdict's task, and
 * the SDK's analyzed or blocked event completes it with true or false. Where monitoring is off or
 * no verdict was opened, the advert is let through. The rewarded, interstitial and banner classes
 * are thin shells over one core, which branches on the format where they differ.
 */
#include "sdk/ads/AdQuality/AppHarbrAdMonitors.h"

#include <exception>

#include "sdk/ads/AdQuality/AppHarbrAdBlockedEvent.h"
#include "sdk/ads/AdQuality/AppHarbrInitializer.h"
#include "sdk/config/Catalog/Config.h"
#include "sdk/foundation/Logging/LoggerFactory.h"
#include "sdk/foundation/Orbix/AnalyticsEventTracker.h"

namespace Nuvio::Sdk::AppHarbrMax {

AppHarbrMonitorCore::AppHarbrMonitorCore(AppHarbrFormat format, std::shared_ptr<Logging::ILogger> logger)
    : m_format(format), _logger(std::move(logger)), m_sdk(platform::AdQualityPlugin::Instance()) {}

// Monitors live as long as the process; one that goes all the same stops listening.
AppHarbrMonitorCore::~AppHarbrMonitorCore() {
    // A token of 0 means not subscribed. Both handlers capture this, so they have to leave the
    // plugin before the object goes.
    if (m_analyzedToken) m_sdk->AdAnalyzed.Remove(m_analyzedToken);
    if (m_blockedToken) m_sdk->AdBlocked.Remove(m_blockedToken);
}

const char* AppHarbrMonitorCore::AdType() const {
    switch (m_format) {
        case AppHarbrFormat::Rewarded: return "Rewarded";
        case AppHarbrFormat::Interstitial: return "Interstitial";
        case AppHarbrFormat::Banner: return "Banner";
    }
    return "Banner";
}

platform::Task<void> AppHarbrMonitorCore::Initialize() {
    // Set before the CanMonitor call below, which answers false as long as the handle is null.
    _configHandle = Configuration::Config::GetHandle<AppHarbrSdkConfig>();
    if (!AppHarbrInitializer::Initialized) co_await AppHarbrInitializer::Initialize();
    // The token check keeps a second Initialize from adding the handlers again, which would report
    // each blocked advert twice.
    if (CanMonitor() && !m_analyzedToken) Subscribe();
}

void AppHarbrMonitorCore::Subscribe() {
    m_analyzedToken = m_sdk->AdAnalyzed.Add([this](const platform::AdQualityIncident& i) { OnAdAnalyzed(i); });
    m_blockedToken = m_sdk->AdBlocked.Add([this](const platform::AdQualityIncident& i) { OnAdBlocked(i); });
}

bool AppHarbrMonitorCore::CanMonitor() const {
    // A failed SDK start counts as monitoring off: BeforeLoad then does nothing and both Validate
    // methods answer true, so adverts keep flowing.
    if (!AppHarbrInitializer::InitializedSuccessfully || !_configHandle) return false;
    auto config = _configHandle->Config();
    if (!config) return false;
    switch (m_format) {
        case AppHarbrFormat::Rewarded: return config->MonitorRewardedAds;
        case AppHarbrFormat::Interstitial: return config->MonitorInterstitialAds;
        case AppHarbrFormat::Banner: return config->MonitorBannerAds;
    }
    return false;
}

void AppHarbrMonitorCore::BeforeLoad(const std::string& adUnitId, platform::MediationBannerPosition position) {
    if (!CanMonitor()) return;
    try {
        // Full-screen units stay in the map, so they are watched once and later loads only get a
        // new verdict. Consumed erases banner units, so their next load watches them again.
        if (!_analyzedAds.contains(adUnitId)) {
            switch (m_format) {
                case AppHarbrFormat::Rewarded: m_sdk->WatchRewarded(adUnitId); break;
                case AppHarbrFormat::Interstitial: m_sdk->WatchInterstitial(adUnitId); break;
                case AppHarbrFormat::Banner: m_sdk->WatchBanner(adUnitId, position); break;
            }
        }
        // A completed verdict cannot be reopened, so every load gets a new one. It is stored after
        // the watch call: if the first watch throws, the unit has no entry, ValidateLoad lets that
        // load through and the next BeforeLoad tries to watch again.
        _analyzedAds[adUnitId] = std::make_shared<platform::TaskCompletionSource<bool>>();
    } catch (...) {
        _logger->LogError(std::string("Exception trying to Watch") + AdType() + ".", std::current_exception());
    }
}

platform::Task<bool> AppHarbrMonitorCore::ValidateLoad(const std::string& adUnitId) {
    if (CanMonitor()) {
        auto it = _analyzedAds.find(adUnitId);
        // The task may still be open, in which case the caller waits for the SDK's event, or
        // already complete if the event came first.
        if (it != _analyzedAds.end()) return it->second->GetTask();
    }
    return platform::Task<bool>::FromResult(true);
}

bool AppHarbrMonitorCore::ValidateCanShow(const std::string& adUnitId) {
    if (!CanMonitor()) return true;
    const auto state = m_format == AppHarbrFormat::Rewarded ? m_sdk->GetRewardedState(adUnitId)
                                                             : m_sdk->GetInterstitialState(adUnitId);
    // Only Blocked refuses the show; any other state lets it through. A refusal here is reported
    // in the same way as a blocked load.
    if (state != platform::AdQualityState::Blocked) return true;
    Track(adUnitId);
    return false;
}

void AppHarbrMonitorCore::Consumed(const std::string& adUnitId) {
    m_sdk->UnwatchBanner(adUnitId);
    // Without this the unit would still count as watched, and BeforeLoad would skip WatchBanner
    // for the next banner.
    _analyzedAds.erase(adUnitId);
}

void AppHarbrMonitorCore::OnAdAnalyzed(const platform::AdQualityIncident& incident) {
    auto it = _analyzedAds.find(incident.AdUnitId);
    // The first verdict stands: TrySetResult changes nothing on a completed one, so a later
    // blocked event cannot turn this true into false. Incidents for units without an entry are
    // ignored.
    if (it != _analyzedAds.end()) it->second->TrySetResult(true);
}

void AppHarbrMonitorCore::OnAdBlocked(const platform::AdQualityIncident& incident) {
    auto it = _analyzedAds.find(incident.AdUnitId);
    if (it == _analyzedAds.end()) return;
    // Held: setting the verdict may resume the load, which may open a new verdict.
    auto verdict = it->second;
    verdict->TrySetResult(false);
    Track(incident.AdUnitId);
}

void AppHarbrMonitorCore::Track(const std::string& adUnitId) const {
    RavuvEvora::Orbix::AnalyticsEventTracker::TrackEvent(std::make_shared<AppHarbrAdBlockedEvent>(adUnitId, AdType()));
}

AppHarbrRewardedAdMonitor::AppHarbrRewardedAdMonitor()
    : AppHarbrFullScreenAdMonitor(AppHarbrFormat::Rewarded, Logging::LoggerFactory::Create<AppHarbrRewardedAdMonitor>()) {}
AppHarbrInterstitialAdMonitor::AppHarbrInterstitialAdMonitor()
    : AppHarbrFullScreenAdMonitor(AppHarbrFormat::Interstitial,
                                  Logging::LoggerFactory::Create<AppHarbrInterstitialAdMonitor>()) {}
AppHarbrBannerAdMonitor::AppHarbrBannerAdMonitor()
    : m_core(AppHarbrFormat::Banner, Logging::LoggerFactory::Create<AppHarbrBannerAdMonitor>()) {}

platform::Task<void> AppHarbrBannerAdMonitor::BeforeAdLoadAsync(const std::string& adUnitId,
                                                                const Ads::IReadOnlyBannerStyle& bannerStyle) {
    // Every position other than Top is watched as BottomCenter. GetMaxBannerPositionName makes the
    // same choice in text, so the two have to change together.
    m_core.BeforeLoad(adUnitId, bannerStyle.Position() == Ads::BannerPosition::Top
                                    ? platform::MediationBannerPosition::TopCenter
                                    : platform::MediationBannerPosition::BottomCenter);
    return platform::Task<void>::CompletedTask();
}

std::string AppHarbrBannerAdMonitor::GetMaxBannerPositionName(const Ads::IReadOnlyBannerStyle& bannerStyle) {
    return bannerStyle.Position() == Ads::BannerPosition::Top ? "TopCenter" : "BottomCenter";
}

}  // namespace Nuvio::Sdk::AppHarbrMax
