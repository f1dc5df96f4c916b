#pragma once

#include <condition_variable>
#include <coroutine>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <type_traits>
#include <vector>

#include "platform/tasks/IExecutor.h"
#include "platform/tasks/Task.h"

namespace platform {

template <class T>
struct IsTask : std::false_type {};
template <class T>
struct IsTask<Task<T>> : std::true_type {};

// A fixed set of worker threads taking posted work in FIFO order. Code running on a
// worker has the pool as its current context, so its awaits resume on the pool.
class ThreadPool final : public IExecutor {
public:
    explicit ThreadPool(size_t threadCount);
    // Runs the work still queued, then joins the workers.
    ~ThreadPool() override;
    ThreadPool(const ThreadPool&) = delete;
    ThreadPool& operator=(const ThreadPool&) = delete;

    // The process-wide pool (never destroyed).
    static ThreadPool& Default();

    void Post(std::function<void()> work) override;
    size_t ThreadCount() const { return m_threads.size(); }
    bool IsPoolThread() const;

    // Awaiting this moves the coroutine onto a worker.
    auto Schedule() {
        struct Awaiter {
            ThreadPool* pool;
            bool await_ready() const noexcept { return false; }
            void await_suspend(std::coroutine_handle<> handle) { pool->Post([handle] { handle.resume(); }); }
            void await_resume() const noexcept {}
        };
        return Awaiter{this};
    }

    // Runs `work` on a worker and gives a task of its result. `work` may itself return a
    // Task, which is then awaited on the pool (like Task.Run with an async body).
    template <class F>
    auto Run(F work) {
        using R = std::invoke_result_t<F&>;
        if constexpr (IsTask<R>::value) {
            return RunAsync<F, R>(std::move(work));
        } else {
            return RunSync<F, R>(std::move(work));
        }
    }

private:
    template <class F, class R>
    Task<R> RunSync(F work) {
        co_await Schedule();
        if constexpr (std::is_void_v<R>) {
            work();
        } else {
            co_return work();
        }
    }
    template <class F, class R>
    R RunAsync(F work) {
        co_await Schedule();
        co_return co_await work();
    }

    void WorkerLoop();

    mutable std::mutex m_mutex;
    std::condition_variable m_cv;
    std::deque<std::function<void()>> m_queue;
    bool m_stopping = false;
    std::vector<std::thread> m_threads;
};

}  // namespace platform
