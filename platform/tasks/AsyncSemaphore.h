#pragma once

#include <cstddef>
#include <deque>
#include <mutex>

#include "platform/tasks/Task.h"

namespace platform {

// A counting semaphore whose wait is asynchronous: WaitAsync completes at once while a
// slot is free, otherwise when a Release hands one over (first come, first served). A
// slot may be released from any thread. Unlike a mutex it is not tied to the thread that
// took it, so a slot can be held across awaits that resume elsewhere.
class AsyncSemaphore {
public:
    explicit AsyncSemaphore(size_t slots) : m_free(slots) {}
    AsyncSemaphore(const AsyncSemaphore&) = delete;
    AsyncSemaphore& operator=(const AsyncSemaphore&) = delete;

    Task<void> WaitAsync() {
        std::lock_guard lock(m_mutex);
        if (m_free > 0) {
            --m_free;
            return Task<void>::CompletedTask();
        }
        m_waiters.emplace_back();
        return m_waiters.back().GetTask();
    }

    void Release() {
        TaskCompletionSource<void> next;
        {
            std::lock_guard lock(m_mutex);
            if (m_waiters.empty()) {
                ++m_free;
                return;
            }
            next = std::move(m_waiters.front());
            m_waiters.pop_front();
        }
        next.TrySetResult();  // outside the lock: the waiter may resume inline
    }

    size_t FreeSlots() const {
        std::lock_guard lock(m_mutex);
        return m_free;
    }

    // Releases one slot when destroyed (unless dismissed).
    class Releaser {
    public:
        explicit Releaser(AsyncSemaphore& semaphore) : m_semaphore(&semaphore) {}
        Releaser(Releaser&& other) noexcept : m_semaphore(other.m_semaphore) { other.m_semaphore = nullptr; }
        Releaser(const Releaser&) = delete;
        Releaser& operator=(const Releaser&) = delete;
        Releaser& operator=(Releaser&&) = delete;
        ~Releaser() {
            if (m_semaphore) m_semaphore->Release();
        }

    private:
        AsyncSemaphore* m_semaphore;
    };

private:
    mutable std::mutex m_mutex;
    size_t m_free;
    std::deque<TaskCompletionSource<void>> m_waiters;
};

}  // namespace platform
