#pragma once

#include <atomic>
#include <condition_variable>
#include <coroutine>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/tasks/IExecutor.h"
#include "platform/tasks/OperationCanceledException.h"

namespace platform {

template <class T = void>
class Task;

namespace detail {

inline bool IsCancellation(const std::exception_ptr& error) {
    if (!error) return false;
    try {
        std::rethrow_exception(error);
    } catch (const OperationCanceledException&) {
        return true;
    } catch (...) {
        return false;
    }
}

// Resumes `handle` on `executor`: at once when there is none or the caller already runs
// on it, otherwise posted there.
inline void ResumeOn(std::coroutine_handle<> handle, IExecutor* executor) {
    if (executor == nullptr || executor == CurrentExecutor()) {
        handle.resume();
    } else {
        executor->Post([handle] { handle.resume(); });
    }
}

// What a task and its producer share: completion, the outcome and the continuations.
// A task completes once; its continuations run on the completing thread, once each.
class TaskStateBase {
public:
    TaskStateBase() = default;
    TaskStateBase(const TaskStateBase&) = delete;
    TaskStateBase& operator=(const TaskStateBase&) = delete;

    bool IsDone() const noexcept { return m_done.load(std::memory_order_acquire); }
    bool IsCanceled() const noexcept { return IsDone() && m_canceled; }
    bool IsFaulted() const noexcept { return IsDone() && m_error && !m_canceled; }
    std::exception_ptr Exception() const noexcept { return IsDone() ? m_error : nullptr; }

    // Keeps `work` to run at completion; false (and `work` untouched) when already complete.
    bool TryAddContinuation(std::function<void()>& work) {
        std::lock_guard lock(m_mutex);
        if (m_done.load(std::memory_order_relaxed)) return false;
        m_continuations.push_back(std::move(work));
        return true;
    }
    // Runs `work` at completion, or at once when the task is complete.
    void OnDone(std::function<void()> work) {
        if (!TryAddContinuation(work)) work();
    }
    void Wait() const {
        std::unique_lock lock(m_mutex);
        m_cv.wait(lock, [this] { return m_done.load(std::memory_order_relaxed); });
    }
    void RethrowIfFailed() const {
        if (m_error) std::rethrow_exception(m_error);
    }

    // Producer side: claim the single right to complete, stage the outcome, publish.
    bool TryClaim() {
        std::lock_guard lock(m_mutex);
        if (m_claimed) return false;
        m_claimed = true;
        return true;
    }
    void StageException(std::exception_ptr error) noexcept {
        m_error = std::move(error);
        m_canceled = IsCancellation(m_error);
    }
    void Publish() {
        std::vector<std::function<void()>> continuations;
        {
            std::lock_guard lock(m_mutex);
            m_done.store(true, std::memory_order_release);
            continuations.swap(m_continuations);
        }
        m_cv.notify_all();
        for (auto& work : continuations) work();
    }

private:
    mutable std::mutex m_mutex;
    mutable std::condition_variable m_cv;
    std::atomic<bool> m_done{false};
    bool m_claimed = false;
    bool m_canceled = false;
    std::exception_ptr m_error;
    std::vector<std::function<void()>> m_continuations;
};

template <class T>
class TaskState : public TaskStateBase {
public:
    template <class U>
    void StageValue(U&& value) {
        m_value.emplace(std::forward<U>(value));
    }
    T Copy() const {
        RethrowIfFailed();
        return *m_value;
    }
    T Take() {
        RethrowIfFailed();
        return std::move(*m_value);
    }

private:
    std::optional<T> m_value;
};

template <>
class TaskState<void> : public TaskStateBase {
public:
    void Copy() const { RethrowIfFailed(); }
    void Take() { RethrowIfFailed(); }
};

template <class T, bool Take>
struct TaskAwaiter {
    std::shared_ptr<TaskState<T>> state;
    bool continueOnCapturedContext = true;

    bool await_ready() const noexcept { return state->IsDone(); }
    bool await_suspend(std::coroutine_handle<> handle) {
        IExecutor* executor = continueOnCapturedContext ? CurrentExecutor() : nullptr;
        std::function<void()> resume = [handle, executor] { ResumeOn(handle, executor); };
        return state->TryAddContinuation(resume);
    }
    T await_resume() {
        if constexpr (Take) {
            return state->Take();
        } else {
            return state->Copy();
        }
    }
};

template <class T>
class TaskPromiseBase {
public:
    std::suspend_never initial_suspend() noexcept { return {}; }

    struct FinalAwaiter {
        bool await_ready() noexcept { return false; }
        template <class Promise>
        void await_suspend(std::coroutine_handle<Promise> handle) noexcept {
            std::shared_ptr<TaskState<T>> state = std::move(handle.promise().m_state);
            handle.destroy();
            state->Publish();
        }
        void await_resume() noexcept {}
    };
    FinalAwaiter final_suspend() noexcept { return {}; }
    void unhandled_exception() noexcept { m_state->StageException(std::current_exception()); }
    Task<T> get_return_object();

protected:
    TaskPromiseBase() { m_state->TryClaim(); }
    std::shared_ptr<TaskState<T>> m_state = std::make_shared<TaskState<T>>();
};

template <class T>
class TaskPromise : public TaskPromiseBase<T> {
public:
    template <class U = T>
    void return_value(U&& value) {
        this->m_state->StageValue(std::forward<U>(value));
    }
};

template <>
class TaskPromise<void> : public TaskPromiseBase<void> {
public:
    void return_void() noexcept {}
};

}  // namespace detail

// A hot asynchronous operation, like a coroutine task of .NET: calling a coroutine that
// returns Task<T> runs its body at once up to its first wait. `co_await task` resumes the
// awaiting coroutine on the context it awaited from (CurrentExecutor(): the main-thread
// context on the main thread, the pool on a pool thread), or inline where there is none.
// An exception thrown inside is carried to every awaiter. Copies share one operation.
//
// Coroutine lambdas must not capture: pass what the body needs as parameters (the
// lambda object dies before the body's first wait ends).
template <class T>
class [[nodiscard]] Task {
public:
    using promise_type = detail::TaskPromise<T>;
    using State = detail::TaskState<T>;

