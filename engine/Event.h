#pragma once

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

namespace engine {

namespace detail {
struct EventStateBase {
    virtual ~EventStateBase() = default;
    virtual void Remove(uint64_t id) = 0;
};
}  // namespace detail

// Ends one subscription when dropped (or on Unsubscribe). Movable, not copyable.
// Safe to outlive the event it came from.
class Subscription {
public:
    Subscription() = default;
    Subscription(std::weak_ptr<detail::EventStateBase> state, uint64_t id) : m_state(std::move(state)), m_id(id) {}
    Subscription(Subscription&& other) noexcept : m_state(std::move(other.m_state)), m_id(std::exchange(other.m_id, 0)) {}
    Subscription& operator=(Subscription&& other) noexcept {
        if (this != &other) {
            Unsubscribe();
            m_state = std::move(other.m_state);
            m_id = std::exchange(other.m_id, 0);
        }
        return *this;
    }
    Subscription(const Subscription&) = delete;
    Subscription& operator=(const Subscription&) = delete;
    ~Subscription() { Unsubscribe(); }

    void Unsubscribe() {
        if (m_id == 0) return;
        if (auto state = m_state.lock()) state->Remove(m_id);
        m_state.reset();
        m_id = 0;
    }
    bool Active() const { return m_id != 0 && !m_state.expired(); }
    // Keeps the listener for the lifetime of the event (for static, process-long listeners).
    void Release() {
        m_state.reset();
        m_id = 0;
    }

private:
    std::weak_ptr<detail::EventStateBase> m_state;
    uint64_t m_id = 0;
};

// A multicast event. Listeners run in subscription order over a snapshot taken when
// the event is raised: a listener added during the call waits for the next raise, and a
// listener removed during the call is skipped if it has not run yet (so a destroyed
// owner is never called). The same target may be added twice; both run. Thread-safe.
template <class... Args>
class Event {
public:
    using Handler = std::function<void(Args...)>;

    Event() : m_state(std::make_shared<State>()) {}
    Event(const Event&) = delete;
    Event& operator=(const Event&) = delete;

    [[nodiscard]] Subscription Subscribe(Handler handler) {
        auto slot = std::make_shared<Slot>();
        slot->handler = std::move(handler);
        std::lock_guard lock(m_state->mutex);
        slot->id = ++m_state->nextId;
        m_state->slots.push_back(slot);
        return Subscription(std::weak_ptr<detail::EventStateBase>(m_state), slot->id);
    }

    void Invoke(Args... args) const {
        for (auto& slot : Snapshot())
            if (slot->alive) slot->handler(args...);
    }
    void operator()(Args... args) const { Invoke(std::forward<Args>(args)...); }

    // Raises the event, handing each listener to `call`, which can isolate failures:
    // call(handler) must invoke handler with the arguments.
    template <class Call>
    void InvokeEach(Call&& call) const {
        for (auto& slot : Snapshot())
            if (slot->alive) call(slot->handler);
    }

    size_t Count() const {
        std::lock_guard lock(m_state->mutex);
        return m_state->slots.size();
    }
    bool Empty() const { return Count() == 0; }
    void Clear() {
        std::lock_guard lock(m_state->mutex);
        for (auto& s : m_state->slots) s->alive = false;
        m_state->slots.clear();
    }

private:
    struct Slot {
        uint64_t id = 0;
        Handler handler;
        bool alive = true;
    };
    struct State : detail::EventStateBase {
        std::mutex mutex;
        std::vector<std::shared_ptr<Slot>> slots;
        uint64_t nextId = 0;
        void Remove(uint64_t id) override {
            std::lock_guard lock(mutex);
            auto it = std::find_if(slots.begin(), slots.end(), [id](auto& s) { return s->id == id; });
            if (it == slots.end()) return;
            (*it)->alive = false;
            slots.erase(it);
        }
    };

    std::vector<std::shared_ptr<Slot>> Snapshot() const {
        std::lock_guard lock(m_state->mutex);
        return m_state->slots;
    }

    std::shared_ptr<State> m_state;
};

}  // namespace engine
