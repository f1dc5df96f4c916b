/*
 * Resolves the calling thread's executor from a thread-local override, else the main-thread
 * context, which forwards work to the engine queue. Scopes restore what they replaced, so they
 * must end in reverse order.
 */
#include "platform/tasks/MainThreadContext.h"

#include "engine/MainThreadQueue.h"

namespace platform {

namespace {
thread_local IExecutor* t_current = nullptr;
// Separate from the pointer so that an installed nullptr hides the main-thread context instead of
// falling back to it.
thread_local bool t_currentSet = false;
}  // namespace

IExecutor* CurrentExecutor() {
    if (t_currentSet) return t_current;
    if (engine::MainThreadQueue::Instance().IsMainThread()) return &MainThreadContext::Instance();
    return nullptr;
}

ScopedExecutor::ScopedExecutor(IExecutor* executor) : m_previous(t_current), m_previousSet(t_currentSet) {
    t_current = executor;
    t_currentSet = true;
}

ScopedExecutor::~ScopedExecutor() {
    t_current = m_previous;
    t_currentSet = m_previousSet;
}

MainThreadContext& MainThreadContext::Instance() {
    static MainThreadContext* context = new MainThreadContext();  // outlives static destruction
    return *context;
}

void MainThreadContext::Post(std::function<void()> work) {
    engine::MainThreadQueue::Instance().Post(std::move(work));
}

bool MainThreadContext::IsMainThread() { return engine::MainThreadQueue::Instance().IsMainThread(); }

}  // namespace platform
