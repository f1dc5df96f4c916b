#pragma once

#include <functional>

namespace platform {

// A place where work runs later, in the order it was posted (the main-thread context,
// the thread pool, a local loop of a blocking wait).
class IExecutor {
public:
    virtual ~IExecutor() = default;
    virtual void Post(std::function<void()> work) = 0;
};

// The context of the calling thread: the one installed with ScopedExecutor, else the
// main-thread context on the main thread, else none (nullptr).
IExecutor* CurrentExecutor();

// Makes `executor` the current context of this thread for the scope's lifetime.
class ScopedExecutor {
public:
    explicit ScopedExecutor(IExecutor* executor);
    ~ScopedExecutor();
    ScopedExecutor(const ScopedExecutor&) = delete;
    ScopedExecutor& operator=(const ScopedExecutor&) = delete;

private:
    IExecutor* m_previous;
    bool m_previousSet;
};

}  // namespace platform
