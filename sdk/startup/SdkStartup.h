#pragma once

#include <chrono>
#include <memory>
#include <optional>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/tasks/IClock.h"
#include "platform/tasks/Task.h"
#include "sdk/ads/Facade/MediationAdverts.h"
#include "sdk/config/ZuzoDir/ZuzoDirService.h"
#include "sdk/foundation/Ads/IAdverts.h"
#include "sdk/foundation/Files/TargetDirectory.h"
#include "sdk/foundation/Logging/LoggingSystem.h"
#include "sdk/foundation/Metrics/IMetricsOutput.h"

namespace Nuvio::Sdk::Foundation {

struct SdkStartupOptions {
    // Installs the logging system as the logger factory (with a console output).
    bool InstallLoggingSystem = true;
    bool ConsoleOutput = true;
    // The settings consent provider's answer: whether consent applies in this region.
    bool ConsentRegion = false;

    // Remote configuration comes from ZuzoDir. Without it (runs and tests that have no
    // service), RemoteVariables is the remote layer's first update.
    bool UseZuzoDir = true;
    nlohmann::json RemoteVariables = nlohmann::json::object();
    // ZuzoDir settings instead of the deployment's (host, time-outs, cache directory).
    ZuzoDir::ZuzoDirServiceOptions ZuzoDir;
    // Where the catalogue, the bindings and the ZuzoDir defaults are read from (default:
    // the application's streaming assets).
    std::optional<TargetDirectory> StreamingAssets;
    // The delay of the ZuzoDir refresh relay, and its clock (the default clock when null).
    platform::Duration RefreshRelayDelay = std::chrono::seconds(10);
    std::shared_ptr<platform::IClock> RefreshRelayClock;

    // The metrics and log exporters (each off until its catalogue config turns it on).
    bool TelemetryExport = true;
    // Further outputs of the metrics service.
    std::vector<std::shared_ptr<Metrics::IMetricsOutput>> MetricsOutputs;
    // The advert facade. Null: one over the discovered service providers (the mediation
    // providers, or the dummy ones when the selection configuration forces them in a
    // development build), whose providers are initialised once the device is reachable;
    // with DiscoverAdProviders off, one without providers.
    std::shared_ptr<Ads::IAdverts> Adverts;
    bool DiscoverAdProviders = true;
    // The clock of the reachability poll and of the facade's waits (the default clock when null).
    std::shared_ptr<platform::IClock> AdvertsClock;
};

// The SDK's start-up, in the application's order:
// 1. before the first scene (RegisterServices): the configuration catalogue is read at
//    once, so handles work from then on, and the ZuzoDir service is created;
// 2. once the first scene has loaded, two phases: first the configuration service (patch
//    sources, the first catalogue update, the extern-value cache), the telemetry exporters,
//    logging, metrics and privacy; then the remote-variable layer, whose first ZuzoDir fetch ends with
//    RavuvEvora::Tarsk::Config::OnInitialized (succeeded or failed), the advert facade over
//    the discovered providers, and the SDK marked initialised; the providers are then
//    initialised once the device is reachable (polled every 3 s), without holding the
//    start-up. Main thread.
class SdkStartup {
public:
    static void RegisterServices(const SdkStartupOptions& options = {});
    // A failure of the configuration service is logged; the start-up goes on with the
    // shipped catalogue.
    static platform::Task<void> RunFirstPhase(SdkStartupOptions options = {});
    static platform::Task<void> RunSecondPhase(SdkStartupOptions options = {});
    // RegisterServices unless done, then both phases.
    static platform::Task<void> Run(SdkStartupOptions options = {});
    // Step 1 as an engine BeforeSceneLoad callback and step 2 as an AfterSceneLoad one.
    static void RegisterRuntimeCallbacks(SdkStartupOptions options = {});

    // Stops the relay, removes the remote layer, ZuzoDir, the catalogue and the metrics
    // service, pushes the last logs and returns to the fallback logger.
    static void Shutdown();
    static std::shared_ptr<Logging::LoggingSystem> InstalledLoggingSystem();
    static bool ServicesRegistered();
    // The advert facade the second phase built over the discovered providers, or null.
    static std::shared_ptr<Ads::MediationAdverts> InstalledAdverts();
    // The providers' initialisation (invalid before the second phase built the facade).
    static platform::Task<void> AdvertsInitialization();
};

}  // namespace Nuvio::Sdk::Foundation
