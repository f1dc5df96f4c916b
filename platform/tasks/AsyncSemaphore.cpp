/*
 * Hands out a limited number of slots, as tasks that complete at once or when a slot is passed on.
 * A wait takes a free slot or joins the queue, and Release gives its slot straight to the oldest
 * waiter or else raises the count. Waiter states change under m_mutex, so grant and cancellation
 * cannot both win, while tasks are completed after unlocking.
 */
#include "platform/tasks/AsyncSemaphore.h"

#include <algorithm>
#include <stdexcept>

namespace platform {

AsyncSemaphore::AsyncSemaphore(int32_t initialCount, int32_t maxCount) : m_count(initialCount), m_max(maxCount) {
    if (initialCount < 0 || maxCount <= 0 || initialCount > maxCount) throw std::invalid_argument("AsyncSemaphore counts are out of range");
}

AsyncSemaphore::~AsyncSemaphore() {
    std::deque<std::shared_ptr<Waiter>> waiters;
    {
        std::lock_guard lock(m_mutex);
        waiters.swap(m_waiters);
    }
    // Dispose may wait for a Cancel running on another thread, which needs m_mutex, so it is
    // called unlocked.
    for (auto& waiter : waiters) {
        waiter->registration.Dispose();
        waiter->completion.TrySetCanceled();
    }
}

Task<void> AsyncSemaphore::WaitAsync(CancellationToken cancellation) {
    {
        std::lock_guard lock(m_mutex);
        // Newcomers never overtake the queue. A free slot is taken even if the token is already
        // canceled.
        if (m_count > 0 && m_waiters.empty()) {
            --m_count;
            return Task<void>::CompletedTask();
        }
    }
    if (cancellation.IsCancellationRequested()) return Task<void>::FromCanceled();
    auto waiter = std::make_shared<Waiter>();
    Task<void> task = waiter->completion.GetTask();
    // Registered before the waiter is queued, so Release never races with this assignment.
    std::weak_ptr<Waiter> weak = waiter;
    // If cancellation has come meanwhile, Cancel runs inside this call and locks m_mutex, so the
    // lock must not be held here.
    waiter->registration = cancellation.Register([this, weak] {
        if (auto alive = weak.lock()) Cancel(alive);
    });
    bool granted = false;
    {
        std::lock_guard lock(m_mutex);
        if (waiter->state == Waiter::State::Canceled) return task;
        // Checked again because a slot may have been released since the first look.
        if (m_count > 0 && m_waiters.empty()) {
            --m_count;
            waiter->state = Waiter::State::Granted;
            granted = true;
        } else {
            waiter->state = Waiter::State::Queued;
            m_waiters.push_back(waiter);
        }
    }
    if (granted) {
        waiter->registration.Dispose();
        waiter->completion.TrySetResult();
    }
    return task;
}

void AsyncSemaphore::Cancel(const std::shared_ptr<Waiter>& waiter) {
    {
        std::lock_guard lock(m_mutex);
        // A granted waiter keeps its slot; cancellation came too late.
        if (waiter->state == Waiter::State::Granted || waiter->state == Waiter::State::Canceled) return;
        if (waiter->state == Waiter::State::Queued) {
            m_waiters.erase(std::find(m_waiters.begin(), m_waiters.end(), waiter));
        }
        waiter->state = Waiter::State::Canceled;
    }
    waiter->completion.TrySetCanceled();
}

bool AsyncSemaphore::TryWait() {
    std::lock_guard lock(m_mutex);
    if (m_count == 0 || !m_waiters.empty()) return false;
    --m_count;
    return true;
}

void AsyncSemaphore::Release() {
    std::shared_ptr<Waiter> next;
    {
        std::lock_guard lock(m_mutex);
        if (!m_waiters.empty()) {
            // The count stays unchanged: with 0 free and one waiter, it remains 0 and nobody else
            // can take the slot in between.
            next = std::move(m_waiters.front());
            m_waiters.pop_front();
            next->state = Waiter::State::Granted;
        } else {
            if (m_count >= m_max) throw std::logic_error("AsyncSemaphore released more often than taken");
            ++m_count;
            return;
        }
    }
    next->registration.Dispose();
    next->completion.TrySetResult();
}

int32_t AsyncSemaphore::CurrentCount() const {
    std::lock_guard lock(m_mutex);
    return m_count;
}

size_t AsyncSemaphore::WaitingCount() const {
    std::lock_guard lock(m_mutex);
    return m_waiters.size();
}

}  // namespace platform
