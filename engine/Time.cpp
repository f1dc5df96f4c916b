/*
 * Holds the engine clocks in one static state, created on first use, and corrects out-of-range
 * time scales and fixed steps with a warning.
 */
#include "engine/Time.h"

#include <string>

#include "engine/Debug.h"

namespace engine {

detail::TimeState& Time::S() {
    static detail::TimeState state;
    return state;
}

double Time::RealtimeSinceStartupAsDouble() {
    const auto& s = S();
    if (!s.wallClock) return s.virtualRealtime;
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - s.start).count();
}

void Time::SetTimeScale(float scale) {
    // Written as a negation so that NaN is caught too: NaN and -1 become 0, 150 becomes 100.
    if (!(scale >= 0.0f && scale <= 100.0f)) {
        Debug::LogWarning("Time scale " + std::to_string(scale) + " is out of range [0, 100]; clamped");
        scale = scale > 100.0f ? 100.0f : 0.0f;
    }
    S().timeScale = scale;
}

void Time::SetFixedDeltaTime(float step) {
    if (!(step >= 0.0001f)) {
        Debug::LogWarning("Fixed time step " + std::to_string(step) + " is too small; using 0.0001");
        step = 0.0001f;
    }
    S().fixedDeltaTime = step;
}

}  // namespace engine
