/*
 * Hands callbacks from any thread to whichever thread pumps. One mutex guards both the queue and
 * the main thread id, and it is never held while a callback runs.
 */
#include "engine/MainThreadQueue.h"

#include <exception>
#include <string>

#include "engine/Debug.h"

namespace engine {

MainThreadQueue& MainThreadQueue::Instance() {
    static MainThreadQueue* queue = new MainThreadQueue();  // outlives static destruction
    return *queue;
}

MainThreadQueue::MainThreadQueue() : m_mainThread(std::this_thread::get_id()) {}

void MainThreadQueue::Post(std::function<void()> work) {
    // Calling an empty function would throw in the pump, so it is dropped here.
    if (!work) return;
    std::lock_guard lock(m_mutex);
    m_queue.push_back(std::move(work));
}

size_t MainThreadQueue::Pump() {
    {
        // Most pumps find nothing: no batch to make (a deque allocates as it is made).
        std::lock_guard lock(m_mutex);
        if (m_queue.empty()) return 0;
    }
    std::deque<std::function<void()>> batch;
    {
        std::lock_guard lock(m_mutex);
        // Taking the whole queue lets callbacks post or clear without deadlocking on the
        // non-recursive mutex. Clearing during a pump therefore does not stop items already in the
        // batch.
        batch.swap(m_queue);
    }
    for (auto& work : batch) {
        try {
            work();
        } catch (const std::exception& e) {
            Debug::LogError(std::string("Unhandled exception in main-thread work: ") + e.what());
        } catch (...) {
            Debug::LogError("Unhandled exception in main-thread work");
        }
    }
    // Includes items that threw.
    return batch.size();
}

size_t MainThreadQueue::Pending() const {
    std::lock_guard lock(m_mutex);
    return m_queue.size();
}

void MainThreadQueue::Clear() {
    std::lock_guard lock(m_mutex);
    m_queue.clear();
}

std::thread::id MainThreadQueue::MainThreadId() const {
    std::lock_guard lock(m_mutex);
    return m_mainThread;
}

void MainThreadQueue::SetMainThread(std::thread::id id) {
    std::lock_guard lock(m_mutex);
    m_mainThread = id;
}

}  // namespace engine
