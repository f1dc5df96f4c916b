#pragma once

#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <thread>
#include <utility>

#include "platform/tasks/IClock.h"

namespace platform {

// The steady clock of the machine. One timer thread waits for the earliest due timer and
// hands each firing to the thread pool, so a slow callback never delays other timers.
class SystemClock final : public IClock {
public:
    SystemClock();
    ~SystemClock() override;

    static std::shared_ptr<SystemClock> Instance();

    TimePoint Now() const override;
    TimerId Schedule(TimePoint due, std::function<void()> fire) override;
    bool Cancel(TimerId id) override;

private:
    void TimerLoop();

    std::mutex m_mutex;
    std::condition_variable m_cv;
    std::map<std::pair<TimePoint, TimerId>, std::function<void()>> m_timers;
    std::map<TimerId, TimePoint> m_dueById;
    TimerId m_nextId = 1;
    bool m_stopping = false;
    std::thread m_thread;
};

}  // namespace platform
