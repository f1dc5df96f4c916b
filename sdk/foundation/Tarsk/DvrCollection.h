#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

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
    using Map = std::map<std::string, std::shared_ptr<Value>, DvrKeys::CaseInsensitiveLess>;

    static constexpr const std::array<std::string_view, 4>& LegacyPrefixes = DvrKeys::LegacyPrefixes;

    static std::string_view GetKeyWithoutLegacyPrefix(std::string_view key) {
        return DvrKeys::WithoutLegacyPrefix(key);
    }

    bool TryGet(std::string_view key, std::shared_ptr<Value>& observable) const {
        auto it = _dvrs.find(GetKeyWithoutLegacyPrefix(key));
        if (it == _dvrs.end()) return false;
        observable = it->second;
        return true;
    }

    // The observable of the key, created with the default value when missing.
    std::shared_ptr<Value> GetOrCreate(std::string_view key, T defaultValue) {
        auto stripped = GetKeyWithoutLegacyPrefix(key);
        auto it = _dvrs.find(stripped);
        if (it != _dvrs.end()) return it->second;
        auto observable = std::make_shared<Value>(std::move(defaultValue));
        _dvrs.emplace(std::string(stripped), observable);
        return observable;
    }

    // Creates the entry or sets its value (raising its change event only on a change).
    // Returns true when the entry was created or its value changed.
    bool AddOrSet(std::string_view key, T value) {
        auto stripped = GetKeyWithoutLegacyPrefix(key);
        auto it = _dvrs.find(stripped);
        if (it != _dvrs.end()) return it->second->SetValue(std::move(value));
        _dvrs.emplace(std::string(stripped), std::make_shared<Value>(std::move(value)));
        return true;
    }

    // Drops the entry (used when a remote value changes type). Returns whether it existed.
    bool Remove(std::string_view key) {
        auto it = _dvrs.find(GetKeyWithoutLegacyPrefix(key));
        if (it == _dvrs.end()) return false;
        _dvrs.erase(it);
        return true;
    }

    void Clear() { _dvrs.clear(); }
    size_t Count() const { return _dvrs.size(); }

    // (key, observable) pairs, keys without their legacy prefix, in case-insensitive order.
    typename Map::const_iterator begin() const { return _dvrs.begin(); }
    typename Map::const_iterator end() const { return _dvrs.end(); }

private:
    Map _dvrs;
};

}  // namespace RavuvEvora::Tarsk
