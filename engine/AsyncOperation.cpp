/*
 * Completes operations at most once and steps long work from an end-of-frame hook, or in a
 * blocking loop when no Runtime exists.
 */
#include "engine/AsyncOperation.h"

#include "engine/Runtime.h"

namespace engine {

void AsyncOperation::Complete(bool failed) {
    if (m_done) return;
    m_progress = 1.0f;
    m_done = true;
    m_failed = failed;
    // Invoked last, so listeners already see the final state.
    m_completed.Invoke();
}

void AsyncOperation::DriveEachFrame(std::function<bool()> step) {
    Runtime* runtime = Runtime::TryCurrent();
    if (!runtime) {
        while (!step()) {
        }
        return;
    }
    struct Driver {
        std::function<bool()> step;
        Subscription hook;
    };
    auto driver = std::make_shared<Driver>();
    driver->step = std::move(step);
    // The hook holds the driver until the work is over; removing the hook frees both.
    driver->hook = runtime->AddHook(
        FrameStage::EndOfFrame,
        [driver] {
            // The null check keeps finished work from being stepped again.
            if (driver->step && driver->step()) {
                driver->step = nullptr;
                driver->hook.Unsubscribe();
            }
        },
        1000);
}

}  // namespace engine
