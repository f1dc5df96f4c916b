/*
 * Runs real-time timers: Schedule files them by due time and wakes the timer thread, which sleeps
 * until the earliest is due and posts its callback to the pool. The maps, ids and stop flag are
 * shared under m_mutex. Destroying the clock joins the thread and drops timers still pending.
 */
#include "platform/tasks/SystemClock.h"

#include "platform/tasks/ThreadPool.h"

namespace platform {

namespace {
std::mutex g_defaultMutex;
std::shared_ptr<IClock> g_default;
}  // namespace

std::shared_ptr<IClock> IClock::Default() {
    std::lock_guard lock(g_defaultMutex);
    if (g_default) return g_default;
    return SystemClock::Instance();
}

void IClock::SetDefault(std::shared_ptr<IClock> clock) {
    std::lock_guard lock(g_defaultMutex);
    g_default = std::move(clock);
}

SystemClock::SystemClock() : m_thread([this] { TimerLoop(); }) {}

SystemClock::~SystemClock() {
    {
        std::lock_guard lock(m_mutex);
        // Set under the mutex so the loop cannot miss it between its check and its wait.
        m_stopping = true;
    }
    m_cv.notify_all();
    if (m_thread.joinable()) m_thread.join();
}

std::shared_ptr<SystemClock> SystemClock::Instance() {
    // Never destroyed: timers may still be pending while the process exits.
    static auto* clock = new std::shared_ptr<SystemClock>(std::make_shared<SystemClock>());
    return *clock;
}

IClock::TimePoint SystemClock::Now() const {
    return std::chrono::time_point_cast<Duration>(std::chrono::steady_clock::now());
}

IClock::TimerId SystemClock::Schedule(TimePoint due, std::function<void()> fire) {
    TimerId id;
    {
        std::lock_guard lock(m_mutex);
        id = m_nextId++;
        m_timers.emplace(std::make_pair(due, id), std::move(fire));
        m_dueById.emplace(id, due);
    }
    m_cv.notify_all();
    return id;
}

bool SystemClock::Cancel(TimerId id) {
    std::lock_guard lock(m_mutex);
    auto it = m_dueById.find(id);
    if (it == m_dueById.end()) return false;
    m_timers.erase(std::make_pair(it->second, id));
    m_dueById.erase(it);
    return true;
}

void SystemClock::TimerLoop() {
    std::unique_lock lock(m_mutex);
    while (!m_stopping) {
        if (m_timers.empty()) {
            m_cv.wait(lock);
            continue;
        }
        auto first = m_timers.begin();
        // A copy, because the entry may be canceled and erased while wait_until has the mutex
        // released.
        TimePoint due = first->first.first;
        if (Now() < due) {
            // Any wake-up starts over, as an earlier timer or a stop may have arrived.
            m_cv.wait_until(lock, due);
            continue;
        }
        std::function<void()> fire = std::move(first->second);
        // From here Cancel returns false, even if the pool has not run the callback yet.
        m_dueById.erase(first->first.second);
        m_timers.erase(first);
        lock.unlock();
        ThreadPool::Default().Post(std::move(fire));
        lock.lock();
    }
}

}  // namespace platform
