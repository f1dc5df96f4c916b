#pragma once

#include <functional>
#include <unordered_map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "sdk/foundation/Tarsk/DvrKeys.h"
#include "sdk/foundation/Tarsk/Observable.h"

namespace RavuvEvora::Tarsk {

// One typed store of remote values: key -> observable value. Every lookup first drops a
// legacy prefix ("B_", "I_", "S_", "F_") and then compares keys without regard to case, so
// B_SPEED, b_speed, SPEED and speed reach the same entry. Main thread only.
template <class T, class Equal = std::equal_to<T>>
class DvrCollection {
public:
    using Value = Observable<T, Equal>;

    static constexpr const std::array<std::string_view, 4>& LegacyPrefixes = DvrKeys::LegacyPrefixes;

    static std::string_view GetKeyWithoutLegacyPrefix(std::string_view key) {
        return DvrKeys::WithoutLegacyPrefix(key);
    }

    bool TryGet(std::string_view key, std::shared_ptr<Value>& observable) const {
        auto it = m_entries.find(Folded(key).View());
        if (it == m_entries.end()) return false;
        observable = it->second.observable;
        return true;
    }

    // The entry's observable without sharing ownership (null when absent); valid until the
    // entry is removed. The read path of DynamicVariable uses it.
    const Value* Find(std::string_view key) const {
        auto it = m_entries.find(Folded(key).View());
        return it == m_entries.end() ? nullptr : it->second.observable.get();
    }

    // The observable of the key, created with the default value when missing.
    std::shared_ptr<Value> GetOrCreate(std::string_view key, T defaultValue) {
        auto folded = Folded(key);
        auto it = m_entries.find(folded.View());
        if (it != m_entries.end()) return it->second.observable;
        auto observable = std::make_shared<Value>(std::move(defaultValue));
        m_entries.emplace(std::string(folded.View()), Entry{std::string(GetKeyWithoutLegacyPrefix(key)), observable});
        return observable;
    }

    // Creates the entry or sets its value (raising its change event only on a change).
    // Returns true when the entry was created or its value changed.
    bool AddOrSet(std::string_view key, T value) {
        auto folded = Folded(key);
        auto it = m_entries.find(folded.View());
        if (it != m_entries.end()) return it->second.observable->SetValue(std::move(value));
        m_entries.emplace(std::string(folded.View()),
                          Entry{std::string(GetKeyWithoutLegacyPrefix(key)), std::make_shared<Value>(std::move(value))});
        return true;
    }

    // Drops the entry (used when a remote value changes type). Returns whether it existed.
    bool Remove(std::string_view key) { auto it = m_entries.find(Folded(key).View());
        if (it == m_entries.end()) return false;
        m_entries.erase(it);
        return true; }

    void Clear() { m_entries.clear(); }
    size_t Count() const { return m_entries.size(); }

    // The (key, observable) pairs in no particular order, keys as first stored without their
    // legacy prefix.
    std::vector<std::pair<std::string, std::shared_ptr<Value>>> Entries() const {
        std::vector<std::pair<std::string, std::shared_ptr<Value>>> out;
        out.reserve(m_entries.size());
        for (auto& [folded, entry] : m_entries) out.emplace_back(entry.key, entry.observable);
        return out;
    }

private:
    struct Entry {
        std::string key;
        std::shared_ptr<Value> observable;
    };

    // The lookup form of a key: without legacy prefix, upper case.
    static DvrKeys::FoldedKey Folded(std::string_view key) {
        return DvrKeys::FoldedKey(GetKeyWithoutLegacyPrefix(key));
    }

    struct Hash {
        using is_transparent = void;
        size_t operator()(std::string_view key) const { return std::hash<std::string_view>{}(key); }
    };
    // Keyed by the folded key, so that lookups hash and compare plain bytes.
    std::unordered_map<std::string, Entry, Hash, std::equal_to<>> m_entries;
};

}  // namespace RavuvEvora::Tarsk
