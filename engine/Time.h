#pragma once

#include <chrono>
#include <cstdint>

namespace engine {

class Runtime;

namespace detail {
// The clocks as the frame loop advances them. Times are kept in double so long runs and
// sums of odd frame times stay exact enough; the float accessors round once.
struct TimeState {
    double time = 0.0;              // game clock: scaled, since start
    double deltaTime = 0.0;         // this frame's scaled time (the fixed step inside FixedUpdate)
    double frameDeltaTime = 0.0;    // this frame's scaled time, also inside FixedUpdate
    double unscaledTime = 0.0;
    double unscaledDeltaTime = 0.0;
    double fixedTime = 0.0;
    double fixedDeltaTime = 0.02;
    double virtualRealtime = 0.0;   // headless: real time follows the frames
    float timeScale = 1.0f;
    int32_t frameCount = 0;
    int32_t targetFrameRate = -1;
    bool inFixedTimeStep = false;
    bool wallClock = false;
    std::chrono::steady_clock::time_point start = std::chrono::steady_clock::now();
};
}  // namespace detail

// The engine clocks, read from anywhere on the main thread.
class Time {
public:
    // The game clock (scaled, since start): the time at the beginning of this frame, or of
    // this fixed step inside FixedUpdate.
    static float GameTime() { return static_cast<float>(TimeAsDouble()); }
    static double TimeAsDouble() { return S().inFixedTimeStep ? S().fixedTime : S().time; }
    // Scaled seconds of this frame (the fixed step inside FixedUpdate).
    static float DeltaTime() { return static_cast<float>(S().deltaTime); }
    static float UnscaledTime() { return static_cast<float>(S().unscaledTime); }
    static double UnscaledTimeAsDouble() { return S().unscaledTime; }
    static float UnscaledDeltaTime() { return static_cast<float>(S().unscaledDeltaTime); }
    // Seconds since start-up: the wall clock in a window, the sum of unscaled frame times
    // headless.
    static float RealtimeSinceStartup() { return static_cast<float>(RealtimeSinceStartupAsDouble()); }
    static double RealtimeSinceStartupAsDouble();
    static float TimeScale() { return S().timeScale; }
    // Clamped to [0, 100].
    static void SetTimeScale(float scale);
    static float FixedDeltaTime() { return static_cast<float>(S().fixedDeltaTime); }
    // At least 0.0001 s.
    static void SetFixedDeltaTime(float step);
    static float FixedTime() { return static_cast<float>(S().fixedTime); }
    static bool InFixedTimeStep() { return S().inFixedTimeStep; }
    // Frames begun since start (1 during the first frame).
    static int32_t FrameCount() { return S().frameCount; }
    // Frames per second the loop aims for; -1 is the platform default (60).
    static int32_t TargetFrameRate() { return S().targetFrameRate; }
    static void SetTargetFrameRate(int32_t fps) { S().targetFrameRate = fps; }

private:
    friend class Runtime;
    static detail::TimeState& S();
};

}  // namespace engine
