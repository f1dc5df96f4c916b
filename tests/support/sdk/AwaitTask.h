#pragma once

#include <stdexcept>

#include "platform/tasks/Task.h"
#include "support/platform/MainThreadPump.h"

namespace Nuvio::Sdk::Testing {

// Pumps the main-thread queue until the task completes, then gives its outcome (rethrows
// its exception). Fails loudly when it does not complete within the limit.
template <class T>
T Await(const platform::Task<T>& task, std::chrono::milliseconds limit = std::chrono::milliseconds(5000)) {
    if (!outpost::test::PumpUntil([&] { return task.IsCompleted(); }, limit))
        throw std::runtime_error("the task did not complete in time");
    return task.Get();
}

}  // namespace Nuvio::Sdk::Testing
