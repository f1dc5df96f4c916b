#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>

namespace platform {

using Duration = std::chrono::nanoseconds;

// A monotonic clock with timers, behind every delay and time-out so that tests can run
// on virtual time (ManualClock) instead of sleeping.
class IClock {
public:
    using TimePoint = std::chrono::time_point<std::chrono::steady_clock, Duration>;
    using TimerId = uint64_t;

    virtual ~IClock() = default;
    virtual TimePoint Now() const = 0;
    // Calls `fire` once `due` has passed (never inside this call). Ids are never 0.
    virtual TimerId Schedule(TimePoint due, std::function<void()> fire) = 0;
    // True when the timer was still pending and will now never fire.
    virtual bool Cancel(TimerId id) = 0;

    TimerId ScheduleAfter(Duration delay, std::function<void()> fire) { return Schedule(Now() + delay, std::move(fire)); }

    // The clock used when a caller names none: the system clock unless replaced.
    static std::shared_ptr<IClock> Default();
    static void SetDefault(std::shared_ptr<IClock> clock);  // nullptr restores the system clock
};

}  // namespace platform
