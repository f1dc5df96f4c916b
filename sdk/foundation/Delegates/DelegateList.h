#pragma once

#include <algorithm>
#include <exception>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "sdk/foundation/Delegates/Delegate.h"
#include "sdk/foundation/Logging/LoggerFactory.h"

namespace Nuvio::Sdk::Foundation {

// An ordered list of identified handlers, safe to change from any thread. Raising it calls
// the handlers present when the raise starts, in order; one removed meanwhile is skipped.
// A handler that throws is logged as "Error invoking <name> event" under the list's log
// category, and the others still run: nothing thrown by a handler reaches the raiser.
template <class... Args>
class DelegateList {
public:
    using Handler = Delegate<Args...>;

    DelegateList(const char* name, const char* logCategory) : m_name(name), m_logCategory(logCategory) {}
    DelegateList(const DelegateList&) = delete;
    DelegateList& operator=(const DelegateList&) = delete;

    // Appends the handler (an object may add the same handler twice; it then runs twice).
    void Add(Handler handler) {
        if (!handler) return;
        std::lock_guard lock(m_mutex);
        m_slots.push_back(std::make_shared<Slot>(std::move(handler)));
    }

    template <class T, class M>
    void Add(T* target, M method) {
        Add(Handler(target, method));
    }

    // Appends the handler unless it is already in the list. Returns whether it was added.
    bool AddUnique(Handler handler) {
        if (!handler) return false;
        std::lock_guard lock(m_mutex);
        for (auto& s : m_slots)
            if (s->handler == handler) return false;
        m_slots.push_back(std::make_shared<Slot>(std::move(handler)));
        return true;
    }

    template <class T, class M>
    bool AddUnique(T* target, M method) {
        return AddUnique(Handler(target, method));
    }

    // Removes the last occurrence of the handler. Returns whether one was found.
    bool Remove(const Handler& handler) {
        if (!handler) return false;
        std::lock_guard lock(m_mutex);
        for (auto it = m_slots.rbegin(); it != m_slots.rend(); ++it) {
            if ((*it)->handler == handler) {
                (*it)->alive = false;
                m_slots.erase(std::next(it).base());
                return true;
            }
        }
        return false;
    }

    template <class T, class M>
    bool Remove(T* target, M method) {
        return Remove(Handler(target, method));
    }

    bool Contains(const Handler& handler) const {
        std::lock_guard lock(m_mutex);
        return std::any_of(m_slots.begin(), m_slots.end(), [&](auto& s) { return s->handler == handler; });
    }
    size_t Count() const {
        std::lock_guard lock(m_mutex);
        return m_slots.size();
    }
    bool Empty() const { return Count() == 0; }
    void Clear() {
        std::lock_guard lock(m_mutex);
        for (auto& s : m_slots) s->alive = false;
        m_slots.clear();
    }

    void Invoke(Args... args) const {
        std::vector<std::shared_ptr<Slot>> snapshot;
        {
            std::lock_guard lock(m_mutex);
            snapshot = m_slots;
        }
        for (auto& slot : snapshot) {
            if (!slot->alive) continue;
            try {
                slot->handler(args...);
            } catch (...) {
                ReportFailure(std::current_exception());
            }
        }
    }

    const char* Name() const { return m_name; }

    // Logs a handler failure the way Invoke does (for callers that run handlers themselves).
    void ReportFailure(std::exception_ptr exception) const {
        Logging::LoggerFactory::Create(m_logCategory)
            ->LogError("Error invoking " + std::string(m_name) + " event", std::move(exception));
    }

private:
    struct Slot {
        explicit Slot(Handler h) : handler(std::move(h)) {}
        Handler handler;
        std::atomic<bool> alive{true};
    };

    const char* m_name;
    const char* m_logCategory;
    mutable std::mutex m_mutex;
    std::vector<std::shared_ptr<Slot>> m_slots;
};

}  // namespace Nuvio::Sdk::Foundation
