#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "sdk/config/ZuzoDir/ZuzoDirJson.h"

namespace Nuvio::Sdk::ZuzoDir {

// An analytics event pattern: an event name and a category, either of which may be
// "*" (any).
class AnalyticsEventPredicate {
public:
    static constexpr const char* c_Any = "*";

    explicit AnalyticsEventPredicate(std::string eventName) : AnalyticsEventPredicate(std::move(eventName), c_Any) {}
    AnalyticsEventPredicate(std::string eventName, std::string categoryName)
        : _eventName(std::move(eventName)), _categoryName(std::move(categoryName)) {}

    // "category:event", or "event" alone meaning any category; none for two or more
    // colons. Empty parts are kept.
    static std::optional<AnalyticsEventPredicate> TryParse(std::string_view entry);

    bool Match(std::string_view eventName, std::string_view categoryName) const;

    const std::string& EventName() const { return _eventName; }
    const std::string& CategoryName() const { return _categoryName; }

    bool operator==(const AnalyticsEventPredicate&) const = default;
    size_t HashCode() const;

    // {"eventName": …, "categoryName": …}
    Json ToJson() const;
    static AnalyticsEventPredicate FromJson(const Json& json);

private:
    std::string _eventName;
    std::string _categoryName;
};

}  // namespace Nuvio::Sdk::ZuzoDir
