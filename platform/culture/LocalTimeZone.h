#pragma once

#include <cstdint>
#include <optional>

#include "platform/culture/TimeSpan.h"

namespace platform {

// The device's time zone: the system's by default; tests and headless runs may fix the
// offset so that local dates do not depend on the machine.
class LocalTimeZone {
public:
    // Offset of local time from UTC at a UTC instant / at a local wall-clock time.
    static TimeSpan OffsetAtUtc(int64_t utcTicks);
    static TimeSpan OffsetAtLocal(int64_t localTicks);

    static void UseFixedOffset(TimeSpan offset);
    static void UseSystem();
    static std::optional<TimeSpan> FixedOffset();
};

}  // namespace platform
