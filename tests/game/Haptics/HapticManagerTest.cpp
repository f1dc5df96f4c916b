/*
 * Steps a HapticManager through fixed frames and compares the amplitudes recorded by the platform
 * vibrator. A Play call only leaves a request, and the pulse goes out when a frame is stepped, so
 * the tests alternate requests with Frames(). DeviceInfo, Vibrator and AndroidTaptic keep
 * process-wide state, which the fixture resets before it creates the save and then the manager.
 * The cases cover which strength wins a frame, the spacing of pulses, the vibration setting, old
 * phones and the intervals in the game's template.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/GameObject.h"
#include "engine/Instantiate.h"
#include "engine/Resources.h"
#include "engine/Template.h"
#include "flow/Services/ServicesRegistration.h"
#include "engine/Time.h"
#include "framework/Haptics/AndroidTaptic.h"
#include "framework/Haptics/HapticManager.h"
#include "platform/device/DeviceInfo.h"
#include "platform/device/Vibrator.h"
#include "framework/Save/SaveManager.h"
#include "support/game/GameTestFixture.h"

using platform::VibratorCall;

namespace {

class HapticManagerTest : public outpost::gametest::GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        // DeviceInfo is not restored in TearDown, so this reset is what stops the API level set by
        // the old-phone test from reaching the test after it.
        platform::DeviceInfo::Reset();
        platform::Vibrator::Instance().Reset();
        AndroidTaptic::ResetCachedState();
        // The save has to exist before the manager runs its first frame, because the manager takes
        // its vibration setting from it when it starts.
        m_Save = CreateSaveManager();
        m_Haptics = NewHapticManager();
        Frames(60);  // one second: every interval has passed since the start
        platform::Vibrator::Instance().ClearCalls();
    }
    void TearDown() override {
        platform::Vibrator::Instance().Reset();
        GameTest::TearDown();
    }

    HapticManager* NewHapticManager() {
        auto* haptics = engine::GameObject::Create("HapticManager")->AddComponent<HapticManager>();
        // Seconds. At 60 frames per second these are 6 frames for light and 30 for medium and
        // hard; the frame counts in the tests rest on these values.
        haptics->m_MinLightFrequency = 0.1f;
        haptics->m_MinMediumFrequency = 0.5f;
        haptics->m_MinHardFrequency = 0.5f;
        return haptics;
    }
    void Frames(int count) {
        // A fixed step makes the time of each pulse depend on the frame count alone, not on the
        // speed of the machine.
        for (int i = 0; i < count; ++i) Rt().Step(1.0 / 60.0);
    }
    // The amplitudes of the pulses sent so far, which tell the strengths apart.
    static std::vector<int32_t> Pulses() {
        std::vector<int32_t> out;
        for (const auto& call : platform::Vibrator::Instance().Calls()) out.push_back(call.amplitude);
        return out;
    }

    SaveManager* m_Save = nullptr;
    HapticManager* m_Haptics = nullptr;
};

constexpr int32_t c_Light = AndroidTaptic::LightAmplitude;
constexpr int32_t c_Medium = AndroidTaptic::MediumAmplitude;
constexpr int32_t c_Hard = AndroidTaptic::HeavyAmplitude;

}  // namespace

TEST_F(HapticManagerTest, HardWinsTheFrameAndLightFollowsInTheNext) {
    m_Haptics->PlayLightHaptic();
    m_Haptics->PlayHardHaptic();
    Frames(1);
    EXPECT_EQ(Pulses(), std::vector<int32_t>{c_Hard});
    // The hard pulse does not restart the light interval: light follows 1/60 s later, although its
    // own interval is 0.1 s.
    Frames(1);
    EXPECT_EQ(Pulses(), (std::vector<int32_t>{c_Hard, c_Light}));
    // The last check comes 31 frames, about 0.52 s, after the hard pulse. That is past both
    // intervals, so a request still pending would show up as a third pulse.
    Frames(30);
    EXPECT_EQ(Pulses().size(), 2u);  // requests are spent
}

TEST_F(HapticManagerTest, ManyRequestsInOneFrameGiveOnePulse) {
    for (int i = 0; i < 20; ++i) {
        m_Haptics->PlayLightHaptic();
        m_Haptics->PlayMediumHaptic();
    }
    // Requests are not counted: twenty calls of each strength still give the frame a single pulse,
    // and medium goes before light.
    Frames(1);
    EXPECT_EQ(Pulses(), std::vector<int32_t>{c_Medium});
}

TEST_F(HapticManagerTest, ContinuousRequestsArePacedByTheMinimumInterval) {
    std::vector<float> times;
    for (int frame = 0; frame < 120; ++frame) {
        m_Haptics->PlayLightHaptic();
        // Counting before and after the step finds the frames that pulsed, although a request is
        // made in every one of them.
        size_t before = Pulses().size();
        Frames(1);
        if (Pulses().size() > before) times.push_back(engine::Time::GameTime());
    }
    // Two seconds at six or seven frames per pulse give at least 17 pulses. The lower limit keeps
    // the loop below from passing on an almost empty list.
    ASSERT_GE(times.size(), 10u);
    for (size_t i = 1; i < times.size(); ++i) {
        float gap = times[i] - times[i - 1];
        EXPECT_GT(gap, 0.1f);
        EXPECT_LT(gap, 0.1f + 1.5f / 60.0f);  // the first frame past the interval
    }
}

TEST_F(HapticManagerTest, StrengthInsideItsIntervalKeepsItsRequestAndLetsALowerOneThrough) {
    m_Haptics->PlayHardHaptic();
    Frames(1);
    m_Haptics->PlayHardHaptic();
    m_Haptics->PlayLightHaptic();
    Frames(1);
    EXPECT_EQ(Pulses(), (std::vector<int32_t>{c_Hard, c_Light}));
    EXPECT_TRUE(m_Haptics->m_PlayHardHaptic);
    Frames(25);  // 0.43 s after the first hard pulse
    EXPECT_EQ(Pulses().size(), 2u);
    // Now 36 frames, 0.6 s, after the first hard pulse: the request held since the second frame
    // goes out without a new call.
    Frames(10);
    EXPECT_EQ(Pulses(), (std::vector<int32_t>{c_Hard, c_Light, c_Hard}));
}

TEST_F(HapticManagerTest, VibrationOffDropsTheRequestOfTheSameFrame) {
    m_Haptics->PlayLightHaptic();
    m_Haptics->CanPlayHaptic(false);
    // One request comes before the switch and one after it. No pulse follows when vibration is
    // turned on again, so both were dropped rather than stored.
    m_Haptics->PlayLightHaptic();
    Frames(5);
    EXPECT_TRUE(Pulses().empty());
    m_Haptics->CanPlayHaptic(true);
    Frames(5);
    EXPECT_TRUE(Pulses().empty());
    m_Haptics->PlayLightHaptic();
    Frames(1);
    EXPECT_EQ(Pulses(), std::vector<int32_t>{c_Light});
}

TEST_F(HapticManagerTest, StartTakesTheSavedVibrationSetting) {
    EXPECT_TRUE(m_Haptics->m_CanPlayHaptic);  // fresh install: on
    m_Save->SetVibrationEnabled(false);
    engine::Object::Destroy(m_Haptics->GetGameObject());
    m_Haptics = NewHapticManager();
    // The setting is read when the manager starts, so a frame must run before the flag can be
    // checked.
    Frames(1);
    EXPECT_FALSE(m_Haptics->m_CanPlayHaptic);
    m_Haptics->PlayLightHaptic();
    Frames(5);
    EXPECT_TRUE(Pulses().empty());
}

TEST_F(HapticManagerTest, PulsesOnAnOldPhoneUseTheLegacyCall) {
    // Android's VibrationEffect arrived with API level 26, so level 25 has to use the call that
    // takes only a duration.
    platform::DeviceInfo::SetApiLevel(25);
    m_Haptics->PlayLightHaptic();
    Frames(1);
    auto calls = platform::Vibrator::Instance().Calls();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].kind, VibratorCall::Kind::Vibrate);
    EXPECT_EQ(calls[0].milliseconds, 20);
}

TEST_F(HapticManagerTest, TheGamesTemplateLoadsItsIntervals) {
    RegisterLocalisationSoundAndDeviceServices();
    engine::Resources::UnloadAll();
    auto* original = engine::Resources::Load<engine::Template>("Templates/HapticManager");
    ASSERT_NE(original, nullptr);
    auto* haptics = engine::Instantiate(original)->GetComponent<HapticManager>();
    ASSERT_NE(haptics, nullptr);
    // Only the sign is checked, so the intervals can be tuned in the template without changing
    // this test.
    EXPECT_GT(haptics->m_MinLightFrequency, 0.0f);
    EXPECT_GT(haptics->m_MinMediumFrequency, 0.0f);
    EXPECT_GT(haptics->m_MinHardFrequency, 0.0f);
    EXPECT_TRUE(m_Log.Lines(engine::LogType::Error).empty());
}
