#pragma once

#include <memory>
#include <mutex>
#include <vector>

#include "sdk/foundation/Delegates/Delegate.h"

namespace Nuvio::Sdk::Ads {

// One event of the ad provider contract: handlers are added and removed by identity (an
// object's method, or copies of one wrapped callable) from any thread; EventSafeInvoker
// raises it. A discarding event accepts handlers and forgets them (for an event a provider
// never raises).
template <class... Args>
class AdEvent {
public:
    using Handler = Foundation::Delegate<Args...>;

    AdEvent() = default;
    explicit AdEvent(bool discarding) : m_discarding(discarding) {}
    AdEvent(const AdEvent&) = delete;
    AdEvent& operator=(const AdEvent&) = delete;

    void Add(Handler handler) {
        if (!handler || m_discarding) return;
        std::lock_guard lock(m_mutex);
        m_handlers.push_back(std::make_shared<Handler>(std::move(handler)));
    }
    template <class T, class M>
    void Add(T* target, M method) {
        Add(Handler(target, method));
    }
    // Removes the last occurrence of the handler.
    void Remove(const Handler& handler) {
        std::lock_guard lock(m_mutex);
        for (auto it = m_handlers.rbegin(); it != m_handlers.rend(); ++it) {
            if (**it == handler) {
                m_handlers.erase(std::next(it).base());
                return;
            }
        }
    }
    template <class T, class M>
    void Remove(T* target, M method) {
        Remove(Handler(target, method));
    }
    size_t Count() const {
        std::lock_guard lock(m_mutex);
        return m_handlers.size();
    }
    // The handlers as they are now, read once per raise.
    std::vector<std::shared_ptr<Handler>> Snapshot() const {
        std::lock_guard lock(m_mutex);
        return m_handlers;
    }

private:
    bool m_discarding = false;
    mutable std::mutex m_mutex;
    std::vector<std::shared_ptr<Handler>> m_handlers;
};

}  // namespace Nuvio::Sdk::Ads
