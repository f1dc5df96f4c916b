/*
 * Starts the ad-quality SDK and publishes the outcome in static flags that the monitors read.
 * Initialize awaits StartAttempt, which stops early when the SDK is switched off or has no key for
 * the platform, and otherwise awaits StartSdk, which turns the SDK's callback into a task. Every
 * outcome, exceptions included, ends in the same closing steps: Initialized is set, then the
 * listener is called.
 */
#include "sdk/ads/AdQuality/AppHarbrInitializer.h"

#include <exception>
#include <optional>

#include "sdk/config/Catalog/Config.h"
#include "sdk/foundation/Application/ApplicationInfo.h"
#include "sdk/foundation/Logging/LoggerFactory.h"

namespace Nuvio::Sdk::AppHarbrMax {

std::shared_ptr<Logging::ILogger> AppHarbrInitializer::Logger() {
    return Logging::LoggerFactory::Create<AppHarbrInitializer>();
}

void AppHarbrInitializer::Reset() {
    InitializedSuccessfully = false;
    Initialized = false;
    OnAppHarbrInitialized = nullptr;
}

platform::AdQualityConfiguration AppHarbrInitializer::CreateSdkConfig(const AppHarbrSdkConfig& config) {
    platform::AdQualityConfiguration sdkConfig;
    sdkConfig.AndroidApiKey = config.AndroidApiKey;
    sdkConfig.IosApiKey = config.IosApiKey;
    sdkConfig.Debug = config.IsDebug;
    return sdkConfig;
}

bool AppHarbrInitializer::CanAppHarbrRun(const platform::AdQualityConfiguration& configuration) {
    switch (Foundation::ApplicationInfo::TargetRuntimePlatform()) {
        case Foundation::TargetRuntimePlatform::Android:
            if (!configuration.AndroidApiKey.empty()) return true;
            // Only the running platform's key counts: on Android a configuration holding just
            // IosApiKey still ends here with false.
            Logger()->LogError("AndroidApiKey not set in AppHarbrSdkConfig.");
            return false;
        case Foundation::TargetRuntimePlatform::IOs:
            if (!configuration.IosApiKey.empty()) return true;
            Logger()->LogError("IOSApiKey not set in AppHarbrSdkConfig.");
            return false;
        case Foundation::TargetRuntimePlatform::Unsupported: break;
    }
    return false;
}

namespace {
// Not a coroutine: the callback is made outside any coroutine body.
platform::Task<bool> StartSdk(const platform::AdQualityConfiguration& sdkConfig) {
    // The callback shares ownership of the completion source and the logger, so both outlive this
    // function if the SDK answers after it has returned.
    auto result = std::make_shared<platform::TaskCompletionSource<bool>>();
    auto logger = AppHarbrInitializer::Logger();
    platform::AdQualityPlugin::Instance()->Start(platform::AdQualityMediation::MediationPlugin, sdkConfig,
                                                 [result, logger](std::optional<std::string> error) {
                                                     // An empty optional means success; a value is the
                                                     // SDK's error text.
                                                     if (!error) {
                                                         result->TrySetResult(true);
                                                         return;
                                                     }
                                                     logger->LogError("AppHarbr initialization failed with error: " +
                                                                      *error);
                                                     result->TrySetResult(false);
                                                 });
    return result->GetTask();
}

// The attempt proper; true when the SDK confirmed its start.
platform::Task<bool> StartAttempt() {
    auto config = Configuration::Config::GetHandle<AppHarbrSdkConfig>()->Config();
    // Checked before the keys, so a disabled SDK ends quietly with no error about a missing key.
    if (!config || !config->Enabled) co_return false;
    const platform::AdQualityConfiguration sdkConfig = AppHarbrInitializer::CreateSdkConfig(*config);
    if (!AppHarbrInitializer::CanAppHarbrRun(sdkConfig)) co_return false;
    // An exception thrown anywhere in this coroutine is stored in its task and comes out at the
    // co_await in Initialize.
    co_return co_await StartSdk(sdkConfig);
}
}  // namespace

platform::Task<void> AppHarbrInitializer::Initialize() {
    std::exception_ptr failure;
    try {
        if (co_await StartAttempt()) {
            InitializedSuccessfully = true;
            Logger()->LogTrace("AppHarbr initialization completed successfully!");
        }
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) Logger()->LogError("AppHarbr initialization failed", failure);
    // Set after a failure too, so monitors that initialise later skip the start. It comes before
    // the callback so that a listener reading the flags finds them final.
    Initialized = true;
    // Calling an empty std::function would throw, hence the test.
    if (OnAppHarbrInitialized) OnAppHarbrInitialized(InitializedSuccessfully);
}

}  // namespace Nuvio::Sdk::AppHarbrMax
