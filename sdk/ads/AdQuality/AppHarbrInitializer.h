#pragma once

#include <functional>
#include <memory>

#include "platform/ads/AdQualityPlugin.h"
#include "platform/tasks/Task.h"
#include "sdk/ads/AdQuality/AppHarbrSdkConfig.h"
#include "sdk/foundation/Logging/ILogger.h"

namespace Nuvio::Sdk::AppHarbrMax {

// The one start of the ad-quality SDK. The first monitor to initialise makes the only
// attempt; whatever its outcome, Initialized is set and no attempt follows while the
// application runs. InitializedSuccessfully is set only when the SDK confirmed its start.
// Main thread.
class AppHarbrInitializer {
public:
    static platform::Task<void> Initialize();
    static platform::AdQualityConfiguration CreateSdkConfig(const AppHarbrSdkConfig& config);
    // Whether a key for the running platform is configured (an error entry when it is not).
    static bool CanAppHarbrRun(const platform::AdQualityConfiguration& configuration);

    static inline bool InitializedSuccessfully = false;
    static inline bool Initialized = false;
    // Called at the end of every attempt with InitializedSuccessfully.
    static inline std::function<void(bool)> OnAppHarbrInitialized;
    static std::shared_ptr<Logging::ILogger> Logger();

    // Back to not started (tests).
    static void Reset();
};

}  // namespace Nuvio::Sdk::AppHarbrMax
