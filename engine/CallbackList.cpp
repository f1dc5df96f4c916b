/*
 * Keeps one stage's behaviours in order. Prepare filters the waiting ones, sorts them and merges
 * them into the already sorted items, so a frame without changes does almost no work.
 * RemoveDestroyed purges both lists, and LogFailure reports an exception that Run has caught.
 */
#include "engine/CallbackList.h"

#include <algorithm>
#include <exception>
#include <string>

#include "engine/Debug.h"

namespace engine {
void CallbackList::Prepare() {
    if (m_dirty) {
        m_dirty = false;
        std::erase_if(m_items, [this](Behaviour* b) { return b->IsDestroyed() || !(b->m_callbacks & m_bit); });
    }
    if (m_pending.empty()) return;
    std::erase_if(m_pending, [this](Behaviour* b) { return b->IsDestroyed() || !(b->m_callbacks & m_bit); });
    auto less = [](const Behaviour* a, const Behaviour* b) {
        return a->m_order != b->m_order ? a->m_order < b->m_order : a->m_sequence < b->m_sequence;
    };
    std::stable_sort(m_pending.begin(), m_pending.end(), less);
    size_t middle = m_items.size();
    m_items.insert(m_items.end(), m_pending.begin(), m_pending.end());
    m_pending.clear();
    // A merge is needed only when the first new entry sorts before the last old one: orders 0, 5
    // plus 3 need it, 0, 5 plus 7 do not.
    if (middle > 0 && middle < m_items.size() && less(m_items[middle], m_items[middle - 1])) {
        std::inplace_merge(m_items.begin(), m_items.begin() + static_cast<std::ptrdiff_t>(middle), m_items.end(),
                           less);
    }
}

void CallbackList::RemoveDestroyed() {
    std::erase_if(m_items, [](Behaviour* b) { return b->IsDestroyed(); });
    std::erase_if(m_pending, [](Behaviour* b) { return b->IsDestroyed(); });
}

void CallbackList::LogFailure(const char* what, Behaviour* behaviour) {
    std::string message = std::string("Exception in ") + what + " of '" + behaviour->Name() + "'";
    // Rethrows the exception being handled to read its text, so this must be called from inside a
    // catch block.
    try {
        throw;
    } catch (const std::exception& e) {
        message += std::string(": ") + e.what();
    } catch (...) {
    }
    Debug::LogError(message);
}

}  // namespace engine
