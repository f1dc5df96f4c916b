#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <thread>
#include <utility>

namespace platform {

namespace detail {

// Shared by a cancellation source and its tokens; tokens keep it alive.
class CancellationState {
public:
    bool IsCanceled() const noexcept { return m_canceled.load(std::memory_order_acquire); }
    // Returns 0 when the callback already ran because cancellation was requested.
    uint64_t Register(std::function<void()> callback);
    // After this returns, the callback will not start, and has finished when it was
    // running on another thread.
    void Unregister(uint64_t id);
    // Runs the callbacks (latest registered first) on the calling thread; a throwing
    // callback is logged and the others still run. Only the first call does anything.
    void Cancel();

private:
    std::atomic<bool> m_canceled{false};
    std::mutex m_mutex;
    std::condition_variable m_cv;
    std::map<uint64_t, std::function<void()>> m_callbacks;
    uint64_t m_nextId = 1;
    uint64_t m_running = 0;
    std::thread::id m_runningThread;
};

}  // namespace detail

// Ends one callback registration when dropped or disposed.
class [[nodiscard]] CancellationRegistration {
public:
    CancellationRegistration() = default;
    CancellationRegistration(std::shared_ptr<detail::CancellationState> state, uint64_t id)
        : m_state(std::move(state)), m_id(id) {}
    CancellationRegistration(CancellationRegistration&& other) noexcept
        : m_state(std::move(other.m_state)), m_id(std::exchange(other.m_id, 0)) {}
    CancellationRegistration& operator=(CancellationRegistration&& other) noexcept {
        if (this != &other) {
            Dispose();
            m_state = std::move(other.m_state);
            m_id = std::exchange(other.m_id, 0);
        }
        return *this;
    }
    CancellationRegistration(const CancellationRegistration&) = delete;
    CancellationRegistration& operator=(const CancellationRegistration&) = delete;
    ~CancellationRegistration() { Dispose(); }

    void Dispose() {
        if (m_state && m_id != 0) m_state->Unregister(m_id);
        m_state.reset();
        m_id = 0;
    }

private:
    std::shared_ptr<detail::CancellationState> m_state;
    uint64_t m_id = 0;
};

// Observes a cancellation source. The default token can never be canceled.
class CancellationToken {
public:
    CancellationToken() = default;
    explicit CancellationToken(std::shared_ptr<detail::CancellationState> state) : m_state(std::move(state)) {}

    static CancellationToken None() { return {}; }

    bool CanBeCanceled() const noexcept { return m_state != nullptr; }
    bool IsCancellationRequested() const noexcept { return m_state && m_state->IsCanceled(); }
    // Throws OperationCanceledException once cancellation was requested.
    void ThrowIfCancellationRequested() const;
    // Calls `callback` when cancellation is requested (at once, on this thread, when it
    // already was). Keep the registration for as long as the callback may run.
    CancellationRegistration Register(std::function<void()> callback) const;

    bool operator==(const CancellationToken& other) const noexcept { return m_state == other.m_state; }

private:
    std::shared_ptr<detail::CancellationState> m_state;
};

}  // namespace platform