    Task() = default;
    explicit Task(std::shared_ptr<State> state) : m_state(std::move(state)) {}

    bool Valid() const noexcept { return m_state != nullptr; }
    bool IsCompleted() const noexcept { return m_state && m_state->IsDone(); }
    bool IsCompletedSuccessfully() const noexcept { return IsCompleted() && !m_state->Exception(); }
    bool IsFaulted() const noexcept { return m_state && m_state->IsFaulted(); }
    bool IsCanceled() const noexcept { return m_state && m_state->IsCanceled(); }
    std::exception_ptr Exception() const noexcept { return m_state ? m_state->Exception() : nullptr; }

    // The outcome of a completed task (rethrows its exception); throws std::logic_error
    // when it is still running.
    T Get() const {
        if (!IsCompleted()) throw std::logic_error("Task::Get on a task that is not complete");
        return m_state->Copy();
    }
    // Blocks the calling thread until the task completes. Never call it from the thread
    // whose context the task needs to finish (see BlockingWait).
    void Wait() const {
        if (m_state) m_state->Wait();
    }

    detail::TaskAwaiter<T, false> operator co_await() const& noexcept { return {m_state, true}; }
    detail::TaskAwaiter<T, true> operator co_await() && noexcept { return {std::move(m_state), true}; }

    struct ConfiguredAwaitable {
        std::shared_ptr<State> state;
        bool continueOnCapturedContext;
        detail::TaskAwaiter<T, false> operator co_await() const noexcept { return {state, continueOnCapturedContext}; }
    };
    // With false the awaiter resumes on whichever thread completes the task.
    ConfiguredAwaitable ConfigureAwait(bool continueOnCapturedContext) const {
        return {m_state, continueOnCapturedContext};
    }

    const std::shared_ptr<State>& StatePtr() const noexcept { return m_state; }

    template <class U = T>
    static Task FromResult(U&& value) requires(!std::is_void_v<T>) {
        auto state = std::make_shared<State>();
        state->TryClaim();
        state->StageValue(std::forward<U>(value));
        state->Publish();
        return Task(std::move(state));
    }
    static Task CompletedTask() requires std::is_void_v<T> {
        auto state = std::make_shared<State>();
        state->TryClaim();
        state->Publish();
        return Task(std::move(state));
    }
    static Task FromException(std::exception_ptr error) {
        auto state = std::make_shared<State>();
        state->TryClaim();
        state->StageException(std::move(error));
        state->Publish();
        return Task(std::move(state));
    }
    static Task FromCanceled() { return FromException(std::make_exception_ptr(TaskCanceledException())); }

private:
    std::shared_ptr<State> m_state;
};

template <class T>
Task<T> detail::TaskPromiseBase<T>::get_return_object() {
    return Task<T>(m_state);
}

// The producer side of a task completed by hand (callbacks, timers, transfers). The first
// TrySet* wins; later ones return false.
template <class T = void>
class TaskCompletionSource {
public:
    TaskCompletionSource() : m_state(std::make_shared<detail::TaskState<T>>()) {}

    Task<T> GetTask() const { return Task<T>(m_state); }

    template <class U = T>
    bool TrySetResult(U&& value) requires(!std::is_void_v<T>) {
        if (!m_state->TryClaim()) return false;
        m_state->StageValue(std::forward<U>(value));
        m_state->Publish();
        return true;
    }
    bool TrySetResult() requires std::is_void_v<T> {
        if (!m_state->TryClaim()) return false;
        m_state->Publish();
        return true;
    }
    bool TrySetException(std::exception_ptr error) {
        if (!m_state->TryClaim()) return false;
        m_state->StageException(std::move(error));
        m_state->Publish();
        return true;
    }
    bool TrySetCanceled() { return TrySetException(std::make_exception_ptr(TaskCanceledException())); }
    bool IsCompleted() const noexcept { return m_state->IsDone(); }

private:
    std::shared_ptr<detail::TaskState<T>> m_state;
};

namespace detail {
void ReportForgottenFailure(const std::exception_ptr& error, const std::string& what);
}  // namespace detail

// Lets `task` run without anyone awaiting it; a failure other than cancellation is written
// to the engine console as an error naming `what`.
template <class T>
void FireAndForget(const Task<T>& task, std::string what) {
    if (!task.Valid()) return;
    // The producer keeps the state alive while it runs its continuations.
    detail::TaskState<T>* state = task.StatePtr().get();
    state->OnDone([state, what = std::move(what)] {
        if (state->IsFaulted()) detail::ReportForgottenFailure(state->Exception(), what);
    });
}

}  // namespace platform
