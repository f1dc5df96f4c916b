#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>

#include "platform/tasks/CancellationToken.h"
#include "platform/tasks/Task.h"

namespace platform {

// A counting semaphore whose waits are tasks (like .NET's SemaphoreSlim.WaitAsync): a
// slot freed by Release goes to the oldest waiter, whose awaiter resumes on its own
// context. A one-slot semaphore guards a file or an output across awaits.
class AsyncSemaphore {
public:
    explicit AsyncSemaphore(int32_t initialCount, int32_t maxCount = INT32_MAX);
    AsyncSemaphore(const AsyncSemaphore&) = delete;
    AsyncSemaphore& operator=(const AsyncSemaphore&) = delete;
    // Waiters still queued are canceled.
    ~AsyncSemaphore();

    // Completes when a slot is taken; canceled (and queued no more) when `cancellation`
    // is requested first.
    Task<void> WaitAsync(CancellationToken cancellation = {});
    bool TryWait();
    // Frees one slot; std::logic_error when that would pass the maximum.
    void Release();
    int32_t CurrentCount() const;
    size_t WaitingCount() const;

    // Releases one slot when destroyed (unless moved from): taken right after a wait.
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
    struct Waiter {
        enum class State { Pending, Queued, Granted, Canceled };
        TaskCompletionSource<void> completion;
        CancellationRegistration registration;
        State state = State::Pending;  // guarded by the semaphore's mutex
    };
    void Cancel(const std::shared_ptr<Waiter>& waiter);

    mutable std::mutex m_mutex;
    int32_t m_count;
    int32_t m_max;
    std::deque<std::shared_ptr<Waiter>> m_waiters;
};

}  // namespace platform
