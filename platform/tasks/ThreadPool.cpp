/*
 * Runs posted work on a fixed set of worker threads that share one queue, guarded by m_mutex and
 * signalled through m_cv. Post adds at the back and WorkerLoop takes from the front, so items
 * start in order but may finish in any order. The destructor sets m_stopping, and a worker leaves
 * only when it also finds the queue empty.
 */
#include "platform/tasks/ThreadPool.h"

#include <algorithm>
#include <exception>
#include <string>

#include "engine/Debug.h"

namespace platform {

ThreadPool::ThreadPool(size_t threadCount) {
    // With zero workers, posted work would wait in the queue and never run.
    threadCount = std::max<size_t>(1, threadCount);
    m_threads.reserve(threadCount);
    for (size_t i = 0; i < threadCount; ++i) m_threads.emplace_back([this] { WorkerLoop(); });
}

ThreadPool::~ThreadPool() {
    {
        // Setting the flag under the mutex keeps a worker from testing it and then missing the
        // wake-up.
        std::lock_guard lock(m_mutex);
        m_stopping = true;
    }
    m_cv.notify_all();
    for (auto& thread : m_threads) {
        if (thread.joinable()) thread.join();
    }
}

ThreadPool& ThreadPool::Default() {
    // hardware_concurrency may report 0, so the pool has at least four workers.
    static ThreadPool* pool = new ThreadPool(std::max(4u, std::thread::hardware_concurrency()));
    return *pool;
}

void ThreadPool::Post(std::function<void()> work) {
    if (!work) return;
    {
        std::lock_guard lock(m_mutex);
        m_queue.push_back(std::move(work));
    }
    m_cv.notify_one();
}

bool ThreadPool::IsPoolThread() const {
    auto id = std::this_thread::get_id();
    return std::any_of(m_threads.begin(), m_threads.end(), [id](const std::thread& t) { return t.get_id() == id; });
}

void ThreadPool::WorkerLoop() {
    ScopedExecutor scope(this);
    for (;;) {
        std::function<void()> work;
        {
            std::unique_lock lock(m_mutex);
            m_cv.wait(lock, [this] { return m_stopping || !m_queue.empty(); });
            if (m_queue.empty()) return;  // stopping and drained
            // The lock ends with this block, before the work runs, so work may itself call Post
            // without deadlocking.
            work = std::move(m_queue.front());
            m_queue.pop_front();
        }
        // An exception leaving a thread's function would end the process, so it is logged and the
        // worker goes on.
        try {
            work();
        } catch (const std::exception& e) {
            engine::Debug::LogError(std::string("Unhandled exception in thread-pool work: ") + e.what());
        } catch (...) {
            engine::Debug::LogError("Unhandled exception in thread-pool work");
        }
    }
}

}  // namespace platform
