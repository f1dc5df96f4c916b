#pragma once

#include <atomic>
#include <cstddef>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

#include "platform/tasks/Task.h"

namespace platform {

namespace detail {

template <class T>
struct WhenAllOperation {
    explicit WhenAllOperation(std::vector<Task<T>> all) : tasks(std::move(all)), remaining(tasks.size()) {}
    std::vector<Task<T>> tasks;
    std::atomic<size_t> remaining;
    TaskCompletionSource<std::conditional_t<std::is_void_v<T>, void, std::vector<T>>> completion;

    void Finish() {
        // The first failure in task order wins, as with an aggregate's first inner error.
        for (const auto& task : tasks) {
            if (auto error = task.Exception()) {
                completion.TrySetException(error);
                return;
            }
        }
        if constexpr (std::is_void_v<T>) {
            completion.TrySetResult();
        } else {
            std::vector<T> results;
            results.reserve(tasks.size());
            for (const auto& task : tasks) results.push_back(task.Get());
            completion.TrySetResult(std::move(results));
        }
    }
};

}  // namespace detail

// Completes when every task has completed: with their results in order, or with the
// exception of the first failed task in order (after all of them have finished).
template <class T>
auto WhenAll(std::vector<Task<T>> tasks) {
    auto op = std::make_shared<detail::WhenAllOperation<T>>(std::move(tasks));
    auto result = op->completion.GetTask();
    if (op->tasks.empty()) {
        op->Finish();
        return result;
    }
    for (const auto& task : op->tasks) {
        task.StatePtr()->OnDone([op] {
            if (op->remaining.fetch_sub(1) == 1) op->Finish();
        });
    }
    return result;
}

// Completes with the index of the first task to complete (whatever its outcome).
template <class T>
Task<size_t> WhenAny(const std::vector<Task<T>>& tasks) {
    if (tasks.empty()) return Task<size_t>::FromException(std::make_exception_ptr(std::invalid_argument("WhenAny of no task")));
    auto completion = std::make_shared<TaskCompletionSource<size_t>>();
    for (size_t i = 0; i < tasks.size(); ++i) {
        tasks[i].StatePtr()->OnDone([completion, i] { completion->TrySetResult(i); });
    }
    return completion->GetTask();
}

}  // namespace platform
