/*
 * Answers which thread is the main one and brings work to it, with the engine's MainThreadQueue
 * holding the thread id and the posted work. Queries made before Init still go to that queue,
 * after a single warning.
 */
#include "sdk/foundation/Threading/ThreadInfo.h"

#include <atomic>
#include <mutex>

#include "sdk/foundation/Logging/LoggerFactory.h"

namespace Nuvio::Sdk::Foundation {
namespace {

constexpr const char* c_Category = "Nuvio.Sdk.Foundation.ThreadInfo";

std::mutex g_initMutex;
std::atomic<bool> g_initialized{false};
std::atomic<bool> g_warnedUninitialized{false};

void WarnIfUninitialized() {
    if (g_initialized.load(std::memory_order_acquire)) return;
    // exchange lets exactly one thread see false, so concurrent first calls log one warning.
    if (g_warnedUninitialized.exchange(true)) return;
    Logging::LoggerFactory::Create(c_Category)
        ->LogWarning("ThreadInfo::Init was not called on the main thread; using the engine's main thread.");
}

}  // namespace

void ThreadInfo::Init() {
    std::lock_guard lock(g_initMutex);
    auto& queue = engine::MainThreadQueue::Instance();
    auto self = std::this_thread::get_id();
    if (g_initialized.load()) {
        if (queue.MainThreadId() != self)
            Logging::LoggerFactory::Create(c_Category)
                ->LogError("ThreadInfo::Init called again from another thread; the main thread stays the first one.");
        return;
    }
    // The queue learns the thread before the flag is released, so a thread that sees g_initialized
    // set also sees the recorded id.
    queue.SetMainThread(self);
    g_initialized.store(true, std::memory_order_release);
}

bool ThreadInfo::IsInitialized() { return g_initialized.load(std::memory_order_acquire); }

bool ThreadInfo::IsMainThread() {
    WarnIfUninitialized();
    return engine::MainThreadQueue::Instance().IsMainThread();
}

std::thread::id ThreadInfo::MainThreadId() {
    WarnIfUninitialized();
    return engine::MainThreadQueue::Instance().MainThreadId();
}

engine::MainThreadQueue& ThreadInfo::MainThreadSynchronizationContext() {
    WarnIfUninitialized();
    return engine::MainThreadQueue::Instance();
}

void ThreadInfo::RunOnMainThread(std::function<void()> work) {
    // Calling an empty std::function would throw, so empty work is dropped here.
    if (!work) return;
    // Work run at once on the main thread overtakes work already waiting in the queue.
    if (IsMainThread()) work();
    else MainThreadSynchronizationContext().Post(std::move(work));
}

}  // namespace Nuvio::Sdk::Foundation
