/*
 * Times advert loads and displays on the play clock and keeps click flags and the killed-app
 * record in the data store. A timer is just a stored start time, so the elapsed time is worked out
 * when asked for. Timers and click flags use a prefixed key per id and live in memory, while the
 * killed-app record has one fixed key in the persistent store, shared by every id.
 */
#include "sdk/ads/Analytics/AnalyticsHelper.h"

#include "sdk/ads/Analytics/GameClock.h"

namespace RavuvEvora::Orbix {

using Nuvio::Sdk::MediationMax::GameClock;

// Starting a key that is already running overwrites its start time, so the timer restarts.
void AnalyticsTimer::StartTimer(const std::string& key) { _adStartTimes[key] = GetCurrentGameplayTime(); }

std::optional<platform::TimeSpan> AnalyticsTimer::GetElapsedTime(const std::string& key) const {
    auto it = _adStartTimes.find(key);
    if (it == _adStartTimes.end()) return std::nullopt;
    // Started at 12 s and read at 15.5 s gives 3.5 s; reading leaves the timer running.
    return platform::TimeSpan::FromTicks(GetCurrentGameplayTime().Ticks() - it->second.Ticks());
}

void AnalyticsTimer::StopTimer(const std::string& key) {
    auto it = _adStartTimes.find(key);
    if (it != _adStartTimes.end()) _adStartTimes.erase(it);
}

platform::TimeSpan AnalyticsTimer::GetCurrentGameplayTime() {
    return platform::TimeSpan::FromSeconds(GameClock::UnpausedUnscaledTime());
}

platform::TimeSpan AnalyticsHelper::GetAdLoadDuration(const std::string& id) const {
    return _timer.GetElapsedTime(BuildAdLoadTimerKey(id)).value_or(platform::TimeSpan::Zero());
}

float AnalyticsHelper::GetAdDuration(const std::string& id) const {
    auto elapsed = _timer.GetElapsedTime(BuildAdDurationTimerKey(id));
    return elapsed ? static_cast<float>(elapsed->TotalSeconds()) : 0.0f;
}

void AnalyticsHelper::MarkAdAsClicked(const std::string& id) {
    AnalyticsData data;
    data.WasClicked = true;
    _dataStore.SetSession(BuildAdClickedKey(id), data);
}

bool AnalyticsHelper::GetWasAdClicked(const std::string& id) const {
    AnalyticsData data;
    return _dataStore.TryGetSession(BuildAdClickedKey(id), data) && data.WasClicked;
}

void AnalyticsHelper::StoreAppKilledDuringAdData(AdType adType, const std::string& id) {
    AnalyticsData data;
    data.AdType = adType;
    data.PlacementId = id;
    data.WasClicked = false;
    data.Timestamp = platform::DateTime::UtcNow();
    _dataStore.SetPersistent(c_AppKilledKey, data);
}

void AnalyticsHelper::ClearAppKilledDuringAdData(const std::string& id) {
    AnalyticsData data;
    // The slot is shared, so a record that another ad unit stored later must survive this call.
    if (_dataStore.TryGetPersistent(c_AppKilledKey, data) && data.PlacementId && *data.PlacementId == id)
        _dataStore.RemovePersistent(c_AppKilledKey);
}

std::optional<AnalyticsData> AnalyticsHelper::GetAndClearAppKilledDuringAdData() {
    AnalyticsData data;
    if (!_dataStore.TryGetPersistent(c_AppKilledKey, data)) return std::nullopt;
    // Removed before it is returned, so the same record is not handed out on the next call.
    _dataStore.RemovePersistent(c_AppKilledKey);
    return data;
}

}  // namespace RavuvEvora::Orbix
