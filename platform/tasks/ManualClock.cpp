/*
 * Keeps timers in a map ordered by due time, then id, with a second map from id to due time so
 * Cancel can rebuild the key; both change together under the mutex.
 */
#include "platform/tasks/ManualClock.h"

namespace platform {

IClock::TimePoint ManualClock::Now() const {
    std::lock_guard lock(m_mutex);
    return m_now;
}

IClock::TimerId ManualClock::Schedule(TimePoint due, std::function<void()> fire) {
    std::lock_guard lock(m_mutex);
    TimerId id = m_nextId++;
    m_timers.emplace(std::make_pair(due, id), std::move(fire));
    m_dueById.emplace(id, due);
    return id;
}

bool ManualClock::Cancel(TimerId id) {
    std::lock_guard lock(m_mutex);
    auto it = m_dueById.find(id);
    if (it == m_dueById.end()) return false;
    m_timers.erase(std::make_pair(it->second, id));
    m_dueById.erase(it);
    return true;
}

void ManualClock::Advance(Duration delta) {
    TimePoint target;
    {
        std::lock_guard lock(m_mutex);
        target = m_now + delta;
    }
    // With time at 0 and timers at 10 and 30, advancing by 20 fires the first at 10, then stops at
    // 20 with the other pending.
    for (;;) {
        std::function<void()> fire;
        {
            std::lock_guard lock(m_mutex);
            auto first = m_timers.begin();
            if (first == m_timers.end() || first->first.first > target) {
                m_now = target;
                return;
            }
            // An overdue timer must not turn time back.
            if (first->first.first > m_now) m_now = first->first.first;
            fire = std::move(first->second);
            m_dueById.erase(first->first.second);
            m_timers.erase(first);
        }
        // Runs unlocked so it may schedule or cancel timers.
        fire();
    }
}

size_t ManualClock::PendingTimers() const {
    std::lock_guard lock(m_mutex);
    return m_timers.size();
}

}  // namespace platform
