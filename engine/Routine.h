#pragma once

#include <coroutine>
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>

namespace engine {

class Behaviour;
class RoutineScheduler;
namespace detail {
struct RoutineState;
}

// A timed sequence owned by a component, written as a C++20 coroutine:
//
//     engine::Routine Blink(float duration) {        // parameters by value
//         SetVisible(false);
//         co_await engine::WaitForSeconds(duration);
//         SetVisible(true);
//     }
//     ...
//     m_Blink = StartRoutine(Blink(0.5f));
//
// Nothing runs until StartRoutine; then the body runs synchronously up to its first wait
// (a body that finishes without waiting is fine). Awaiting another Routine runs it as a
// nested part of this one (stopped with it); awaiting a RoutineHandle waits for an
// independently started routine to end. Do not write capturing lambdas inside routine
// bodies (some compilers miscompile them); use the member-function forms of WaitUntil and
// WaitWhile instead.
class Routine {
public:
    struct promise_type {
        detail::RoutineState* state = nullptr;
        Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() noexcept {}
        void unhandled_exception() noexcept;
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    Routine(Routine&& other) noexcept : m_handle(std::exchange(other.m_handle, {})) {}
    Routine& operator=(Routine&& other) noexcept {
        if (this != &other) {
            if (m_handle) m_handle.destroy();
            m_handle = std::exchange(other.m_handle, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() {
        if (m_handle) m_handle.destroy();
    }

    bool Valid() const { return static_cast<bool>(m_handle); }
    Handle Release() { return std::exchange(m_handle, {}); }

    // Awaiting: runs this routine nested in the awaiting one.
    bool await_ready() const noexcept { return !m_handle; }
    bool await_suspend(Handle awaiting);
    void await_resume() const noexcept {}

private:
    explicit Routine(Handle handle) : m_handle(handle) {}
    Handle m_handle;
};

// What StartRoutine returns: identifies a started routine, for StopRoutine and for
// awaiting it. Reads false once the routine has ended or been stopped.
class RoutineHandle {
public:
    RoutineHandle() = default;
    bool IsRunning() const;
    explicit operator bool() const { return IsRunning(); }
    void Reset() { m_state.reset(); }
    bool operator==(const RoutineHandle& other) const {
        return !m_state.owner_before(other.m_state) && !other.m_state.owner_before(m_state);
    }

    bool await_ready() const noexcept { return !IsRunning(); }
    bool await_suspend(Routine::Handle awaiting) const;
    void await_resume() const noexcept {}

private:
    friend class RoutineScheduler;
    friend class Behaviour;
    explicit RoutineHandle(std::weak_ptr<detail::RoutineState> state) : m_state(std::move(state)) {}
    std::weak_ptr<detail::RoutineState> m_state;
};

// Resumes in the next frame, after Update.
struct NextFrame {
    bool await_ready() const noexcept { return false; }
    bool await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};

// Resumes in the first frame (after Update) at which the game clock has moved on by
// `seconds` (at least the next frame).
struct WaitForSeconds {
    explicit WaitForSeconds(float seconds) : m_seconds(seconds) {}
    bool await_ready() const noexcept { return false; }
    bool await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
    float m_seconds;
};

// As WaitForSeconds on the real-time clock, which the time scale does not affect.
struct WaitForSecondsRealtime {
    explicit WaitForSecondsRealtime(float seconds) : m_seconds(seconds) {}
    bool await_ready() const noexcept { return false; }
    bool await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
    float m_seconds;
};

// Resumes at the end of this frame (after LateUpdate), or of the next one when issued
// after that point.
struct WaitForEndOfFrame {
    bool await_ready() const noexcept { return false; }
    bool await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};

// Resumes after the next fixed step (its FixedUpdate calls and its trigger events).
struct WaitForFixedUpdate {
    bool await_ready() const noexcept { return false; }
    bool await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};

// Goes on at once when the condition already holds; otherwise checks it once per frame
// (after Update) and resumes when it holds.
struct WaitUntil {
    explicit WaitUntil(std::function<bool()> predicate) : m_predicate(std::move(predicate)) {}
    template <class T>
    WaitUntil(T* object, bool (T::*predicate)()) : m_predicate([object, predicate] { return (object->*predicate)(); }) {}
    template <class T>
    WaitUntil(const T* object, bool (T::*predicate)() const)
        : m_predicate([object, predicate] { return (object->*predicate)(); }) {}
    bool await_ready() const { return !m_predicate || m_predicate(); }
    bool await_suspend(Routine::Handle h);
    void await_resume() const noexcept {}
    std::function<bool()> m_predicate;
};

// Goes on at once when the condition is already false; otherwise resumes in the first
// frame at which it is false.
struct WaitWhile {
    explicit WaitWhile(std::function<bool()> predicate) : m_predicate(std::move(predicate)) {}
    template <class T>
    WaitWhile(T* object, bool (T::*predicate)()) : m_predicate([object, predicate] { return (object->*predicate)(); }) {}
    template <class T>
    WaitWhile(const T* object, bool (T::*predicate)() const)
        : m_predicate([object, predicate] { return (object->*predicate)(); }) {}
    bool await_ready() const { return !m_predicate || !m_predicate(); }
    bool await_suspend(Routine::Handle h);
    void await_resume() const noexcept {}
    std::function<bool()> m_predicate;
};

}  // namespace engine
