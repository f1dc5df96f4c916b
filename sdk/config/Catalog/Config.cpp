/*
 * Gives the program one shared configuration service behind static functions. Initialize creates
 * the service if there is none, starts it, announces Initialized and hooks Deinitialize to the
 * quit event. Callers that arrive meanwhile share a single completion source. The state sits
 * behind one mutex, which is released before the service or the event handlers are called.
 */
#include "sdk/config/Catalog/Config.h"

#include <mutex>

#include "engine/Application.h"

#include "sdk/config/Catalog/ConfigService.h"
#include "sdk/config/Catalog/RuntimeCatalogProvider.h"
#include "sdk/foundation/Files/IFileSystem.h"
#include "sdk/foundation/Logging/LoggerFactory.h"
#include "sdk/foundation/Metrics/IMetricRecorderFactory.h"
#include "sdk/foundation/Reflection/ReflectionUtility.h"

namespace Nuvio::Sdk::Configuration {

namespace {

struct FacadeState {
    std::mutex mutex;
    std::shared_ptr<IConfigService> service;
    std::shared_ptr<platform::TaskCompletionSource<void>> initialization;
    // Null means that initialization subscribes to no quit event.
    engine::Event<>* quitNotification = &engine::Application::onQuitting();
    engine::Subscription quitSubscription;
};

// Allocated once and never deleted, so the state can still be used while other static objects are
// being destroyed at exit.
FacadeState& State() {
    static auto* state = new FacadeState();
    return *state;
}

engine::Event<>& InitializedEvent() {
    static auto* event = new engine::Event<>();
    return *event;
}

// Finds the sources by reflection, so a new IPatchSource implementation joins without a change
// here.
std::vector<std::shared_ptr<IPatchSource>> DiscoverPatchSources() {
    using Foundation::ReflectionUtility;
    std::vector<std::shared_ptr<IPatchSource>> sources;
    for (Foundation::Type type : ReflectionUtility::GetImplementingTypes(ReflectionUtility::TypeOf<IPatchSource>())) {
        sources.push_back(ReflectionUtility::CreateInstanceAs<IPatchSource>(type));
    }
    return sources;
}

}  // namespace

std::shared_ptr<IConfigService> Config::Service() {
    std::lock_guard lock(State().mutex);
    return State().service;
}

void Config::SetService(std::shared_ptr<IConfigService> service) {
    std::lock_guard lock(State().mutex);
    State().service = std::move(service);
}

bool Config::IsInitialized() {
    // The local copy keeps the service alive during the check, even if another thread resets it.
    auto service = Service();
    return service && service->IsInitialized();
}

engine::Event<>& Config::Initialized() { return InitializedEvent(); }

// Takes effect at the next initialization; a subscription already made stays on the old event.
void Config::SetQuitNotification(engine::Event<>* quitting) {
    std::lock_guard lock(State().mutex);
    State().quitNotification = quitting;
}

// Does nothing if a service is already set, so one passed to SetService beforehand is kept.
void Config::Create() {
    if (Service()) return;
    auto logger = Logging::LoggerFactory::Create("Config");
    auto fileSystem = Foundation::IFileSystem::Default();
    auto provider = std::make_shared<RuntimeCatalogProvider>(logger, fileSystem);
    auto service = std::make_shared<ConfigService>(logger, fileSystem, Metrics::IMetricRecorderFactory::Default(),
                                                   provider, DiscoverPatchSources(),
                                                   std::make_shared<ExpandableDownloaderProvider>());
    SetService(service);
    service->LoadDefaultCatalog();
}

platform::Task<void> Config::Initialize() {
    std::shared_ptr<platform::TaskCompletionSource<void>> completion;
    {
        std::lock_guard lock(State().mutex);
        // Also returns a finished attempt. After a failure, later callers get the same exception
        // until Deinitialize clears the slot.
        if (State().initialization) return State().initialization->GetTask();
        // A service initialised by hand: share its outcome.
        if (State().service && State().service->IsInitialized()) return State().service->Initialize();
        // Stored under the lock, but the work starts after its release, because RunInitialization
        // takes the same non-recursive mutex.
        completion = std::make_shared<platform::TaskCompletionSource<void>>();
        State().initialization = completion;
    }
    (void)RunInitialization(completion);
    return completion->GetTask();
}

platform::Task<void> Config::RunInitialization(std::shared_ptr<platform::TaskCompletionSource<void>> completion) {
    try {
        Create();
        std::shared_ptr<IConfigService> service = Service();
        platform::Task<void> initialization = service->Initialize();
        co_await initialization;
        {
            std::lock_guard lock(State().mutex);
            if (State().quitNotification) {
                State().quitSubscription = State().quitNotification->Subscribe([] { Config::Deinitialize(); });
            }
        }
    } catch (...) {
        completion->TrySetException(std::current_exception());
        co_return;
    }
    // Each handler has its own try block, so one that throws is logged and the others still run.
    // The completion follows, so awaiting callers continue after the handlers.
    InitializedEvent().InvokeEach([](const auto& handler) {
        try {
            handler();
        } catch (...) {
            Logging::LoggerFactory::Create("Config")->LogError("Exception while invoking Config.Initialized",
                                                               std::current_exception());
        }
    });
    completion->TrySetResult();
}

void Config::Deinitialize() {
    std::shared_ptr<IConfigService> service;
    engine::Subscription quit;
    {
        std::lock_guard lock(State().mutex);
        // Moved out under the lock and ended outside it, so neither the event nor the service is
        // called with the mutex held.
        quit = std::move(State().quitSubscription);
        service = State().service;
    }
    quit.Unsubscribe();
    if (service) service->Deinitialize();
    std::lock_guard lock(State().mutex);
    // A service set by someone else in the meantime is left in place.
    if (State().service == service) State().service.reset();
    State().initialization.reset();
}

void Config::RequestCatalogUpdate() {
    if (!IsInitialized()) return;
    Service()->RequestCatalogUpdate();
}

platform::Task<void> Config::WhenCatalogUpdated() {
    // Without an initialized service there is nothing to wait for, so the caller gets a finished
    // task.
    if (!IsInitialized()) return platform::Task<void>::CompletedTask();
    return Service()->WhenCatalogUpdated();
}

}  // namespace Nuvio::Sdk::Configuration
