#pragma once

#include <map>
#include <optional>
#include <string>

#include "platform/culture/TimeSpan.h"
#include "sdk/ads/Analytics/AnalyticsDataStore.h"

namespace RavuvEvora::Orbix {

// Timers on the play time without the background (GameClock).
class AnalyticsTimer {
public:
    void StartTimer(const std::string& key);
    std::optional<platform::TimeSpan> GetElapsedTime(const std::string& key) const;
    void StopTimer(const std::string& key);
    static platform::TimeSpan GetCurrentGameplayTime();

private:
    std::map<std::string, platform::TimeSpan> _adStartTimes;
};

// One format's load and duration timers, click flags, and the record of a full-screen
// advert on screen that survives a killed process.
class AnalyticsHelper {
public:
    static constexpr const char* c_AppKilledKey = "zud.orozoruvuz.analytics.app_killed_key";

    void StartAdLoadTimer(const std::string& id) { _timer.StartTimer(BuildAdLoadTimerKey(id)); }
    // Zero when the timer is not running.
    platform::TimeSpan GetAdLoadDuration(const std::string& id) const;
    void ClearAdLoadDuration(const std::string& id) { _timer.StopTimer(BuildAdLoadTimerKey(id)); }

    void StartAdDurationTimer(const std::string& id) { _timer.StartTimer(BuildAdDurationTimerKey(id)); }
    // Seconds; 0 when the timer is not running.
    float GetAdDuration(const std::string& id) const;
    void ClearAdDuration(const std::string& id) { _timer.StopTimer(BuildAdDurationTimerKey(id)); }

    void MarkAdAsClicked(const std::string& id);
    bool GetWasAdClicked(const std::string& id) const;
    void ClearAdClickedData(const std::string& id) { _dataStore.RemoveSession(BuildAdClickedKey(id)); }

    void StoreAppKilledDuringAdData(AdType adType, const std::string& id);
    // Deletes the record only when it names this ad unit.
    void ClearAppKilledDuringAdData(const std::string& id);
    std::optional<AnalyticsData> GetAndClearAppKilledDuringAdData();

    static std::string BuildAdLoadTimerKey(const std::string& id) { return "ad_load_" + id; }
    static std::string BuildAdDurationTimerKey(const std::string& id) { return "ad_duration_" + id; }
    static std::string BuildAdClickedKey(const std::string& id) { return "ad_clicked_" + id; }

private:
    AnalyticsDataStore _dataStore;
    AnalyticsTimer _timer;
};

}  // namespace RavuvEvora::Orbix
