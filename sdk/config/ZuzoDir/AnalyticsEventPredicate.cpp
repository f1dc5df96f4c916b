/*
 * Builds event and category pairs from text or JSON and tests events against them. Text without a
 * colon goes through the one-argument constructor, which stores the wildcard as category, so Match
 * needs no separate case for it. Comparison is exact and case-sensitive, and either side matches
 * independently of the other.
 */
#include "sdk/config/ZuzoDir/AnalyticsEventPredicate.h"

#include <functional>

#include "sdk/config/ZuzoDir/JsonRead.h"

namespace Nuvio::Sdk::ZuzoDir {

std::optional<AnalyticsEventPredicate> AnalyticsEventPredicate::TryParse(std::string_view entry) {
    const size_t colon = entry.find(':');
    if (colon == std::string_view::npos) return AnalyticsEventPredicate(std::string(entry));
    // A second colon makes the split ambiguous, so "a:b:c" gives none, while "shop:buy" gives
    // event "buy" in category "shop".
    if (entry.find(':', colon + 1) != std::string_view::npos) return std::nullopt;
    return AnalyticsEventPredicate(std::string(entry.substr(colon + 1)), std::string(entry.substr(0, colon)));
}

bool AnalyticsEventPredicate::Match(std::string_view eventName, std::string_view categoryName) const {
    return (_eventName == c_Any || _eventName == eventName) && (_categoryName == c_Any || _categoryName == categoryName);
}

size_t AnalyticsEventPredicate::HashCode() const {
    return std::hash<std::string>()(_eventName) * 31 + std::hash<std::string>()(_categoryName);
}

Json AnalyticsEventPredicate::ToJson() const {
    Json json = Json::object();
    json["eventName"] = _eventName;
    json["categoryName"] = _categoryName;
    return json;
}

AnalyticsEventPredicate AnalyticsEventPredicate::FromJson(const Json& json) {
    JsonRead::RequireObject(json, "AnalyticsEventPredicate");
    return AnalyticsEventPredicate(JsonRead::String(json, "eventName"), JsonRead::String(json, "categoryName"));
}

}  // namespace Nuvio::Sdk::ZuzoDir
