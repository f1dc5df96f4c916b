#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

// The kinds of pulse the vibrator knows (values as stored and passed around).
enum class HapticKind : int32_t {
    Selection = 0,
    Success = 1,
    Warning = 2,
    Failure = 3,
    LightImpact = 4,
    MediumImpact = 5,
    HeavyImpact = 6,
};

// Pulses on the Android vibrator service (platform::Vibrator). One-shots and waveforms
// with an amplitude need API level 26; below it the legacy calls without amplitude are used.
class AndroidTaptic {
public:
    static constexpr int64_t LightDuration = 20;
    static constexpr int64_t MediumDuration = 40;
    static constexpr int64_t HeavyDuration = 80;
    static constexpr int32_t LightAmplitude = 40;
    static constexpr int32_t MediumAmplitude = 120;
    static constexpr int32_t HeavyAmplitude = 255;
    // Assumed when the operating-system text carries no readable API level.
    static constexpr int32_t c_ModernApiLevel = 34;

    // The waveforms, written from the durations and amplitudes above.
    static const std::vector<int64_t> _successPattern;
    static const std::vector<int32_t> _successPatternAmplitude;
    static const std::vector<int64_t> _warningPattern;
    static const std::vector<int32_t> _warningPatternAmplitude;
    static const std::vector<int64_t> _failurePattern;
    static const std::vector<int32_t> _failurePatternAmplitude;

    // Sends one pulse of that kind; other values do nothing. A device without a vibrator
    // service logs the failure and carries on; any other failure propagates.
    static void Haptic(HapticKind kind);

    static void AndroidVibrate(int64_t milliseconds);
    static void AndroidVibrate(int64_t milliseconds, int32_t amplitude);
    static void AndroidVibrate(const std::vector<int64_t>& pattern, int32_t repeat);
    static void AndroidVibrate(const std::vector<int64_t>& pattern, const std::vector<int32_t>& amplitudes, int32_t repeat);
    static void AndroidCancelVibrations();
    // One MediumDuration pulse through the legacy call without amplitude.
    static void Vibrate();
    // The engine's plain device vibration.
    static void Vib();

    // The API level read once from the operating-system text: the (up to) three characters
    // after its first '-', blanks around the digits allowed ("... API-33 (...)" gives 33).
    // A text without a readable number gives c_ModernApiLevel, with one warning.
    static int32_t AndroidSDKVersion();
    // The level a text gives, or -1 when it has none.
    static int32_t ParseSdkVersion(std::string_view operatingSystem);

    // Forgets the cached API level (the statics are otherwise set once per run).
    static void ResetCachedState();

private:
    static inline int32_t _sdkVersion = -1;
};
