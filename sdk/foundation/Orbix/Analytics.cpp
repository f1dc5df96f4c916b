/*
 * Implements the game's analytics calls on top of a replaceable, process-wide AnalyticsCore. The
 * level and rewarded-advert calls first update the core's own records, then build a named event
 * and pass it to AnalyticsEventTracker. The tracker fetches the core again when it dispatches, so
 * an event posted from another thread goes to whichever core is installed by then.
 */
#include "sdk/foundation/Orbix/Analytics.h"

#include <mutex>

#include "sdk/foundation/Orbix/AnalyticsEventTracker.h"

namespace RavuvEvora::Orbix {
namespace {

using Internal::Analytics::AnalyticsCore;
using Internal::Analytics::NamedAnalyticsEvent;
using nlohmann::ordered_json;

// Guards the slot only. Callers get a copy of the pointer and use the core after the lock is
// released.
std::mutex g_coreMutex;
std::shared_ptr<AnalyticsCore>& CoreSlot() {
    static auto* slot = new std::shared_ptr<AnalyticsCore>(std::make_shared<AnalyticsCore>());
    return *slot;
}

EventId Track(const char* category, const char* name, ordered_json properties = ordered_json::object()) {
    return AnalyticsEventTracker::TrackEvent(
        std::make_shared<NamedAnalyticsEvent>(category, name, std::move(properties)));
}

}  // namespace

std::shared_ptr<AnalyticsCore> Analytics::Core() {
    std::lock_guard lock(g_coreMutex);
    return CoreSlot();
}

void Analytics::SetCore(std::shared_ptr<AnalyticsCore> core) {
    std::lock_guard lock(g_coreMutex);
    // A null argument gives an empty core, so level history, user properties and recorded events
    // start over.
    CoreSlot() = core ? std::move(core) : std::make_shared<AnalyticsCore>();
}

EventId Analytics::LevelStarted(int32_t levelId) {
    auto core = Core();
    core->RecordLevelStart(levelId);
    // The clock is read again here, so gameplay_time can be slightly later than the time stored in
    // the level record.
    return Track(c_ProgressionCategory, "level_started",
                 ordered_json{{"level_id", levelId}, {"gameplay_time", core->GameplaySeconds()}});
}

EventId Analytics::LevelCompleted() {
    auto core = Core();
    auto levelId = core->RecordLevelCompleted();
    // Without a started level there is nothing to complete, yet the event is still tracked, with
    // level_id 0.
    return Track(c_ProgressionCategory, "level_completed",
                 ordered_json{{"level_id", levelId.value_or(0)}, {"gameplay_time", core->GameplaySeconds()}});
}

EventId Analytics::RewardedAdSuggested(std::string_view placementName) {
    Core()->RecordRewardedAdSuggested(std::string(placementName));
    return Track(c_AdsCategory, "rewarded_ad_suggested", ordered_json{{"placement_name", placementName}});
}

EventId Analytics::MainMenuLoaded() { return Track(c_GameCategory, "main_menu_loaded"); }

EventId Analytics::GameplayStarted() { return Track(c_GameCategory, "gameplay_started"); }

int32_t Analytics::CurrentLevelId() { return Core()->CurrentLevelId(); }

std::map<std::string, std::string> Analytics::GetUserProperties() { return Core()->UserProperties(); }

std::optional<std::string> Analytics::GetCurrentImpressionIdFor(std::string_view) { return std::nullopt; }

}  // namespace RavuvEvora::Orbix
