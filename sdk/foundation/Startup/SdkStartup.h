#pragma once

#include <memory>

#include <nlohmann/json.hpp>

#include "sdk/foundation/Ads/IAdverts.h"
#include "sdk/foundation/Logging/LoggingSystem.h"

namespace Nuvio::Sdk::Foundation {

struct SdkStartupOptions {
    // Installs the logging system as the logger factory (with a console output).
    bool InstallLoggingSystem = true;
    bool ConsoleOutput = true;
    // The settings consent provider's answer: whether consent applies in this region.
    bool ConsentRegion = false;
    // The general group of the first configuration update, while no remote-configuration
    // service feeds the remote layer.
    nlohmann::json RemoteVariables = nlohmann::json::object();
    // The advert facade; null builds one without providers.
    std::shared_ptr<Ads::IAdverts> Adverts;
};

// The SDK's start-up for runs without the remote-configuration and ad-mediation services:
// the first phase sets up thread identity, logging and privacy; the second completes the
// remote layer's first update, builds the advert facade and marks the SDK initialised.
// Call on the main thread.
class SdkStartup {
public:
    static void RunFirstPhase(const SdkStartupOptions& options);
    static void RunSecondPhase(const SdkStartupOptions& options);
    static void Run(const SdkStartupOptions& options = {});
    // A last push of the logging system, then the fallback logger again.
    static void Shutdown();
    static std::shared_ptr<Logging::LoggingSystem> InstalledLoggingSystem();
};

}  // namespace Nuvio::Sdk::Foundation
