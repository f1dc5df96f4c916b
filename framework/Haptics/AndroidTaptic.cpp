/*
 * Turns a haptic kind into a vibrator call. Haptic picks a duration and amplitude, or a waveform,
 * and the AndroidVibrate overloads choose between the amplitude call and the older one by API
 * level. That level is parsed from the operating-system text on first need and cached in
 * _sdkVersion, where -1 means not read yet.
 */
#include "framework/Haptics/AndroidTaptic.h"

#include <cctype>
#include <string>

#include "engine/Debug.h"
#include "platform/device/DeviceInfo.h"
#include "platform/device/Vibrator.h"

// Timings in milliseconds alternate pause and pulse, starting with a pause of 0: {0, 20, 20, 80}
// is 20 on, 20 off, 80 on.
const std::vector<int64_t> AndroidTaptic::_successPattern = {0, LightDuration, LightDuration, HeavyDuration};
// Matches the timings entry by entry, with 0 for the pauses; the two lists must keep the same
// length.
const std::vector<int32_t> AndroidTaptic::_successPatternAmplitude = {0, LightAmplitude, 0, HeavyAmplitude};
const std::vector<int64_t> AndroidTaptic::_warningPattern = {0, HeavyDuration, LightDuration, MediumDuration};
const std::vector<int32_t> AndroidTaptic::_warningPatternAmplitude = {0, HeavyAmplitude, 0, MediumAmplitude};
// Three pulses of 40, 40 and 80 and a last one of 20, parted by pauses of 20, make 240 ms in all.
const std::vector<int64_t> AndroidTaptic::_failurePattern = {0, MediumDuration, LightDuration, MediumDuration,
                                                             LightDuration, HeavyDuration, LightDuration, LightDuration};
const std::vector<int32_t> AndroidTaptic::_failurePatternAmplitude = {0, MediumAmplitude, 0, MediumAmplitude,
                                                                      0, HeavyAmplitude, 0, LightAmplitude};

namespace {

// The vibrator system service of the current activity.
platform::Vibrator& AndroidVibrator() { return platform::Vibrator::Instance(); }

// The cast matters because std::isspace is undefined for negative values, which a plain char above
// 127 can have.
bool IsBlank(char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; }

}  // namespace

void AndroidTaptic::Haptic(HapticKind kind) {
    try {
        switch (kind) {
            case HapticKind::Selection:
            case HapticKind::LightImpact:
                AndroidVibrate(LightDuration, LightAmplitude);
                break;
            case HapticKind::MediumImpact:
                AndroidVibrate(MediumDuration, MediumAmplitude);
                break;
            case HapticKind::HeavyImpact:
                AndroidVibrate(HeavyDuration, HeavyAmplitude);
                break;
            case HapticKind::Success:
                // A repeat index of -1 plays the waveform once; an index of 0 or more would loop
                // it from that entry until cancelled.
                AndroidVibrate(_successPattern, _successPatternAmplitude, -1);
                break;
            case HapticKind::Warning:
                AndroidVibrate(_warningPattern, _warningPatternAmplitude, -1);
                break;
            case HapticKind::Failure:
                AndroidVibrate(_failurePattern, _failurePatternAmplitude, -1);
                break;
        }
    } catch (const platform::MissingDeviceServiceError& e) {
        engine::Debug::Log(e.what());
    }
}

void AndroidTaptic::AndroidVibrate(int64_t milliseconds) { AndroidVibrator().Vibrate(milliseconds); }

void AndroidTaptic::AndroidVibrate(int64_t milliseconds, int32_t amplitude) {
    // Above 25 means 26 and later, the first level with amplitude control; below it the amplitude
    // is dropped and the duration kept.
    if (AndroidSDKVersion() > 25) {
        AndroidVibrator().VibrateOneShot(milliseconds, amplitude);
    } else {
        AndroidVibrate(milliseconds);
    }
}

void AndroidTaptic::AndroidVibrate(const std::vector<int64_t>& pattern, int32_t repeat) {
    AndroidVibrator().Vibrate(pattern, repeat);
}

void AndroidTaptic::AndroidVibrate(const std::vector<int64_t>& pattern, const std::vector<int32_t>& amplitudes,
                                   int32_t repeat) {
    if (AndroidSDKVersion() > 25) {
        AndroidVibrator().VibrateWaveform(pattern, amplitudes, repeat);
    } else {
        AndroidVibrate(pattern, repeat);
    }
}

void AndroidTaptic::AndroidCancelVibrations() { AndroidVibrator().Cancel(); }

void AndroidTaptic::Vibrate() { AndroidVibrate(MediumDuration); }

void AndroidTaptic::Vib() { AndroidVibrator().DefaultVibrate(); }

// Worked case: "API-33 (x)" yields the three characters "33 " after the dash, trimmed to "33",
// giving 33. "API-9" yields just "9".
int32_t AndroidTaptic::ParseSdkVersion(std::string_view operatingSystem) {
    size_t dash = operatingSystem.find('-');
    if (dash == std::string_view::npos) return -1;
    // A dash at the very end is fine: substr accepts a start equal to the length and gives an
    // empty part, which returns -1 below.
    std::string_view part = operatingSystem.substr(dash + 1, 3);
    size_t begin = 0;
    size_t end = part.size();
    while (begin < end && IsBlank(part[begin])) ++begin;
    while (end > begin && IsBlank(part[end - 1])) --end;
    part = part.substr(begin, end - begin);
    bool negative = false;
    // One sign is accepted, so "-+33" gives 33, while "--5" is read as negative and gives -1.
    if (!part.empty() && (part.front() == '+' || part.front() == '-')) {
        negative = part.front() == '-';
        part.remove_prefix(1);
    }
    if (part.empty()) return -1;
    int32_t value = 0;
    for (char c : part) {
        if (c < '0' || c > '9') return -1;
        // At most three characters get here, so the value stays within 999 and can't overflow.
        value = value * 10 + (c - '0');
    }
    // A negative level is no level.
    return negative ? -1 : value;
}

int32_t AndroidTaptic::AndroidSDKVersion() {
    if (_sdkVersion == -1) {
        std::string text = platform::DeviceInfo::OperatingSystem();
        int32_t parsed = ParseSdkVersion(text);
        if (parsed < 0) {
            engine::Debug::LogWarning("[AndroidTaptic] No API level in the operating system text \"" + text +
                                      "\", assuming " + std::to_string(c_ModernApiLevel));
            // Storing the fallback replaces the -1 marker, so neither the parsing nor the warning
            // repeats on later calls.
            parsed = c_ModernApiLevel;
        }
        _sdkVersion = parsed;
    }
    return _sdkVersion;
}

void AndroidTaptic::ResetCachedState() { _sdkVersion = -1; }
