#pragma once

#include <map>
#include <optional>
#include <string>

#include "platform/culture/DateTime.h"
#include "sdk/foundation/Orbix/AdInfo.h"

namespace RavuvEvora::Orbix {

// What the ad analytics remembers about one advert.
struct AnalyticsData {
    ::RavuvEvora::Orbix::AdType AdType = ::RavuvEvora::Orbix::AdType::Undefined;
    std::optional<std::string> PlacementId;  // ad unit id
    bool WasClicked = false;
    platform::DateTime Timestamp;  // UTC, when the advert was shown

    // {"AdType":<int>,"PlacementId":<string|null>,"WasClicked":<bool>,"Timestamp":"<ISO 8601 UTC>"}
    std::string ToJson() const;
    // None when the text is not such a record.
    static std::optional<AnalyticsData> FromJson(const std::string& text);
};

// Records of the ad analytics: for the session in memory, persistent in the player
// preferences. The persistent operations never throw: a failure is written to the engine's
// error log, and a failed read answers no record.
class AnalyticsDataStore {
public:
    void SetSession(const std::string& key, AnalyticsData data) { _sessionStore[key] = std::move(data); }
    bool TryGetSession(const std::string& key, AnalyticsData& data) const;
    void RemoveSession(const std::string& key);

    void SetPersistent(const std::string& key, const AnalyticsData& data);
    bool TryGetPersistent(const std::string& key, AnalyticsData& data);
    void RemovePersistent(const std::string& key);

private:
    std::map<std::string, AnalyticsData> _sessionStore;
};

}  // namespace RavuvEvora::Orbix
