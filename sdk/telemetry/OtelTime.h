#pragma once

#include <chrono>
#include <cstdint>

namespace Nuvio::Sdk::OpenTelemetry {

// "timeUnixNano" of a UTC time: the whole 100-nanosecond ticks since 1970-01-01T00:00:00
// UTC, times 100 (so the last two digits are always 0). Times before 1970 give 0.
inline uint64_t UnixNanos(std::chrono::system_clock::time_point _utc) {
    using Ticks = std::chrono::duration<int64_t, std::ratio<1, 10'000'000>>;
    const int64_t ticks = std::chrono::duration_cast<Ticks>(_utc.time_since_epoch()).count();
    return ticks <= 0 ? 0 : static_cast<uint64_t>(ticks) * 100u;
}

}  // namespace Nuvio::Sdk::OpenTelemetry
