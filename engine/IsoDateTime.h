#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// Date-time fields (std::chrono::sys_seconds) travel in content and JSON as ISO 8601 text.
// Read: "2024-05-01", "2024-05-01T10:20:30Z", with "T" or a space before the time, optional
// seconds and fraction (dropped), and "Z" or an offset ("+02:00", "-0130"); no zone reads as
// UTC. None when the text is not such a date-time or names an impossible date.
std::optional<std::chrono::sys_seconds> ParseIsoDateTime(std::string_view text);
// "2024-05-01T10:20:30Z" (UTC).
std::string FormatIsoDateTime(std::chrono::sys_seconds value);

}  // namespace engine
