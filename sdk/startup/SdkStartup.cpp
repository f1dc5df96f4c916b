/*
 * Brings the SDK up in two steps and takes it down again. RegisterServices creates the ZuzoDir
 * service, its remote layer and the catalogue synchronously; RunFirstPhase then initialises
 * configuration, exporters, logging, metrics and privacy, and RunSecondPhase completes the remote
 * variables, installs the adverts and marks the SDK initialised. What has to outlive a phase is
 * kept in one process-wide StartupState behind a mutex, from which Shutdown takes it back.
 * Failures of the configuration service, the exporters or the metrics service are logged and the
 * sequence continues.
 */
#include "sdk/startup/SdkStartup.h"

#include <mutex>

#include "engine/RuntimeInitialize.h"
#include "sdk/config/Catalog/Config.h"
#include "sdk/config/Catalog/ConfigInfo.h"
#include "sdk/config/Catalog/ConfigService.h"
#include "sdk/config/Catalog/RuntimeCatalogProvider.h"
#include "sdk/config/ConfigExceptions.h"
#include "sdk/config/RemoteLayer/ZuzoDirConfigRefreshRelay.h"
#include "sdk/config/RemoteLayer/ZuzoDirRemoteLayer.h"
#include "sdk/config/ZuzoDir/PatchSource/ZuzoDirPatchSource.h"
#include "sdk/foundation/Ads/Adverts.h"
#include "sdk/foundation/Files/IFileSystem.h"
#include "sdk/foundation/Logging/ConsoleLogOutput.h"
#include "sdk/foundation/Logging/LoggerFactory.h"
#include "sdk/foundation/Metrics/IMetricRecorderFactory.h"
#include "sdk/foundation/Metrics/MetricsService.h"
#include "sdk/foundation/Orbix/NuvioBridge.h"
#include "sdk/foundation/Orbix/Orbix.h"
#include "sdk/foundation/Orbix/Privacy/PrivacyService.h"
#include "sdk/foundation/Orbix/Privacy/SettingsConsentProvider.h"
#include "sdk/foundation/Tarsk/RemoteLayerDriver.h"
#include "sdk/foundation/Threading/ThreadInfo.h"
#include "sdk/foundation/Services/CrossModuleServiceProvider.h"
#include "sdk/startup/AdsStartup.h"
#include "sdk/telemetry/TelemetryConfigs.h"
#include "sdk/telemetry/TelemetryOutputs.h"

