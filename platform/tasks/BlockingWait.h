#pragma once

#include "platform/tasks/Task.h"

namespace platform {

// Blocks the calling thread until `task` completes and returns its result (or rethrows
// its exception). For the rare place where a caller must block: the task must be able to
// finish without this thread, so start it on the pool (ThreadPool::Run); a task started on
// the main thread that awaits something would wait for a pump that never comes.
template <class T>
T BlockingWait(const Task<T>& task) {
    task.Wait();
    return task.Get();
}

}  // namespace platform
