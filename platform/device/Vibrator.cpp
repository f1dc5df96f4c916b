/*
 * Records vibration requests in a list instead of driving hardware. Each request method takes the
 * lock, passes through Enter, checks the arguments it restricts and only then appends a
 * VibratorCall, so a request that throws leaves no record. Fields that a request does not use keep
 * the defaults of VibratorCall.
 */
#include "platform/device/Vibrator.h"

#include <utility>

#include "platform/device/DeviceInfo.h"

namespace platform {

Vibrator& Vibrator::Instance() {
    static Vibrator* vibrator = new Vibrator();
    return *vibrator;
}

void Vibrator::Reset() {
    std::lock_guard lock(m_mutex);
    m_present = true;
    m_nextFailure = nullptr;
    m_calls.clear();
}

void Vibrator::SetHasVibrator(bool present) {
    std::lock_guard lock(m_mutex);
    m_present = present;
}

bool Vibrator::HasVibrator() const {
    std::lock_guard lock(m_mutex);
    return m_present;
}

void Vibrator::FailNextCall(std::exception_ptr error) {
    std::lock_guard lock(m_mutex);
    m_nextFailure = std::move(error);
}

// The order of the checks decides which error the caller sees: absent vibrator, then scripted
// failure, then API level.
void Vibrator::Enter(bool needsEffects) {
    if (!m_present) throw MissingDeviceServiceError("The device has no vibrator service");
    // std::exchange empties the stored failure before it is rethrown, so it strikes once. When the
    // vibrator is absent the line above throws first and the failure stays pending.
    if (m_nextFailure) std::rethrow_exception(std::exchange(m_nextFailure, nullptr));
    // The level is read at the time of the call, so a change in DeviceInfo counts at once: 25
    // throws, 26 passes.
    if (needsEffects && DeviceInfo::ApiLevel() < 26) {
        throw UnsupportedDeviceApiError("android.os.VibrationEffect needs API level 26, the device has " +
                                        std::to_string(DeviceInfo::ApiLevel()));
    }
}

// The duration is recorded as given; zero and negative values are accepted here, unlike in
// VibrateOneShot.
void Vibrator::Vibrate(int64_t milliseconds) {
    std::lock_guard lock(m_mutex);
    Enter(false);
    VibratorCall call;
    call.kind = VibratorCall::Kind::Vibrate;
    call.milliseconds = milliseconds;
    m_calls.push_back(call);
}

void Vibrator::Vibrate(const std::vector<int64_t>& pattern, int32_t repeat) {
    std::lock_guard lock(m_mutex);
    Enter(false);
    // repeat is an index into the pattern, or -1 for no repetition: four entries allow -1 to 3, an
    // empty pattern only -1.
    if (repeat < -1 || repeat >= static_cast<int32_t>(pattern.size())) throw std::out_of_range("repeat is outside the pattern");
    VibratorCall call;
    call.kind = VibratorCall::Kind::VibratePattern;
    call.timings = pattern;
    call.repeat = repeat;
    m_calls.push_back(call);
}

void Vibrator::VibrateOneShot(int64_t milliseconds, int32_t amplitude) {
    std::lock_guard lock(m_mutex);
    Enter(true);
    if (milliseconds <= 0) throw std::invalid_argument("timing must be positive");
    // DefaultAmplitude is -1 and lies outside the range, so it is tested apart. Zero is refused
    // here, though VibrateWaveform accepts it.
    if (amplitude != DefaultAmplitude && (amplitude < 1 || amplitude > 255)) {
        throw std::invalid_argument("amplitude must either be DEFAULT_AMPLITUDE, or between 1 and 255 inclusive");
    }
    VibratorCall call;
    call.kind = VibratorCall::Kind::OneShot;
    call.milliseconds = milliseconds;
    call.amplitude = amplitude;
    m_calls.push_back(call);
}

void Vibrator::VibrateWaveform(const std::vector<int64_t>& timings, const std::vector<int32_t>& amplitudes, int32_t repeat) {
    std::lock_guard lock(m_mutex);
    Enter(true);
    if (timings.empty() || timings.size() != amplitudes.size()) {
        throw std::invalid_argument("timing and amplitude arrays must be of equal length");
    }
    bool anyTime = false;
    for (int64_t t : timings) {
        if (t < 0) throw std::invalid_argument("timings must all be >= 0");
        anyTime |= t > 0;
    }
    // Single steps may last 0 ms, but not all of them: {0, 100} passes, {0, 0} throws.
    if (!anyTime) throw std::invalid_argument("at least one timing must be > 0");
    for (int32_t a : amplitudes) {
        if (a != DefaultAmplitude && (a < 0 || a > 255)) throw std::invalid_argument("amplitudes must all be DEFAULT_AMPLITUDE or between 0 and 255");
    }
    if (repeat < -1 || repeat >= static_cast<int32_t>(timings.size())) throw std::out_of_range("repeat index is outside the waveform");
    VibratorCall call;
    call.kind = VibratorCall::Kind::Waveform;
    call.timings = timings;
    call.amplitudes = amplitudes;
    call.repeat = repeat;
    m_calls.push_back(call);
}

void Vibrator::Cancel() {
    std::lock_guard lock(m_mutex);
    Enter(false);
    VibratorCall call;
    call.kind = VibratorCall::Kind::Cancel;
    m_calls.push_back(call);
}

void Vibrator::DefaultVibrate() {
    std::lock_guard lock(m_mutex);
    Enter(false);
    VibratorCall call;
    call.kind = VibratorCall::Kind::DefaultVibrate;
    m_calls.push_back(call);
}

std::vector<VibratorCall> Vibrator::Calls() const {
    std::lock_guard lock(m_mutex);
    return m_calls;
}

// Clears the log alone; unlike Reset, it keeps the vibrator's presence and a pending failure.
void Vibrator::ClearCalls() {
    std::lock_guard lock(m_mutex);
    m_calls.clear();
}

}  // namespace platform
