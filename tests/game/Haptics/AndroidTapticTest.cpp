/*
 * Checks which vibrator call each haptic kind leads to on a given Android API level, using a
 * device vibrator that records its calls. The API level is read from the operating system text and
 * then cached in static state, so it has to be set before the first haptic and the cache cleared
 * between cases. The tests cover the choice of call, the parsing of the text, the cache, the
 * fallback for an unreadable text and the handling of failures.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/Debug.h"
#include "framework/Haptics/AndroidTaptic.h"
#include "platform/device/DeviceInfo.h"
#include "platform/device/Vibrator.h"

using platform::VibratorCall;
using Kind = VibratorCall::Kind;

namespace {

class AndroidTapticTest : public ::testing::Test {
protected:
    void SetUp() override { ResetDevice(); }
    void TearDown() override { ResetDevice(); }
    // Clears three separate static states: the device description, the recorded calls and the
    // cached API level. If the cache were left out, a level set by one test would decide the calls
    // of the next.
    static void ResetDevice() {
        platform::DeviceInfo::Reset();
        platform::Vibrator::Instance().Reset();
        AndroidTaptic::ResetCachedState();
    }
    static std::vector<VibratorCall> Calls() { return platform::Vibrator::Instance().Calls(); }

    engine::LogCapture m_Log;
};

// One expected vibrator call. Fields that a call does not use stay at zero or empty and are
// compared as well, so an amplitude passed to a legacy call would be noticed.
struct PulseCase {
    HapticKind kind;
    int32_t apiLevel;
    Kind call;
    int64_t milliseconds;
    int32_t amplitude;
    std::vector<int64_t> timings;
    std::vector<int32_t> amplitudes;
};

}  // namespace

TEST_F(AndroidTapticTest, EachKindMakesItsCallForTheApiLevel) {
    // Durations in milliseconds, taking turns between pause and pulse and starting with a pause of
    // 0. With the amplitudes {0, 40, 0, 255} this one reads as 20 ms at 40, a pause of 20 ms, then
    // 80 ms at 255.
    const std::vector<int64_t> success = {0, 20, 20, 80};
    const std::vector<int64_t> warning = {0, 80, 20, 40};
    const std::vector<int64_t> failure = {0, 40, 20, 40, 20, 80, 20, 20};
    // HeavyImpact and Failure use level 26 and other rows use 25, so both sides of the boundary
    // are covered: 26 is the first level with amplitudes.
    const PulseCase cases[] = {
        {HapticKind::Selection, 33, Kind::OneShot, 20, 40, {}, {}},
        {HapticKind::LightImpact, 33, Kind::OneShot, 20, 40, {}, {}},
        {HapticKind::MediumImpact, 33, Kind::OneShot, 40, 120, {}, {}},
        {HapticKind::HeavyImpact, 26, Kind::OneShot, 80, 255, {}, {}},
        {HapticKind::Success, 33, Kind::Waveform, 0, 0, success, {0, 40, 0, 255}},
        {HapticKind::Warning, 33, Kind::Waveform, 0, 0, warning, {0, 255, 0, 120}},
        {HapticKind::Failure, 26, Kind::Waveform, 0, 0, failure, {0, 120, 0, 120, 0, 255, 0, 40}},
        // Level 25 and below: the legacy calls, without amplitude.
        {HapticKind::LightImpact, 25, Kind::Vibrate, 20, 0, {}, {}},
        {HapticKind::Selection, 25, Kind::Vibrate, 20, 0, {}, {}},
        {HapticKind::HeavyImpact, 21, Kind::Vibrate, 80, 0, {}, {}},
        {HapticKind::Success, 25, Kind::VibratePattern, 0, 0, success, {}},
        {HapticKind::Failure, 25, Kind::VibratePattern, 0, 0, failure, {}},
    };
    for (const auto& c : cases) {
        // Needed in each round: the level of the round before is cached and its call is still
        // recorded. It must come before SetApiLevel, because it resets the device description too.
        ResetDevice();
        platform::DeviceInfo::SetApiLevel(c.apiLevel);
        AndroidTaptic::Haptic(c.kind);
        auto calls = Calls();
        SCOPED_TRACE("kind " + std::to_string(static_cast<int>(c.kind)) + " at API " + std::to_string(c.apiLevel));
        ASSERT_EQ(calls.size(), 1u);
        EXPECT_EQ(calls[0].kind, c.call);
        EXPECT_EQ(calls[0].milliseconds, c.milliseconds);
        EXPECT_EQ(calls[0].amplitude, c.amplitude);
        EXPECT_EQ(calls[0].timings, c.timings);
        EXPECT_EQ(calls[0].amplitudes, c.amplitudes);
        if (!c.timings.empty()) {
            // On Android a repeat index of -1 plays a pattern once; the check is limited to the
            // patterns because single pulses have no such index.
            EXPECT_EQ(calls[0].repeat, -1);
        }
    }
}

TEST_F(AndroidTapticTest, UnknownKindsDoNothing) {
    // One value above and one below the known kinds; both are ignored without a call or an
    // exception.
    AndroidTaptic::Haptic(static_cast<HapticKind>(7));
    AndroidTaptic::Haptic(static_cast<HapticKind>(-1));
    EXPECT_TRUE(Calls().empty());
}

TEST_F(AndroidTapticTest, ApiLevelFromTheOperatingSystemText) {
    struct Case {
        const char* text;
        int32_t level;
    };
    // The number is looked for in the three characters after the '-', with blanks trimmed: "API-33
    // (" gives "33 " and so 33, while "API-x33" gives "x33", which is no number. A result of -1
    // means that no level was found.
    const Case cases[] = {
        {"Android OS 13 / API-33 (TQ3A.230805.001/10316531)", 33},
        {"Android OS 7.1.1 / API-25 (NMF26F/1)", 25},
        {"Android OS 10 / API-29", 29},  // ends right after the number
        {"Android OS / API- 9 x", 9},     // blanks around the digits
        {"API-9", 9},                     // fewer than three characters left
        {"API-100", 100},
        {"Linux", -1},                    // no '-'
        {"API-", -1},
        {"API-x33", -1},
        {"Linux 5.15.0-91-generic", -1},  // "91-" is not a number
        {"API-   ", -1},
    };
    for (const auto& c : cases) EXPECT_EQ(AndroidTaptic::ParseSdkVersion(c.text), c.level) << c.text;
}

TEST_F(AndroidTapticTest, ApiLevelIsReadOnceAndCached) {
    platform::DeviceInfo::SetApiLevel(25);
    EXPECT_EQ(AndroidTaptic::AndroidSDKVersion(), 25);
    // The device now reports another level, but the cached 25 stays in force, and so the haptic
    // below still makes the legacy call.
    platform::DeviceInfo::SetApiLevel(33);
    EXPECT_EQ(AndroidTaptic::AndroidSDKVersion(), 25);
    AndroidTaptic::Haptic(HapticKind::LightImpact);
    ASSERT_EQ(Calls().size(), 1u);
    EXPECT_EQ(Calls()[0].kind, Kind::Vibrate);
}

TEST_F(AndroidTapticTest, UnreadableOperatingSystemTextGivesAModernLevelWithOneWarning) {
    platform::DeviceInfo::SetOperatingSystem("Linux");
    // Three haptics, but one warning below: the assumed level is cached like one that was read, so
    // the text is not parsed again.
    for (int i = 0; i < 3; ++i) EXPECT_NO_THROW(AndroidTaptic::Haptic(HapticKind::LightImpact));
    auto calls = Calls();
    ASSERT_EQ(calls.size(), 3u);
    for (const auto& call : calls) {
        EXPECT_EQ(call.kind, Kind::OneShot);
        // The assumed level counts as modern, so the pulse keeps its amplitude.
        EXPECT_EQ(call.amplitude, AndroidTaptic::LightAmplitude);
    }
    EXPECT_EQ(AndroidTaptic::AndroidSDKVersion(), AndroidTaptic::c_ModernApiLevel);
    EXPECT_EQ(m_Log.Lines(engine::LogType::Warning),
              std::vector<std::string>{"[AndroidTaptic] No API level in the operating system text \"Linux\", assuming 34"});
    EXPECT_TRUE(m_Log.Lines(engine::LogType::Error).empty());
}

TEST_F(AndroidTapticTest, MissingVibratorIsLoggedAndOtherFailuresPropagate) {
    platform::Vibrator::Instance().SetHasVibrator(false);
    EXPECT_NO_THROW(AndroidTaptic::Haptic(HapticKind::HeavyImpact));
    // A pattern after a single pulse, so that both forms of call meet the missing vibrator. Each
    // one logs its own line, at the plain log level.
    EXPECT_NO_THROW(AndroidTaptic::Haptic(HapticKind::Warning));
    EXPECT_EQ(m_Log.Lines(engine::LogType::Log),
              (std::vector<std::string>{"The device has no vibrator service", "The device has no vibrator service"}));

    platform::Vibrator::Instance().SetHasVibrator(true);
    // Only the missing vibrator is handled inside Haptic; an unrelated exception has to reach the
    // caller with its type intact.
    platform::Vibrator::Instance().FailNextCall(std::make_exception_ptr(std::runtime_error("binder died")));
    EXPECT_THROW(AndroidTaptic::Haptic(HapticKind::LightImpact), std::runtime_error);
}

TEST_F(AndroidTapticTest, LegacyAndDefaultCalls) {
    // These entry points take no haptic kind. Vibrate without an argument uses the medium
    // duration, while Vib leaves the duration to the device default.
    AndroidTaptic::Vibrate();
    AndroidTaptic::Vib();
    AndroidTaptic::AndroidCancelVibrations();
    auto calls = Calls();
    // Cancelling is recorded as a call of its own and does not remove the two before it, so the
    // list has three entries in calling order.
    ASSERT_EQ(calls.size(), 3u);
    EXPECT_EQ(calls[0].kind, Kind::Vibrate);
    EXPECT_EQ(calls[0].milliseconds, AndroidTaptic::MediumDuration);
    EXPECT_EQ(calls[1].kind, Kind::DefaultVibrate);
    EXPECT_EQ(calls[2].kind, Kind::Cancel);
}
