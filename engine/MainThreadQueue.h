#pragma once

#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

namespace engine {

// Work posted from any thread, run in FIFO order on the main thread when the frame
// loop pumps it (once per frame, after deferred destruction). Work posted while a
// pump runs waits for the next pump, so a callback that re-posts itself cannot stall
// a frame.
class MainThreadQueue {
public:
    static MainThreadQueue& Instance();

    void Post(std::function<void()> work);
    // Runs what was queued before the call; returns how many items ran. An item that
    // throws is logged as an error and the rest still run.
    size_t Pump();
    size_t Pending() const;
    // Drops everything queued (used between tests).
    void Clear();

    // The thread that owns the frame loop: the one that first touched the queue, or
    // the one set here.
    std::thread::id MainThreadId() const;
    void SetMainThread(std::thread::id id);
    bool IsMainThread() const { return std::this_thread::get_id() == MainThreadId(); }

private:
    MainThreadQueue();
    mutable std::mutex m_mutex;
    std::deque<std::function<void()>> m_queue;
    std::thread::id m_mainThread;
};

}  // namespace engine
