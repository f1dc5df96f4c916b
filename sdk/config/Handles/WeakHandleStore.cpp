/*
 * Looks up handles under the store's mutex and returns owning pointers, so they stay alive while
 * the caller uses them.
 */
#include "sdk/config/Handles/WeakHandleStore.h"

namespace Nuvio::Sdk::Configuration {

bool WeakHandleStore::TryGet(Foundation::Type configType, std::vector<std::shared_ptr<INotifyConfigChanged>>& handles) {
    handles.clear();
    std::lock_guard lock(_mutex);
    auto it = _handleReferences.find(configType);
    if (it == _handleReferences.end()) return false;
    auto& references = it->second;
    // Walking backwards gives newest first and keeps erasing safe, since only entries already
    // visited shift down.
    for (size_t i = references.size(); i-- > 0;) {
        if (auto handle = references[i].lock()) {
            handles.push_back(std::move(handle));
        } else {
            references.erase(references.begin() + static_cast<std::ptrdiff_t>(i));
        }
    }
    // The list may be empty here, because a type keeps its map entry after its last handle
    // expires.
    return true;
}

size_t WeakHandleStore::EntryCount(Foundation::Type configType) const {
    std::lock_guard lock(_mutex);
    auto it = _handleReferences.find(configType);
    return it == _handleReferences.end() ? 0 : it->second.size();
}

}  // namespace Nuvio::Sdk::Configuration
