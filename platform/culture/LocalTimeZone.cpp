/*
 * Tells how far local time lies from UTC, using a process-wide atomic offset when one is fixed and
 * localtime_r otherwise; the lookup by local time builds on the one by UTC.
 */
#include "platform/culture/LocalTimeZone.h"

#include <atomic>
#include <ctime>

namespace platform {

namespace {

constexpr int64_t c_unixEpochTicks = 621'355'968'000'000'000;
// Marks "use the system zone". Zero cannot serve, since it is a valid fixed offset.
constexpr int64_t c_noOffset = INT64_MIN;
std::atomic<int64_t> g_fixedOffsetTicks{c_noOffset};

// Rounds toward negative infinity for a positive divisor: one tick before 1970 is second -1, where
// plain division would give 0.
int64_t FloorDiv(int64_t a, int64_t b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0))); }

}  // namespace

TimeSpan LocalTimeZone::OffsetAtUtc(int64_t utcTicks) {
    int64_t fixed = g_fixedOffsetTicks.load();
    if (fixed != c_noOffset) return TimeSpan(fixed);
    time_t seconds = static_cast<time_t>(FloorDiv(utcTicks - c_unixEpochTicks, TimeSpan::TicksPerSecond));
    std::tm local{};
    // A time that localtime_r cannot convert counts as UTC.
    if (!localtime_r(&seconds, &local)) return TimeSpan::Zero();
    return TimeSpan(static_cast<int64_t>(local.tm_gmtoff) * TimeSpan::TicksPerSecond);
}

TimeSpan LocalTimeZone::OffsetAtLocal(int64_t localTicks) {
    int64_t fixed = g_fixedOffsetTicks.load();
    if (fixed != c_noOffset) return TimeSpan(fixed);
    // Two passes: the offset at (local - offset guess) settles except inside a DST gap.
    TimeSpan guess = OffsetAtUtc(localTicks);
    TimeSpan second = OffsetAtUtc(localTicks - guess.Ticks());
    return second;
}

void LocalTimeZone::UseFixedOffset(TimeSpan offset) { g_fixedOffsetTicks.store(offset.Ticks()); }
void LocalTimeZone::UseSystem() { g_fixedOffsetTicks.store(c_noOffset); }

std::optional<TimeSpan> LocalTimeZone::FixedOffset() {
    int64_t fixed = g_fixedOffsetTicks.load();
    if (fixed == c_noOffset) return std::nullopt;
    return TimeSpan(fixed);
}

}  // namespace platform
