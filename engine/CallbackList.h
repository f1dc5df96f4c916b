#pragma once

#include <cstdint>
#include <vector>

#include "engine/Behaviour.h"

namespace engine {

// The behaviours that get one frame callback (FixedUpdate, Update or LateUpdate), kept in
// execution order then creation order. Behaviours added while a stage runs wait for the
// next stage; destroyed ones and types without the callback drop out at the next Prepare.
class CallbackList {
public:
    explicit CallbackList(uint8_t bit) : m_bit(bit) {}

    void Add(Behaviour* behaviour) { m_pending.push_back(behaviour); }
    void MarkDirty() { m_dirty = true; }
    // Drops destroyed entries now (before they are freed).
    void RemoveDestroyed();
    size_t Size() const { return m_items.size() + m_pending.size(); }

    // Calls `call(behaviour)` for every live, started, active and enabled entry. A call that
    // throws is logged and the next entry runs.
    template <class Call>
    void Run(const char* what, Call call) {
        Prepare();
        Behaviour* const* items = m_items.data();
        const size_t count = m_items.size();
        size_t i = 0;
        while (i < count) {
            try {
                for (; i < count; ++i) {
                    Behaviour* b = items[i];
                    if (b->m_callable) call(b);
                }
            } catch (...) {
                LogFailure(what, items[i]);
                ++i;
            }
        }
    }

private:
    void Prepare();
    static void LogFailure(const char* what, Behaviour* behaviour);

    std::vector<Behaviour*> m_items;
    std::vector<Behaviour*> m_pending;
    uint8_t m_bit;
    bool m_dirty = false;
};

}  // namespace engine
