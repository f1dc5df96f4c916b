#pragma once

#include <cstddef>
#include <unordered_map>
#include <vector>

namespace engine {

// The members of an engine system (renderers, animators, agents…) in the order they joined,
// with constant-time joining, leaving and membership tests. ForEach visits the members
// present when it starts, skipping any that leave meanwhile; members that join meanwhile
// wait for the next pass. Leaving only blanks a slot; the blanks are squeezed out between
// passes.
template <class T>
class MemberList {
public:
    // False when already a member.
    bool Add(T* item) {
        if (!item || m_index.contains(item)) return false;
        m_index.emplace(item, m_slots.size());
        m_slots.push_back(item);
        return true;
    }
    // False when not a member.
    bool Remove(T* item) {
        auto it = m_index.find(item);
        if (it == m_index.end()) return false;
        m_slots[it->second] = nullptr;
        m_index.erase(it);
        ++m_blanks;
        if (m_passes == 0 && m_blanks > 16 && m_blanks * 2 > m_slots.size()) Squeeze();
        return true;
    }
    bool Contains(T* item) const { return m_index.contains(item); }
    size_t Size() const { return m_index.size(); }
    bool Empty() const { return m_index.empty(); }

    // The members in joining order.
    std::vector<T*> Items() const {
        std::vector<T*> out;
        out.reserve(m_index.size());
        for (T* item : m_slots)
            if (item) out.push_back(item);
        return out;
    }

    template <class F>
    void ForEach(F&& visit) {
        ++m_passes;
        struct Done {
            MemberList* list;
            ~Done() {
                if (--list->m_passes == 0 && list->m_blanks > 0) list->Squeeze();
            }
        } done{this};
        const size_t count = m_slots.size();
        for (size_t i = 0; i < count; ++i)
            if (T* item = m_slots[i]) visit(item);
    }

    // The first member for which `match` holds, or null.
    template <class F>
    T* FindFirst(F&& match) const {
        for (T* item : m_slots)
            if (item && match(item)) return item;
        return nullptr;
    }

private:
    void Squeeze() {
        size_t to = 0;
        for (size_t from = 0; from < m_slots.size(); ++from) {
            T* item = m_slots[from];
            if (!item) continue;
            m_slots[to] = item;
            m_index[item] = to;
            ++to;
        }
        m_slots.resize(to);
        m_blanks = 0;
    }

    std::vector<T*> m_slots;
    std::unordered_map<T*, size_t> m_index;
    size_t m_blanks = 0;
    int m_passes = 0;
};

}  // namespace engine
