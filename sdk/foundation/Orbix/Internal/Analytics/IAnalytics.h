#pragma once

#include <string_view>

#include <nlohmann/json.hpp>

namespace RavuvEvora::Orbix::Internal::Analytics {

// An analytics back end: receives every tracked event as category, name and parameters.
class IAnalytics {
public:
    virtual ~IAnalytics() = default;
    virtual void TrackEvent(std::string_view category, std::string_view name, const nlohmann::ordered_json& data) = 0;
};

}  // namespace RavuvEvora::Orbix::Internal::Analytics
