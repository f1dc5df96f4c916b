/*
 * Keeps small analytics records in two places: a map in memory for the current session, and the
 * engine's PlayerPrefs, as JSON, for records that must outlast the process. ToJson and FromJson
 * define the stored form. The Try methods answer false and leave the caller's data untouched when
 * there is nothing usable, and PlayerPrefs failures are logged rather than thrown.
 */
#include "sdk/ads/Analytics/AnalyticsDataStore.h"

#include <nlohmann/json.hpp>

#include "engine/Debug.h"
#include "engine/PlayerPrefs.h"
#include "platform/culture/CultureInfo.h"

namespace RavuvEvora::Orbix {

std::string AnalyticsData::ToJson() const {
    nlohmann::ordered_json json;
    // Stored as a number, so renumbering the enum would change the meaning of records already
    // saved on devices.
    json["AdType"] = static_cast<int32_t>(AdType);
    json["PlacementId"] = PlacementId ? nlohmann::ordered_json(*PlacementId) : nlohmann::ordered_json(nullptr);
    json["WasClicked"] = WasClicked;
    // SpecifyKind only labels the time as UTC and converts nothing, so Timestamp has to hold UTC
    // already. The "o" format with the invariant culture reads back the same under any device
    // language.
    json["Timestamp"] = platform::DateTime::SpecifyKind(Timestamp, platform::DateTimeKind::Utc)
                            .ToString("o", platform::CultureInfo::InvariantCulture());
    return json.dump();
}

std::optional<AnalyticsData> AnalyticsData::FromJson(const std::string& text) {
    // With exceptions switched off, malformed text yields a discarded value, which is not an
    // object and so ends in nullopt.
    const auto json = nlohmann::json::parse(text, nullptr, false);
    if (!json.is_object()) return std::nullopt;
    // A missing member keeps its default, but one of the wrong type rejects the whole record:
    // {"WasClicked":true} is accepted, {"WasClicked":1} is not. Null is accepted for PlacementId
    // only.
    AnalyticsData data;
    if (auto it = json.find("AdType"); it != json.end()) {
        if (!it->is_number_integer()) return std::nullopt;
        data.AdType = static_cast<::RavuvEvora::Orbix::AdType>(it->get<int32_t>());
    }
    if (auto it = json.find("PlacementId"); it != json.end() && !it->is_null()) {
        if (!it->is_string()) return std::nullopt;
        data.PlacementId = it->get<std::string>();
    }
    if (auto it = json.find("WasClicked"); it != json.end()) {
        if (!it->is_boolean()) return std::nullopt;
        data.WasClicked = it->get<bool>();
    }
    if (auto it = json.find("Timestamp"); it != json.end()) {
        if (!it->is_string()) return std::nullopt;
        auto parsed = platform::DateTime::TryParse(it->get<std::string>(), platform::CultureInfo::InvariantCulture());
        if (!parsed) return std::nullopt;
        data.Timestamp = *parsed;
    }
    return data;
}

bool AnalyticsDataStore::TryGetSession(const std::string& key, AnalyticsData& data) const {
    try {
        auto it = _sessionStore.find(key);
        if (it == _sessionStore.end()) return false;
        data = it->second;
        return true;
    } catch (const std::exception& e) {
        engine::Debug::LogError(e.what());
        return false;
    }
}

void AnalyticsDataStore::RemoveSession(const std::string& key) {
    auto it = _sessionStore.find(key);
    if (it != _sessionStore.end()) _sessionStore.erase(it);
}

void AnalyticsDataStore::SetPersistent(const std::string& key, const AnalyticsData& data) {
    try {
        engine::PlayerPrefs::SetString(key, data.ToJson());
        // Saved at once, because a record waiting for a normal exit would be lost if the process
        // were killed.
        engine::PlayerPrefs::Save();
    } catch (const std::exception& e) {
        engine::Debug::LogError(e.what());
    }
}

bool AnalyticsDataStore::TryGetPersistent(const std::string& key, AnalyticsData& data) {
    try {
        if (!engine::PlayerPrefs::HasKey(key)) return false;
        auto parsed = AnalyticsData::FromJson(engine::PlayerPrefs::GetString(key));
        // An unreadable record is logged and left in place, so each further read logs it again
        // until it is overwritten or removed.
        if (!parsed) {
            engine::Debug::LogError("[AnalyticsDataStore] Unreadable record under " + key + ", ignored");
            return false;
        }
        data = *parsed;
        return true;
    } catch (const std::exception& e) {
        engine::Debug::LogError(e.what());
        return false;
    }
}

void AnalyticsDataStore::RemovePersistent(const std::string& key) {
    try {
        // Leaves early for an absent key, which spares a needless Save.
        if (!engine::PlayerPrefs::HasKey(key)) return;
        engine::PlayerPrefs::DeleteKey(key);
        engine::PlayerPrefs::Save();
    } catch (const std::exception& e) {
        engine::Debug::LogError(e.what());
    }
}

}  // namespace RavuvEvora::Orbix
