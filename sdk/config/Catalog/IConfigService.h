#pragma once

#include <memory>

#include "platform/tasks/Task.h"
#include "sdk/config/Catalog/ConfigInfo.h"
#include "sdk/config/Catalog/ConfigObject.h"
#include "sdk/config/Handles/ConfigHandleSource.h"
#include "sdk/config/Handles/IConfigHandle.h"

namespace Nuvio::Sdk::Configuration {

// The configuration service behind the Config facade. Main thread only.
class IConfigService {
public:
    virtual ~IConfigService() = default;

    virtual bool IsInitialized() const = 0;
    virtual platform::Task<void> Initialize() = 0;
    virtual void Deinitialize() = 0;
    // A live handle of T holding a fresh read of the current catalogue. Works before
    // initialisation: handles then hold the default content until the first update.
    template <class T>
    std::shared_ptr<IConfigHandle<T>> GetHandle() {
        const Foundation::Type type = ConfigInfo::TypeOf<T>();
        return HandleSource().GetHandle<T>([this, type] { return ConfigObjectCast<T>(GetConfigObject(type)); });
    }
    // Starts a re-patch when the patches changed; never raises, nobody waits for it.
    virtual void RequestCatalogUpdate() = 0;
    // Completes once no catalogue update runs (at once when none does): what a reader that
    // must see the patches already requested waits for.
    virtual platform::Task<void> WhenCatalogUpdated() = 0;
    virtual void LoadDefaultCatalog() = 0;

    // A new object of the config type from the current catalogue (what handles read).
    virtual ConfigObject GetConfigObject(Foundation::Type configType) = 0;
    virtual ConfigHandleSource& HandleSource() = 0;
};

}  // namespace Nuvio::Sdk::Configuration
