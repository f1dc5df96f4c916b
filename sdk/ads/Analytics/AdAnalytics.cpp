/*
 * Turns the life of an advert into analytics events for one ad format. The helper keeps timers,
 * click marks and the killed-during-ad record per id between calls; the Register methods read
 * them, clear them and pass a finished event to Track, which gives it to the external adapter.
 * Load events depend on IsSendingAllowed, while duration and killed-during-ad events are sent
 * regardless of it.
 */
#include "sdk/ads/Analytics/AdAnalytics.h"

#include "engine/Debug.h"
#include "sdk/ads/Analytics/MaxAdEvents.h"

namespace Nuvio::Sdk::MediationMax {

using namespace RavuvEvora::Orbix;

AdAnalytics::AdAnalytics(std::shared_ptr<IExternalAnalytics> externalAnalytics,
                         Configuration::IConfigService& configService, AdType adType)
    : _externalAnalytics(std::move(externalAnalytics)),
      _adType(adType),
      _configHandle(configService.GetHandle<AdLoadAnalyticsConfig>()) {
    auto* handle = _configHandle.get();
    // The lambda holds a bare pointer to the handle. _configUpdates is declared after
    // _configHandle and is therefore destroyed first, an order to keep if the members are moved.
    _configUpdates = _configHandle->UpdateAvailable().Subscribe([handle] { handle->UpdateConfig(); });
}

// Guards the adapter call itself, including exceptions not derived from std::exception. The
// callers' own handlers cover the work before it, such as reading the configuration and building
// the event. The text in what only labels the log entry.
void AdAnalytics::Track(std::shared_ptr<const Internal::Analytics::AnalyticsEvent> e, const char* what) {
    try {
        _externalAnalytics->TrackEvent(std::move(e));
    } catch (const std::exception& error) {
        engine::Debug::LogError(std::string("[AdAnalytics] ") + what + ": " + error.what());
    } catch (...) {
        engine::Debug::LogError(std::string("[AdAnalytics] ") + what);
    }
}

platform::Task<void> AdAnalytics::Initialize() {
    try {
        if (auto killed = _helper.GetAndClearAppKilledDuringAdData())
            Track(std::make_shared<AppKilledDuringAdEvent>(killed->AdType, killed->PlacementId.value_or(""),
                                                           killed->Timestamp),
                  "app killed during ad");
    } catch (const std::exception& error) {
        engine::Debug::LogError(std::string("[AdAnalytics] app killed during ad: ") + error.what());
    }
    co_await _externalAnalytics->Initialize();
}

void AdAnalytics::RegisterAdLoadStarted(const std::string& placementId) {
    try {
        // Returns before the timer starts, so no load is timed while sending is off.
        if (!Config()->IsSendingAllowed) return;
        _helper.StartAdLoadTimer(placementId);
        Track(std::make_shared<AdLoadStartedEvent>(_adType, placementId), "load started");
    } catch (const std::exception& error) {
        engine::Debug::LogError(std::string("[AdAnalytics] load started: ") + error.what());
    }
}

void AdAnalytics::RegisterAdLoaded(const std::string& placementId, const platform::MediationAdInfo& info) {
    try {
        // Held in a local so that both switches are read from the same configuration, even if an
        // update replaces the current one meanwhile.
        const auto config = Config();
        if (!config->IsSendingAllowed) return;
        const auto loadTime = _helper.GetAdLoadDuration(placementId);
        // The duration has to be read before it is cleared; clearing keeps this load's time out of
        // the placement's next one.
        _helper.ClearAdLoadDuration(placementId);
        Track(std::make_shared<AdLoadSucceededEvent>(_adType, placementId, loadTime, info,
                                                     config->ShouldSendDiagnosticData),
              "load succeeded");
    } catch (const std::exception& error) {
        engine::Debug::LogError(std::string("[AdAnalytics] load succeeded: ") + error.what());
    }
}

void AdAnalytics::RegisterAdLoadFailed(const std::string& placementId,
                                       const std::optional<platform::MediationErrorInfo>& error) {
    try {
        const auto config = Config();
        if (!config->IsSendingAllowed) return;
        // Ends the timer just as a successful load does, so a retry of the placement is timed from
        // its own start.
        const auto loadTime = _helper.GetAdLoadDuration(placementId);
        _helper.ClearAdLoadDuration(placementId);
        Track(std::make_shared<AdLoadFailedEvent>(_adType, placementId, loadTime, error,
                                                  config->ShouldSendDiagnosticData),
              "load failed");
    } catch (const std::exception& e) {
        engine::Debug::LogError(std::string("[AdAnalytics] load failed: ") + e.what());
    }
}

void AdAnalytics::RegisterAdHidden(const std::string& adUnitId, const platform::MediationAdInfo& info) {
    // RegisterAdDuration logs standard exceptions instead of passing them on, so the
    // killed-during-ad record is still cleared after such a failure. A record left behind would be
    // reported at the next start as a killed run.
    RegisterAdDuration(adUnitId, info.NetworkName);
    _helper.ClearAppKilledDuringAdData(adUnitId);
}

void AdAnalytics::RegisterAdDuration(const std::string& placementId, const std::string& networkName) {
    try {
        const float duration = _helper.GetAdDuration(placementId);
        const bool clicked = _helper.GetWasAdClicked(placementId);
        // Both values are read first, then reset, so that the next showing under this id starts
        // without an old time or click.
        _helper.ClearAdDuration(placementId);
        _helper.ClearAdClickedData(placementId);
        Track(std::make_shared<AdDurationEvent>(_adType, networkName, placementId, duration, clicked), "ad duration");
    } catch (const std::exception& error) {
        engine::Debug::LogError(std::string("[AdAnalytics] ad duration: ") + error.what());
    }
}

void AdAnalytics::StartTrackingAppKilledDuringAd(const std::string& placementId) {
    // Stored when a show starts and cleared when the advert is hidden or fails to display. If the
    // process ends in between, the record remains and Initialize reports it in the next run.
    _helper.StoreAppKilledDuringAdData(_adType, placementId);
}

std::string AdAnalytics::MakeFullScreenAdCustomData(const std::string& adUnitId, const std::string& placementName) {
    return _externalAnalytics->GetCustomFullScreenAdDataFor(adUnitId, placementName);
}

std::string AdAnalytics::MakeBannerAdCustomData(const std::string& adUnitId, const std::string& placementName) {
    return _externalAnalytics->GetCustomBannerDataFor(adUnitId, placementName);
}

}  // namespace Nuvio::Sdk::MediationMax
