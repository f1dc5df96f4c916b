#pragma once

#include <cstdint>
#include <exception>
#include <mutex>
#include <stdexcept>
#include <string>
#include <vector>

namespace platform {

// The phone has no vibrator service (where Android would hand back a null object).
class MissingDeviceServiceError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A call the running API level does not have.
class UnsupportedDeviceApiError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct VibratorCall {
    enum class Kind { Vibrate, VibratePattern, OneShot, Waveform, Cancel, DefaultVibrate };
    Kind kind = Kind::Vibrate;
    int64_t milliseconds = 0;
    int32_t amplitude = 0;
    std::vector<int64_t> timings;
    std::vector<int32_t> amplitudes;
    int32_t repeat = -1;
};

// The Android vibrator service, recording every call. Checks arguments as Android does
// (std::invalid_argument, std::out_of_range) and refuses effects below API level 26.
class Vibrator {
public:
    static constexpr int32_t DefaultAmplitude = -1;

    static Vibrator& Instance();
    // Vibrator present, no scripted failure, calls cleared (the API level is DeviceInfo's).
    void Reset();

    void SetHasVibrator(bool present);  // false: every call throws MissingDeviceServiceError
    bool HasVibrator() const;
    // The next call throws `error` (once).
    void FailNextCall(std::exception_ptr error);

    void Vibrate(int64_t milliseconds);                                // vibrate(long)
    void Vibrate(const std::vector<int64_t>& pattern, int32_t repeat);  // vibrate(long[], int)
    void VibrateOneShot(int64_t milliseconds, int32_t amplitude);      // vibrate(createOneShot(...))
    void VibrateWaveform(const std::vector<int64_t>& timings, const std::vector<int32_t>& amplitudes,
                         int32_t repeat);                              // vibrate(createWaveform(...))
    void Cancel();
    void DefaultVibrate();  // the engine's plain device vibration

    std::vector<VibratorCall> Calls() const;
    void ClearCalls();

private:
    Vibrator() = default;
    void Enter(bool needsEffects);  // checks and scripted failure; caller holds the lock
    mutable std::mutex m_mutex;
    bool m_present = true;
    std::exception_ptr m_nextFailure;
    std::vector<VibratorCall> m_calls;
};

}  // namespace platform
