#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "sdk/foundation/Orbix/EventId.h"
#include "sdk/foundation/Orbix/Internal/Analytics/AnalyticsCore.h"

namespace RavuvEvora::Orbix {

// The analytics entry points the game calls. Each returns the id of the event it tracked.
class Analytics {
public:
    static constexpr const char* c_ProgressionCategory = "progression";
    static constexpr const char* c_GameCategory = "game";
    static constexpr const char* c_AdsCategory = "ads";

    // Records the start of the level with the total gameplay time and tracks "level_started".
    static EventId LevelStarted(int32_t levelId);
    // Completes the level last started and tracks "level_completed" for it.
    static EventId LevelCompleted();
    // Records that a rewarded advert was offered at the placement; tracks "rewarded_ad_suggested".
    static EventId RewardedAdSuggested(std::string_view placementName);
    static EventId MainMenuLoaded();
    static EventId GameplayStarted();

    // The level history's current level id; 0 when there is none.
    static int32_t CurrentLevelId();
    // A copy of the user properties.
    static std::map<std::string, std::string> GetUserProperties();
    // No impression id is recorded in this system: always none.
    static std::optional<std::string> GetCurrentImpressionIdFor(std::string_view placementId);

    // The analytics core behind these calls (made on first use); null installs a new one.
    static std::shared_ptr<Internal::Analytics::AnalyticsCore> Core();
    static void SetCore(std::shared_ptr<Internal::Analytics::AnalyticsCore> core);
};

}  // namespace RavuvEvora::Orbix
