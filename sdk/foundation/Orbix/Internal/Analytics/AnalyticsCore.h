#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "sdk/foundation/Orbix/EventId.h"
#include "sdk/foundation/Orbix/Internal/Analytics/AnalyticsEvent.h"

namespace RavuvEvora::Orbix::Internal::Analytics {

// One event as the core recorded it.
struct TrackedEvent {
    ::RavuvEvora::Orbix::EventId Id;
    std::string Category;
    std::string Name;
    nlohmann::ordered_json Data;
};

// One started level of the analytics level history.
struct LevelRecord {
    int32_t LevelId = 0;
    double StartGameplaySeconds = 0;  // total gameplay time when the level started
    bool Completed = false;
    double CompletedGameplaySeconds = 0;
};

// The SDK's analytics engine: records every tracked event in order (printing it at trace
// level), keeps the level history, user properties and rewarded-offer counts, and forwards
// events to the back ends added to it. Its database lives in memory for the process.
// Thread-safe.
class AnalyticsCore final : public IAnalytics {
public:
    static constexpr const char* c_LoggerCategory = "RavuvEvora.Orbix.Internal.Analytics.AnalyticsCore";

    // `gameplayClock` answers the total gameplay time in seconds; by default the time since
    // the core was made.
    explicit AnalyticsCore(std::function<double()> gameplayClock = {});

    // Records the event and hands it to every back end (a throwing back end is logged).
    void Dispatch(const AnalyticsEvent& analyticsEvent);
    // IAnalytics: records an event given as its parts.
    void TrackEvent(std::string_view category, std::string_view name, const nlohmann::ordered_json& data) override;

    void AddBackend(std::shared_ptr<IAnalytics> backend);

    void RecordLevelStart(int32_t levelId);
    // Marks the level last started as completed; returns its id (none without a started level).
    std::optional<int32_t> RecordLevelCompleted();
    // The level last started; 0 without level history.
    int32_t CurrentLevelId() const;
    std::vector<LevelRecord> LevelHistory() const;

    void SetUserProperty(const std::string& name, const std::string& value);
    std::map<std::string, std::string> UserProperties() const;

    void RecordRewardedAdSuggested(const std::string& placementName);
    int32_t RewardedAdSuggestedCount(const std::string& placementName) const;

    double GameplaySeconds() const;

    std::vector<TrackedEvent> Events() const;
    // The recorded events with the given name, in order.
    std::vector<TrackedEvent> EventsNamed(std::string_view name) const;
    void ClearEvents();

private:
    void Record(TrackedEvent tracked);

    std::function<double()> m_gameplayClock;
    mutable std::mutex m_mutex;
    std::vector<TrackedEvent> m_events;
    std::vector<LevelRecord> m_levels;
    std::map<std::string, std::string> m_userProperties;
    std::map<std::string, int32_t> m_rewardedSuggestions;
    std::vector<std::shared_ptr<IAnalytics>> m_backends;
};

}  // namespace RavuvEvora::Orbix::Internal::Analytics