namespace Nuvio::Sdk::Foundation {
namespace {

constexpr const char* c_LoggerCategory = "Nuvio.Sdk.Foundation.SdkStartup";

// What the start-up owns between its phases and Shutdown. The functions here lock the mutex around
// each access to the other fields, and hold it only for short moves, copies and resets.
struct StartupState {
    std::mutex mutex;
    bool servicesRegistered = false;
    std::shared_ptr<Logging::LoggingSystem> logging;
    std::shared_ptr<RavuvEvora::Tarsk::ZuzoDirConfigRefreshRelay> relay;
    std::optional<OpenTelemetry::TelemetryOutputs> telemetry;
    std::shared_ptr<Ads::MediationAdverts> adverts;
    platform::Task<void> advertsInitialization;
};
StartupState& State() {
    // Allocated once and not deleted, so the state remains usable while other static objects are
    // being destroyed at process exit.
    static auto* state = new StartupState();
    return *state;
}

std::shared_ptr<Logging::ILogger> StartupLogger() { return Logging::LoggerFactory::Create(c_LoggerCategory); }

// The catalogue over explicit streaming assets, with the ZuzoDir patch source over the
// installed service: what Config::Create does over the application's own directories.
void CreateCatalogue(const TargetDirectory& streamingAssets, const std::shared_ptr<ZuzoDir::ZuzoDirService>& zuzoDir) {
    using namespace Configuration;
    auto logger = Logging::LoggerFactory::Create("Config");
    auto fileSystem = IFileSystem::Default();
    auto provider = std::make_shared<RuntimeCatalogProvider>(logger, fileSystem, streamingAssets);
    std::vector<std::shared_ptr<IPatchSource>> sources;
    // Without a service the source list stays empty and the catalogue has no ZuzoDir patches to
    // apply.
    if (zuzoDir) {
        sources.push_back(
            std::make_shared<ZuzoDir::PatchSource::ZuzoDirPatchSource>(fileSystem, zuzoDir, streamingAssets));
    }
    auto service = std::make_shared<ConfigService>(logger, fileSystem, Metrics::IMetricRecorderFactory::Default(),
                                                   provider, std::move(sources),
                                                   std::make_shared<ExpandableDownloaderProvider>());
    Config::SetService(service);
    service->LoadDefaultCatalog();
}

// The metrics and log exporters over catalogue handles; none when they cannot be made.
std::optional<OpenTelemetry::TelemetryOutputs> CreateTelemetryOutputs() {
    // An exception here becomes an empty result, which the first phase treats just like
    // TelemetryExport being off.
    try {
        return OpenTelemetry::TelemetryOutputs::Create();
    } catch (const std::exception& e) {
        StartupLogger()->LogError(std::string("The telemetry exporters could not be created: ") + e.what());
        return std::nullopt;
    }
}

platform::Task<void> RefetchWithInstalledLayer() {
    // The layer is looked up at each refresh instead of being captured, so a refresh uses
    // whichever layer is installed by then and completes immediately when Shutdown has removed it.
    auto layer = RavuvEvora::Tarsk::ZuzoDirRemoteLayer::Instance();
    return layer ? layer->Refetch() : platform::Task<void>::CompletedTask();
}

// Not a coroutine: the relay's handlers are made outside any coroutine body.
void StartRefreshRelay(const std::shared_ptr<ZuzoDir::ZuzoDirService>& zuzoDir, const SdkStartupOptions& options) {
    auto relay = std::make_shared<RavuvEvora::Tarsk::ZuzoDirConfigRefreshRelay>(
        zuzoDir, &RefetchWithInstalledLayer, options.RefreshRelayDelay, options.RefreshRelayClock);
    relay->Start();
    // Start has already run at this point; the lock covers only the hand-over to the shared state
    // that Shutdown stops the relay from.
    std::lock_guard lock(State().mutex);
    State().relay = std::move(relay);
}

// Not a coroutine. The facade is installed at once; its providers start once the device is
// reachable, which the start-up does not wait for.
void InstallAdverts(const SdkStartupOptions& options) {
    // A facade supplied by the caller is installed as it is: no discovery, no reachability wait,
    // and the stored adverts and their task stay untouched.
    if (options.Adverts) {
        RavuvEvora::Orbix::Orbix::SetAds(options.Adverts);
        return;
    }
    std::shared_ptr<Ads::MediationAdverts> adverts;
    if (options.DiscoverAdProviders) adverts = AdsStartup::BuildAdverts(options.AdvertsClock);
    // Falls back to a facade without providers when discovery is off or BuildAdverts returned
    // null, so the installed pointer is not null in either case.
    RavuvEvora::Orbix::Orbix::SetAds(adverts ? std::static_pointer_cast<Ads::IAdverts>(adverts->Facade())
                                             : std::make_shared<Ads::Adverts>());
    if (!adverts) return;
    auto initialization = AdsStartup::InitializeWhenReachable(adverts, options.AdvertsClock);
    platform::FireAndForget(initialization, "Adverts initialisation");
    std::lock_guard lock(State().mutex);
    // The waiting coroutine has only a weak reference, so a strong one is stored here. Once
    // Shutdown drops it and no other owner remains, the wait ends without initialising anything.
    State().adverts = std::move(adverts);
    State().advertsInitialization = std::move(initialization);
}

}  // namespace

std::shared_ptr<Ads::MediationAdverts> SdkStartup::InstalledAdverts() {
    std::lock_guard lock(State().mutex);
    return State().adverts;
}

platform::Task<void> SdkStartup::AdvertsInitialization() {
    // Returns a copy of the task handle, so the caller can await it after the lock is released.
    std::lock_guard lock(State().mutex);
    return State().advertsInitialization;
}

bool SdkStartup::ServicesRegistered() {
    std::lock_guard lock(State().mutex);
    return State().servicesRegistered;
}

// The order matters: config types first, then the ZuzoDir service and its layer, and the catalogue
// last, because its patch source is built over that service.
void SdkStartup::RegisterServices(const SdkStartupOptions& options) {
    ThreadInfo::Init();
    // The config types known to the catalogue, its own built-in ones included, are in
    // place before anything reads the catalogue.
    OpenTelemetry::RegisterTelemetryConfigs();
    (void)Configuration::ConfigInfo::ConfigTypes();
    std::shared_ptr<ZuzoDir::ZuzoDirService> zuzoDir;
    if (options.UseZuzoDir) {
        ZuzoDir::ZuzoDirServiceOptions zuzoDirOptions = options.ZuzoDir;
        // A directory set in the ZuzoDir options wins; the general StreamingAssets only fills the
        // gap when there is none.
        if (!zuzoDirOptions.StreamingAssets && options.StreamingAssets) zuzoDirOptions.StreamingAssets = options.StreamingAssets;
        zuzoDir = ZuzoDir::ZuzoDirService::CreateDefaultInstance(std::move(zuzoDirOptions));
        ZuzoDir::ZuzoDirService::SetInstance(zuzoDir);
        // Listening from now on, the remote layer fills its stores with the stored
        // configuration while the first phase waits for other work, not after its fetch.
        auto layer = std::make_shared<RavuvEvora::Tarsk::ZuzoDirRemoteLayer>(zuzoDir);
        layer->Listen();
        RavuvEvora::Tarsk::ZuzoDirRemoteLayer::SetInstance(std::move(layer));
        // Registered before the catalogue is created. The explicit path below hands its patch
        // source to the service directly, while Config::Create is given no source by this call.
        ZuzoDir::PatchSource::ZuzoDirPatchSource::RegisterType();
    }
    if (options.StreamingAssets) {
        CreateCatalogue(*options.StreamingAssets, zuzoDir);
    } else {
        Configuration::Config::Create();
    }
    std::lock_guard lock(State().mutex);
    // Set last, so an exception in any step above leaves the flag false and a later Run registers
    // the services again.
    State().servicesRegistered = true;
}

// The options are taken by value because the coroutine outlives the caller's expression once it
// suspends. The exporter added to MetricsOutputs below therefore changes this copy only.
platform::Task<void> SdkStartup::RunFirstPhase(SdkStartupOptions options) {
    ThreadInfo::Init();
    std::exception_ptr failure;
    try {
        co_await Configuration::Config::Initialize();
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) {
        StartupLogger()->LogError("The configuration service failed to initialise: " +
                                  Configuration::ExceptionFullText(failure));
    }

    // Created after the configuration has been initialised, and before logging and metrics, since
    // both receive an output from it.
    std::optional<OpenTelemetry::TelemetryOutputs> telemetry;
    if (options.TelemetryExport) telemetry = CreateTelemetryOutputs();
    if (telemetry) options.MetricsOutputs.push_back(telemetry->Metrics);

    // With InstallLoggingSystem off, the exporter's log output is attached to nothing here, but
    // its metrics output is still passed to the metrics service.
    if (options.InstallLoggingSystem) {
        auto logging = std::make_shared<Logging::LoggingSystem>();
        if (options.ConsoleOutput) logging->AddOutput(std::make_shared<Logging::ConsoleLogOutput>());
        if (telemetry) logging->AddOutput(telemetry->Logs);
        logging->Initialize();
        Logging::LoggerFactory::SetInstance(logging);
        // The guard ends with this block, so the mutex is not held across the co_await further
        // down.
        std::lock_guard lock(State().mutex);
        State().logging = std::move(logging);
    }

    // Stored before the next await, so a Shutdown that runs while the metrics service is being
    // installed can already stop the exporters.
    if (telemetry) {
        std::lock_guard lock(State().mutex);
        State().telemetry = std::move(telemetry);
    }

    // Cleared before it is reused; otherwise a configuration failure from above would be logged a
    // second time as a metrics failure.
    failure = nullptr;
    try {
        co_await Metrics::MetricsService::Install(options.MetricsOutputs);
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) StartupLogger()->LogError("The metrics service failed to start: " + Configuration::ExceptionFullText(failure));

    auto& privacy = RavuvEvora::Orbix::Privacy::PrivacyService::Instance();
    // The consent provider is registered before Initialize, and the bridge is told that
    // pre-initialisation is complete only after privacy has been set up.
    privacy.RegisterProvider(std::make_shared<RavuvEvora::Orbix::Privacy::SettingsConsentProvider>(options.ConsentRegion));
    privacy.Initialize();
    RavuvEvora::Orbix::NuvioBridge::Instance().CompletePreInitialization();
}

platform::Task<void> SdkStartup::RunSecondPhase(SdkStartupOptions options) {
    ThreadInfo::Init();
    auto zuzoDir = options.UseZuzoDir ? ZuzoDir::ZuzoDirService::Instance() : nullptr;
    if (zuzoDir) {
        auto layer = RavuvEvora::Tarsk::ZuzoDirRemoteLayer::Instance();
        // Normally the layer made by RegisterServices is reused, and it has been listening since
        // then. A new one is made only if none is installed or the installed one belongs to a
        // different service.
        if (!layer || layer->Service() != zuzoDir) {
            layer = std::make_shared<RavuvEvora::Tarsk::ZuzoDirRemoteLayer>(zuzoDir);
            RavuvEvora::Tarsk::ZuzoDirRemoteLayer::SetInstance(layer);
        }
        co_await layer->Initialize();
        // Shut down while the first fetch ran: nothing more starts.
        if (zuzoDir->Stopped()) co_return;
        // Started only after the layer's first initialisation has finished and the service is
        // known to be still running.
        StartRefreshRelay(zuzoDir, options);
    } else {
        // Also reached when UseZuzoDir is on but no service instance is installed.
        RavuvEvora::Tarsk::RemoteLayerDriver::CompleteFirstUpdate(options.RemoteVariables);
    }
    // The facade is in place before initialisation is reported complete, so code that waits for
    // that signal finds the adverts set.
    InstallAdverts(options);
    RavuvEvora::Orbix::NuvioBridge::Instance().CompleteInitialization();
}

platform::Task<void> SdkStartup::Run(SdkStartupOptions options) {
    // Skipped when the BeforeSceneLoad callback has already registered the services; after a
    // Shutdown the flag is false again and they are rebuilt.
    if (!ServicesRegistered()) RegisterServices(options);
    co_await RunFirstPhase(options);
    co_await RunSecondPhase(options);
}

// Each callback captures its own copy of the options, so the caller's object need not survive
// until the engine runs them.
void SdkStartup::RegisterRuntimeCallbacks(SdkStartupOptions options) {
    engine::RuntimeInitialize::Register(engine::RuntimeInitializeLoadType::BeforeSceneLoad, "SdkStartup.RegisterServices",
                                        [options] { RegisterServices(options); });
    engine::RuntimeInitialize::Register(engine::RuntimeInitializeLoadType::AfterSceneLoad, "SdkStartup.Run",
                                        [options] { platform::FireAndForget(Run(options), "SdkStartup"); });
}

// Takes the owned objects out of the shared state first and stops them afterwards without the
// lock. The mutex is not recursive, so a call made during the stopping that asks for the state
// would deadlock if it were still held.
void SdkStartup::Shutdown() {
    std::shared_ptr<Logging::LoggingSystem> logging;
    std::shared_ptr<RavuvEvora::Tarsk::ZuzoDirConfigRefreshRelay> relay;
    std::optional<OpenTelemetry::TelemetryOutputs> telemetry;
    {
        std::lock_guard lock(State().mutex);
        logging = std::move(State().logging);
        relay = std::move(State().relay);
        telemetry = std::move(State().telemetry);
        // Moving from an optional leaves it engaged with a moved-from value, so it has to be reset
        // to become empty.
        State().telemetry.reset();
        State().servicesRegistered = false;
        State().adverts.reset();
        State().advertsInitialization = {};
    }
    // The relay stops before the remote layer is removed, because its refreshes go through the
    // installed layer.
    if (relay) relay->Stop();
    relay.reset();
    RavuvEvora::Tarsk::ZuzoDirRemoteLayer::SetInstance(nullptr);
    Metrics::MetricsService::SetInstance(nullptr);
    Metrics::IMetricRecorderFactory::SetDefault(nullptr);
    if (logging) {
        // The factory is cleared only if it still holds this logging system; one installed by
        // someone else in the meantime stays.
        if (Logging::LoggerFactory::Instance() == logging) Logging::LoggerFactory::SetInstance(nullptr);
        logging->Shutdown();  // the last push still reaches the log exporter
    }
    // Stopped after the logging system, whose final push goes to this object's log output.
    if (telemetry) telemetry->Stop();
    // A fetch still running stores nothing once the SDK is shut down.
    if (auto zuzoDir = ZuzoDir::ZuzoDirService::Instance()) zuzoDir->Stop();
    if (Configuration::Config::Service()) Configuration::Config::Deinitialize();
    // Removed after the catalogue has been deinitialised, since the catalogue's patch source may
    // be built over this service.
    ZuzoDir::ZuzoDirService::SetInstance(nullptr);
    // The next start-up discovers its providers anew.
    CrossModuleServiceProvider::Reset();
}

// Null until the first phase has installed one, when InstallLoggingSystem is off, and again after
// Shutdown.
std::shared_ptr<Logging::LoggingSystem> SdkStartup::InstalledLoggingSystem() {
    std::lock_guard lock(State().mutex);
    return State().logging;
}

}  // namespace Nuvio::Sdk::Foundation
