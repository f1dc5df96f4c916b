#pragma once

#include <memory>

#include "engine/Event.h"
#include "platform/tasks/Task.h"
#include "sdk/config/Catalog/ConfigCatalogExceptions.h"
#include "sdk/config/Catalog/IConfigService.h"
#include "sdk/config/Handles/IConfigHandle.h"

namespace Nuvio::Sdk::Configuration {

// The static entry point of the configuration catalogue (apart from the remote-variable
// facade RavuvEvora::Tarsk::Config). The SDK creates it before the first scene, which
// reads the catalogue at once so that handles work; it initialises it in its first
// start-up phase. Main thread only.
class Config {
public:
    // The installed service; none until Create().
    static std::shared_ptr<IConfigService> Service();
    static void SetService(std::shared_ptr<IConfigService> service);
    // A service is installed and initialised (or initialising).
    static bool IsInitialized();
    // Raised when Initialize() has completed.
    static engine::Event<>& Initialized();

    // Installs a ConfigService over the "Config" logger, the default file system, the
    // metrics recorder factory installed now, the shipped catalogue and every registered
    // patch source, and loads the catalogue. Nothing to do when a service is installed.
    static void Create();
    // Creates when needed, initialises the service, registers Deinitialize to run when
    // the application quits and raises Initialized. Every call until Deinitialize() gets
    // the same task, so a second caller shares the first one's outcome.
    static platform::Task<void> Initialize();
    // Deinitialises and removes the service.
    static void Deinitialize();
    // Forwards to the service when initialised; otherwise does nothing.
    static void RequestCatalogUpdate();
    // Completes once no catalogue update runs; at once when the service is not initialised.
    static platform::Task<void> WhenCatalogUpdated();

    // Raises ConfigNotInitializedException when no service is installed.
    template <class T>
    static std::shared_ptr<IConfigHandle<T>> GetHandle() {
        auto service = Service();
        if (!service) throw ConfigNotInitializedException();
        return service->GetHandle<T>();
    }

    // The quit notification that Initialize() registers Deinitialize() with: the
    // engine's engine::Application::onQuitting() unless replaced (none: nothing).
    static void SetQuitNotification(engine::Event<>* quitting);

private:
    static platform::Task<void> RunInitialization(std::shared_ptr<platform::TaskCompletionSource<void>> completion);
};

}  // namespace Nuvio::Sdk::Configuration
