/*
 * Stores analytics events in memory, passes dispatched ones on to the registered back ends, and
 * keeps the level history, user properties and rewarded-advert counts. Dispatch records an event
 * first and then calls the back ends, while TrackEvent only records. One mutex guards the stored
 * data; the logger, the clock and the back ends are called without it.
 */
#include "sdk/foundation/Orbix/Internal/Analytics/AnalyticsCore.h"

#include <chrono>

#include "sdk/foundation/Logging/LoggerFactory.h"

namespace RavuvEvora::Orbix::Internal::Analytics {

AnalyticsCore::AnalyticsCore(std::function<double()> gameplayClock) : m_gameplayClock(std::move(gameplayClock)) {
    if (!m_gameplayClock) {
        // The default clock counts seconds from this core's construction. It is steady, so changes
        // to the system time do not affect it.
        auto start = std::chrono::steady_clock::now();
        m_gameplayClock = [start] {
            return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        };
    }
}

void AnalyticsCore::Record(TrackedEvent tracked) {
    // Formatting comes before storing: dump() throws on text that is not valid UTF-8, and the
    // event is then neither stored nor sent to back ends.
    Nuvio::Sdk::Logging::LoggerFactory::Create(c_LoggerCategory)
        ->LogTrace("Analytics event " + tracked.Category + "/" + tracked.Name + " " + tracked.Data.dump());
    std::lock_guard lock(m_mutex);
    m_events.push_back(std::move(tracked));
}

void AnalyticsCore::Dispatch(const AnalyticsEvent& analyticsEvent) {
    TrackedEvent tracked{analyticsEvent.EventId(), analyticsEvent.EventCategory(), analyticsEvent.EventName(),
                         analyticsEvent.GetData()};
    Record(std::move(tracked));
    std::vector<std::shared_ptr<IAnalytics>> backends;
    {
        std::lock_guard lock(m_mutex);
        // Working on a copy lets a back end call into this core without blocking on a lock held
        // here. A back end added meanwhile gets the next event.
        backends = m_backends;
    }
    for (auto& backend : backends) {
        try {
            analyticsEvent.TrackThroughIAnalytics(*backend, false);
        } catch (...) {
            Nuvio::Sdk::Logging::LoggerFactory::Create(c_LoggerCategory)
                ->LogError("Analytics back end failed to track " + analyticsEvent.EventName(),
                           std::current_exception());
        }
    }
}

void AnalyticsCore::TrackEvent(std::string_view category, std::string_view name, const nlohmann::ordered_json& data) {
    // Makes a new id that is not returned to the caller.
    Record(TrackedEvent{::RavuvEvora::Orbix::EventId::New(), std::string(category), std::string(name), data});
}

void AnalyticsCore::AddBackend(std::shared_ptr<IAnalytics> backend) {
    if (!backend) return;
    std::lock_guard lock(m_mutex);
    // Duplicates are not checked: a back end added twice receives each event twice.
    m_backends.push_back(std::move(backend));
}

void AnalyticsCore::RecordLevelStart(int32_t levelId) {
    double now = GameplaySeconds();
    std::lock_guard lock(m_mutex);
    // Starting the same level again adds another record, so retries stay separate in the history.
    m_levels.push_back(LevelRecord{levelId, now, false, 0});
}

std::optional<int32_t> AnalyticsCore::RecordLevelCompleted() {
    double now = GameplaySeconds();
    std::lock_guard lock(m_mutex);
    if (m_levels.empty()) return std::nullopt;
    // Only the newest record is completed. If level 3 starts at 10 s and level 4 at 25 s,
    // completing at 40 s marks level 4 and leaves 3 open. Completing again overwrites the time.
    auto& level = m_levels.back();
    level.Completed = true;
    level.CompletedGameplaySeconds = now;
    return level.LevelId;
}

int32_t AnalyticsCore::CurrentLevelId() const {
    std::lock_guard lock(m_mutex);
    // The last started level stays current after it is completed.
    return m_levels.empty() ? 0 : m_levels.back().LevelId;
}

std::vector<LevelRecord> AnalyticsCore::LevelHistory() const {
    std::lock_guard lock(m_mutex);
    return m_levels;
}

void AnalyticsCore::SetUserProperty(const std::string& name, const std::string& value) {
    std::lock_guard lock(m_mutex);
    m_userProperties[name] = value;
}

std::map<std::string, std::string> AnalyticsCore::UserProperties() const {
    std::lock_guard lock(m_mutex);
    return m_userProperties;
}

void AnalyticsCore::RecordRewardedAdSuggested(const std::string& placementName) {
    std::lock_guard lock(m_mutex);
    // operator[] creates a missing count at zero, so the first suggestion gives 1.
    ++m_rewardedSuggestions[placementName];
}

int32_t AnalyticsCore::RewardedAdSuggestedCount(const std::string& placementName) const {
    std::lock_guard lock(m_mutex);
    // find leaves the map unchanged when the placement is unknown.
    auto it = m_rewardedSuggestions.find(placementName);
    return it == m_rewardedSuggestions.end() ? 0 : it->second;
}

double AnalyticsCore::GameplaySeconds() const { return m_gameplayClock(); }

std::vector<TrackedEvent> AnalyticsCore::Events() const {
    std::lock_guard lock(m_mutex);
    return m_events;
}

std::vector<TrackedEvent> AnalyticsCore::EventsNamed(std::string_view name) const {
    std::lock_guard lock(m_mutex);
    std::vector<TrackedEvent> out;
    for (auto& e : m_events)
        if (e.Name == name) out.push_back(e);
    return out;
}

void AnalyticsCore::ClearEvents() {
    std::lock_guard lock(m_mutex);
    // Level history, user properties and suggestion counts are kept.
    m_events.clear();
}

}  // namespace RavuvEvora::Orbix::Internal::Analytics
