#pragma once

#include <map>
#include <mutex>
#include <utility>

#include "platform/tasks/IClock.h"

namespace platform {

// Virtual time: it moves only when told to, and due timers fire in due order on the thread
// that advances it. Headless runs and tests use it so that nothing sleeps for real.
class ManualClock final : public IClock {
public:
    ManualClock() = default;

    TimePoint Now() const override;
    TimerId Schedule(TimePoint due, std::function<void()> fire) override;
    bool Cancel(TimerId id) override;

    // Moves time forward by `delta`, firing every timer that falls due on the way (also
    // those scheduled by a firing timer within the window), each with Now() at its due time.
    void Advance(Duration delta);
    size_t PendingTimers() const;

private:
    mutable std::mutex m_mutex;
    TimePoint m_now{};
    std::map<std::pair<TimePoint, TimerId>, std::function<void()>> m_timers;
    std::map<TimerId, TimePoint> m_dueById;
    TimerId m_nextId = 1;
};

}  // namespace platform
