/*
 * Brings the SDK up in two ordered phases and takes its logging down again. The logging system is
 * handed to the logger factory and also remembered in a mutex-guarded global, which lets Shutdown
 * find the instance that start-up installed. The second phase feeds the remote layer and sets the
 * adverts before it reports initialisation as complete.
 */
#include "sdk/foundation/Startup/SdkStartup.h"

#include <mutex>

#include "sdk/foundation/Ads/Adverts.h"
#include "sdk/foundation/Logging/ConsoleLogOutput.h"
#include "sdk/foundation/Logging/LoggerFactory.h"
#include "sdk/foundation/Orbix/NuvioBridge.h"
#include "sdk/foundation/Orbix/Orbix.h"
#include "sdk/foundation/Orbix/Privacy/PrivacyService.h"
#include "sdk/foundation/Orbix/Privacy/SettingsConsentProvider.h"
#include "sdk/foundation/Tarsk/RemoteLayerDriver.h"
#include "sdk/foundation/Threading/ThreadInfo.h"

namespace Nuvio::Sdk::Foundation {
namespace {
std::mutex g_mutex;
// Null when logging was not installed, and again after Shutdown.
std::shared_ptr<Logging::LoggingSystem> g_logging;
}  // namespace

void SdkStartup::RunFirstPhase(const SdkStartupOptions& options) {
    // Config::CompleteInitialization asks ThreadInfo whether it is on the main thread, so thread
    // identity comes before everything else.
    ThreadInfo::Init();
    if (options.InstallLoggingSystem) {
        auto logging = std::make_shared<Logging::LoggingSystem>();
        if (options.ConsoleOutput) logging->AddOutput(std::make_shared<Logging::ConsoleLogOutput>());
        logging->Initialize();
        Logging::LoggerFactory::SetInstance(logging);
        std::lock_guard lock(g_mutex);
        // The move empties the local pointer, so it has to follow SetInstance.
        g_logging = std::move(logging);
    }
    auto& privacy = RavuvEvora::Orbix::Privacy::PrivacyService::Instance();
    privacy.RegisterProvider(std::make_shared<RavuvEvora::Orbix::Privacy::SettingsConsentProvider>(options.ConsentRegion));
    privacy.Initialize();
    RavuvEvora::Orbix::NuvioBridge::Instance().CompletePreInitialization();
}

void SdkStartup::RunSecondPhase(const SdkStartupOptions& options) {
    RavuvEvora::Tarsk::RemoteLayerDriver::CompleteFirstUpdate(options.RemoteVariables);
    RavuvEvora::Orbix::Orbix::SetAds(options.Adverts ? options.Adverts : std::make_shared<Ads::Adverts>());
    RavuvEvora::Orbix::NuvioBridge::Instance().CompleteInitialization();
}

void SdkStartup::Run(const SdkStartupOptions& options) {
    RunFirstPhase(options);
    RunSecondPhase(options);
}

void SdkStartup::Shutdown() {
    std::shared_ptr<Logging::LoggingSystem> logging;
    {
        std::lock_guard lock(g_mutex);
        // Taking the pointer out under the lock means a repeated or concurrent Shutdown finds null
        // and returns; the final push then runs without the mutex held.
        logging = std::move(g_logging);
    }
    if (!logging) return;
    // A logger factory instance that someone else installed in the meantime is left in place.
    if (Logging::LoggerFactory::Instance() == logging) Logging::LoggerFactory::SetInstance(nullptr);
    logging->Shutdown();
}

std::shared_ptr<Logging::LoggingSystem> SdkStartup::InstalledLoggingSystem() {
    std::lock_guard lock(g_mutex);
    return g_logging;
}

}  // namespace Nuvio::Sdk::Foundation
