#pragma once

#include <chrono>
#include <functional>
#include <thread>

#include "engine/MainThreadQueue.h"

namespace outpost::test {

// Pumps the main-thread queue (as the frame loop would) until `done` holds or `limit`
// passes; true when `done` held. Short real sleeps between pumps leave pool threads time.
inline bool PumpUntil(const std::function<bool()>& done,
                      std::chrono::milliseconds limit = std::chrono::milliseconds(5000)) {
    auto until = std::chrono::steady_clock::now() + limit;
    for (;;) {
        engine::MainThreadQueue::Instance().Pump();
        if (done()) return true;
        if (std::chrono::steady_clock::now() > until) return false;
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
}

// Makes the calling thread the main thread with an empty queue for one test.
class MainThreadScope {
public:
    MainThreadScope() {
        engine::MainThreadQueue::Instance().SetMainThread(std::this_thread::get_id());
        engine::MainThreadQueue::Instance().Clear();
    }
    ~MainThreadScope() { engine::MainThreadQueue::Instance().Pump(); }
};

}  // namespace outpost::test
