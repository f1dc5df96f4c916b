/*
 * Passes one new object to the live handles of a type.
 */
#include "sdk/config/Handles/ConfigHandleSource.h"

namespace Nuvio::Sdk::Configuration {

void ConfigHandleSource::NotifyConfigChanged(Foundation::Type configType, const std::function<ConfigObject()>& getter) {
    std::vector<std::shared_ptr<INotifyConfigChanged>> handles;
    if (!_handleStore.TryGet(configType, handles)) return;
    // The getter runs after TryGet has released the store's lock, and even when all handles have
    // expired.
    const ConfigObject newValue = getter();
    for (const auto& handle : handles) handle->NotifyConfigChange(newValue);
}

}  // namespace Nuvio::Sdk::Configuration
