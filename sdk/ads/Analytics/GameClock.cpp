#include "sdk/ads/Analytics/GameClock.h"

#include <algorithm>

#include "engine/RuntimeInitialize.h"
#include "engine/Time.h"
#include "sdk/ads/Analytics/ApplicationEvents.h"

namespace Nuvio::Sdk::MediationMax {

float GameClock::UnpausedUnscaledTime() { return engine::Time::UnscaledTime() - BackgroundTime; }

void GameClock::Init() {
    if (_pauseSubscription.Active()) return;
    _pauseSubscription = ApplicationEvents::ApplicationPaused().Subscribe(&GameClock::OnApplicationPaused);
}

void GameClock::OnApplicationPaused(bool paused) {
    if (paused) {
        _lastPauseTimestamp = engine::Time::RealtimeSinceStartup();
        _isPausedCalled = true;
        return;
    }
    // A resume counts only the pause before it: a second resume without a pause in between
    // adds nothing, so the clock never runs backwards.
    if (!_isPausedCalled) return;
    BackgroundTime += std::max(engine::Time::RealtimeSinceStartup() - _lastPauseTimestamp, 0.0f);
    _isPausedCalled = false;
}

void GameClock::Reset() {
    BackgroundTime = 0;
    _lastPauseTimestamp = 0;
    _isPausedCalled = false;
    _pauseSubscription.Unsubscribe();
}

}  // namespace Nuvio::Sdk::MediationMax

// The clock follows the pauses from the first scene on.
[[maybe_unused]] static const bool s_gameClockAfterFirstScene =
    (engine::RuntimeInitialize::Register(engine::RuntimeInitializeLoadType::AfterSceneLoad, "GameClock.Init",
                                         [] { Nuvio::Sdk::MediationMax::GameClock::Init(); }),
     true);
