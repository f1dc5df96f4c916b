#pragma once

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <mutex>

namespace Nuvio::Sdk::OpenTelemetry {

// Counts an exporter's asynchronous operations still running, so that stopping it can
// wait until none is left.
class WorkTracker {
public:
    void Begin() {
        std::lock_guard lock(m_Mutex);
        ++m_Running;
    }
    void End() {
        std::lock_guard lock(m_Mutex);
        if (--m_Running == 0) m_Idle.notify_all();
    }
    size_t Running() const {
        std::lock_guard lock(m_Mutex);
        return m_Running;
    }
    // True once nothing runs; false when `_limit` passed first.
    bool WaitIdle(std::chrono::milliseconds _limit) const {
        std::unique_lock lock(m_Mutex);
        return m_Idle.wait_for(lock, _limit, [this] { return m_Running == 0; });
    }

private:
    mutable std::mutex m_Mutex;
    mutable std::condition_variable m_Idle;
    size_t m_Running = 0;
};

}  // namespace Nuvio::Sdk::OpenTelemetry
