#pragma once

#include <functional>
#include <memory>

#include "sdk/config/Catalog/ConfigObject.h"
#include "sdk/config/Handles/ConfigHandle.h"
#include "sdk/config/Handles/WeakHandleStore.h"

namespace Nuvio::Sdk::Configuration {

// Creates the live handles and delivers new config objects to them after a catalogue
// update. Used on the main thread.
class ConfigHandleSource {
public:
    // A new handle holding a fresh object from the getter (called once). Every call gives
    // a new handle; handles are never shared between callers.
    template <class T>
    std::shared_ptr<ConfigHandle<T>> GetHandle(const std::function<std::shared_ptr<const T>()>& getter) {
        auto handle = std::make_shared<ConfigHandle<T>>(getter());
        _handleStore.Add<T>(handle);
        return handle;
    }

    // Reads the new object once (only when a handle of the type was ever requested) and
    // hands it to every live handle of the type, newest first. An error of the getter or
    // of a handle ends the delivery and reaches the caller.
    void NotifyConfigChanged(Foundation::Type configType, const std::function<ConfigObject()>& getter);

    const WeakHandleStore& HandleStore() const { return _handleStore; }

private:
    WeakHandleStore _handleStore;
};

}  // namespace Nuvio::Sdk::Configuration
