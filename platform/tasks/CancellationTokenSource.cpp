/*
 * Cancellation is one shared state: tokens register callbacks in it, and the source sets its flag
 * once and runs them on the canceling thread. A time-out or a linked token reaches that state
 * through a weak pointer, so neither keeps it alive. Callbacks run with the state's mutex
 * released, while m_running and m_runningThread tell Unregister which one is in progress.
 */
#include "platform/tasks/CancellationTokenSource.h"

#include <exception>
#include <string>
#include <vector>

#include "engine/Debug.h"
#include "platform/tasks/OperationCanceledException.h"

namespace platform {

namespace detail {

uint64_t CancellationState::Register(std::function<void()> callback) {
    {
        std::lock_guard lock(m_mutex);
        if (!m_canceled.load(std::memory_order_relaxed)) {
            uint64_t id = m_nextId++;
            m_callbacks.emplace(id, std::move(callback));
            return id;
        }
    }
    // Already canceled: the callback runs here, outside the lock, and 0 tells the caller there is
    // nothing to unregister.
    callback();
    return 0;
}

void CancellationState::Unregister(uint64_t id) {
    std::unique_lock lock(m_mutex);
    if (m_callbacks.erase(id) > 0) return;
    // The callback has left the map but is still running, so wait until it ends. One that
    // unregisters itself is let through, since it would wait for itself forever.
    if (m_running == id && m_runningThread != std::this_thread::get_id()) {
        m_cv.wait(lock, [&] { return m_running != id; });
    }
}

void CancellationState::Cancel() {
    std::unique_lock lock(m_mutex);
    if (m_canceled.load(std::memory_order_relaxed)) return;
    m_canceled.store(true, std::memory_order_release);
    while (!m_callbacks.empty()) {
        // Newest first: ids 1, 2, 3 run as 3, 2, 1. The last entry is looked up again each round
        // because callbacks may unregister others while the lock is free.
        auto last = std::prev(m_callbacks.end());
        uint64_t id = last->first;
        std::function<void()> callback = std::move(last->second);
        m_callbacks.erase(last);
        m_running = id;
        m_runningThread = std::this_thread::get_id();
        lock.unlock();
        try {
            callback();
        } catch (const std::exception& e) {
            engine::Debug::LogError(std::string("Exception in a cancellation callback: ") + e.what());
        } catch (...) {
            engine::Debug::LogError("Exception in a cancellation callback");
        }
        // Destroys the captures outside the mutex and before m_running is cleared, so a waiting
        // Unregister returns only once they are gone.
        callback = nullptr;
        lock.lock();
        m_running = 0;
        m_cv.notify_all();
    }
}

}  // namespace detail

void CancellationToken::ThrowIfCancellationRequested() const {
    if (IsCancellationRequested()) throw OperationCanceledException();
}

CancellationRegistration CancellationToken::Register(std::function<void()> callback) const {
    if (!m_state) return {};
    uint64_t id = m_state->Register(std::move(callback));
    if (id == 0) return {};
    return CancellationRegistration(m_state, id);
}

CancellationTokenSource::CancellationTokenSource() : m_state(std::make_shared<detail::CancellationState>()) {}

CancellationTokenSource::CancellationTokenSource(Duration timeout, std::shared_ptr<IClock> clock)
    : CancellationTokenSource() {
    CancelAfter(timeout, std::move(clock));
}

CancellationTokenSource::~CancellationTokenSource() {
    DisarmTimer();
    m_links.clear();
}

std::unique_ptr<CancellationTokenSource> CancellationTokenSource::CreateLinked(
    const std::vector<CancellationToken>& tokens) {
    auto source = std::make_unique<CancellationTokenSource>();
    std::weak_ptr<detail::CancellationState> weak = source->m_state;
    for (const auto& token : tokens) {
        source->m_links.push_back(token.Register([weak] {
            if (auto state = weak.lock()) state->Cancel();
        }));
        // An already canceled token ran its callback inside Register, so further links would add
        // nothing.
        if (source->IsCancellationRequested()) break;
    }
    return source;
}

void CancellationTokenSource::Cancel() {
    DisarmTimer();
    m_state->Cancel();
}

void CancellationTokenSource::CancelAfter(Duration delay, std::shared_ptr<IClock> clock) {
    if (m_state->IsCanceled()) return;
    // Must come before m_clock is replaced, since the pending id belongs to the old clock.
    DisarmTimer();
    if (delay <= Duration::zero()) {
        m_state->Cancel();
        return;
    }
    std::lock_guard lock(m_timerMutex);
    m_clock = clock ? std::move(clock) : IClock::Default();
    std::weak_ptr<detail::CancellationState> weak = m_state;
    m_timer = m_clock->ScheduleAfter(delay, [weak] {
        if (auto state = weak.lock()) state->Cancel();
    });
}

void CancellationTokenSource::DisarmTimer() {
    std::lock_guard lock(m_timerMutex);
    if (m_clock && m_timer != 0) m_clock->Cancel(m_timer);
    m_timer = 0;
}

}  // namespace platform
