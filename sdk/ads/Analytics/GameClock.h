#pragma once

#include "engine/Event.h"

namespace Nuvio::Sdk::MediationMax {

// Play time without the time spent in the background. Main thread.
class GameClock {
public:
    // Seconds: the engine's unscaled time since start minus BackgroundTime.
    static float UnpausedUnscaledTime();
    static inline float BackgroundTime = 0;

    // Follows the application's pauses (run once after the first scene has loaded).
    static void Init();
    static void OnApplicationPaused(bool paused);
    // Back to the start of a process (tests).
    static void Reset();

private:
    static inline float _lastPauseTimestamp = 0;
    static inline bool _isPausedCalled = false;
    static inline engine::Subscription _pauseSubscription;
};

}  // namespace Nuvio::Sdk::MediationMax
