#pragma once

#include <thread>

#include "engine/MainThreadQueue.h"

namespace Nuvio::Sdk::Foundation {

// Main-thread identity for the whole SDK. Init() must be the first SDK call of the
// program, made on the main thread (the thread that runs the frame loop): it records that
// thread and hands it to the engine's main-thread queue, so that a first use from a pool
// thread can never be taken for the main thread.
class ThreadInfo {
public:
    // Records the calling thread as the main thread. A later call from the same thread does
    // nothing; one from another thread is logged as an error and ignored.
    static void Init();
    static bool IsInitialized();

    static bool IsMainThread();
    static std::thread::id MainThreadId();
    // Work posted here runs later on the main thread, in order (pumped once per frame).
    static engine::MainThreadQueue& MainThreadSynchronizationContext();

    // Runs the work at once when called on the main thread, else posts it there.
    static void RunOnMainThread(std::function<void()> work);
};

}  // namespace Nuvio::Sdk::Foundation
