#pragma once

#include "platform/tasks/IExecutor.h"

namespace platform {

// The main thread's context: work posted here runs, in FIFO order, when the frame loop
// pumps engine::MainThreadQueue (once per frame). Tasks started on the main thread resume
// their awaits here.
class MainThreadContext final : public IExecutor {
public:
    static MainThreadContext& Instance();

    void Post(std::function<void()> work) override;
    static bool IsMainThread();

private:
    MainThreadContext() = default;
};

}  // namespace platform
