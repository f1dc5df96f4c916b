#pragma once

#include <memory>
#include <mutex>
#include <unordered_map>
#include <vector>

#include "sdk/config/Catalog/ConfigInfo.h"
#include "sdk/config/Handles/ConfigHandle.h"
#include "sdk/config/Handles/INotifyConfigChanged.h"

namespace Nuvio::Sdk::Configuration {

// The live handles per config type (the exact type a handle was requested for), in
// creation order, without keeping any of them alive: a handle goes when its last owner
// releases it, and its entry at the next walk of its type.
class WeakHandleStore {
public:
    template <class T>
    void Add(const std::shared_ptr<ConfigHandle<T>>& handle) {
        std::lock_guard lock(_mutex);
        _handleReferences[ConfigInfo::TypeOf<T>()].push_back(std::weak_ptr<INotifyConfigChanged>(handle));
    }

    // False when no handle of the type was ever added. Otherwise gives the live handles
    // newest first, removing the entries of expired ones on the way.
    bool TryGet(Foundation::Type configType, std::vector<std::shared_ptr<INotifyConfigChanged>>& handles);

    // Entries of the type, expired ones included (tests and diagnostics).
    size_t EntryCount(Foundation::Type configType) const;

private:
    mutable std::mutex _mutex;
    std::unordered_map<Foundation::Type, std::vector<std::weak_ptr<INotifyConfigChanged>>> _handleReferences;
};

}  // namespace Nuvio::Sdk::Configuration
