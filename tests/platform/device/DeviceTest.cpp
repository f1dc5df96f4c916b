/*
 * Drives the platform layer's device services (vibration, notifications, rating prompt, locale,
 * reachability) and then reads back what they recorded. These services keep process-wide state
 * behind static functions or an Instance() accessor, so the fixture resets them around each test.
 * A typical test sets a condition such as an old API level or a missing vibrator, makes calls, and
 * compares the recorded calls, counters or error types. Refused calls must leave no record, which
 * is why several tests end by counting entries.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/Debug.h"
#include "platform/device/DeviceInfo.h"
#include "platform/device/DeviceLocale.h"
#include "platform/device/LocalNotifications.h"
#include "platform/device/RatePrompt.h"
#include "platform/device/Reachability.h"
#include "platform/device/Vibrator.h"
#include "platform/io/Files.h"
#include "support/platform/TempDir.h"

namespace {

using platform::DateTime;
using platform::DeviceInfo;
using platform::Vibrator;
using platform::VibratorCall;

// Resets on both sides: SetUp clears whatever ran earlier in the process, and TearDown keeps an
// API level, locale or scripted failure set here from reaching later tests. A new service with
// static state belongs in ResetAll too.
class DeviceTest : public ::testing::Test {
protected:
    void SetUp() override { ResetAll(); }
    void TearDown() override { ResetAll(); }
    static void ResetAll() {
        DeviceInfo::Reset();
        Vibrator::Instance().Reset();
        platform::LocalNotifications::Instance().Reset();
        platform::RatePrompt::Instance().Reset();
        platform::DeviceLocale::Reset();
        platform::Reachability::Reset();
    }
};

TEST_F(DeviceTest, VibratorRecordsCallsWithTheirArguments) {
    auto& v = Vibrator::Instance();
    v.VibrateOneShot(20, 40);
    // Timings and amplitudes pair up by index: 20 ms at strength 40, a 20 ms pause at 0, then 80
    // ms at 255. A repeat of -1 plays the pattern once.
    v.VibrateWaveform({0, 20, 20, 80}, {0, 40, 0, 255}, -1);
    v.Vibrate(40);
    // The pattern overload takes no amplitudes; its second argument is the repeat index, here the
    // second of three entries.
    v.Vibrate({0, 10, 10}, 1);
    v.Cancel();
    v.DefaultVibrate();
    auto calls = v.Calls();
    // An ASSERT, because the lines below index up to calls[5] and must not run on a shorter list.
    ASSERT_EQ(calls.size(), 6u);
    EXPECT_EQ(calls[0].kind, VibratorCall::Kind::OneShot);
    EXPECT_EQ(calls[0].milliseconds, 20);
    EXPECT_EQ(calls[0].amplitude, 40);
    EXPECT_EQ(calls[1].kind, VibratorCall::Kind::Waveform);
    EXPECT_EQ(calls[1].amplitudes, (std::vector<int32_t>{0, 40, 0, 255}));
    EXPECT_EQ(calls[1].repeat, -1);
    EXPECT_EQ(calls[2].kind, VibratorCall::Kind::Vibrate);
    EXPECT_EQ(calls[3].repeat, 1);
    EXPECT_EQ(calls[4].kind, VibratorCall::Kind::Cancel);
    EXPECT_EQ(calls[5].kind, VibratorCall::Kind::DefaultVibrate);
}

TEST_F(DeviceTest, VibratorRefusesWhatAndroidRefuses) {
    auto& v = Vibrator::Instance();
    using Call = std::function<void()>;
    // Each label goes with a deferred call, so nothing reaches the vibrator until the loop runs
    // it. The amplitude rows sit just outside the accepted range of 1 to 255.
    const std::vector<std::pair<const char*, Call>> invalid = {
        {"zero duration", [&] { v.VibrateOneShot(0, 40); }},
        {"amplitude 0", [&] { v.VibrateOneShot(20, 0); }},
        {"amplitude 256", [&] { v.VibrateOneShot(20, 256); }},
        {"unequal lengths", [&] { v.VibrateWaveform({0, 20}, {0}, -1); }},
        {"all-zero timings", [&] { v.VibrateWaveform({0, 0}, {0, 0}, -1); }},
        {"amplitude out of range", [&] { v.VibrateWaveform({0, 20}, {0, 300}, -1); }},
    };
    for (const auto& [name, call] : invalid) EXPECT_THROW(call(), std::invalid_argument) << name;
    // The repeat index must point into the timings. With two entries only 0 and 1 fit, so 2 is the
    // first bad value, and it raises a different error type than a bad argument does.
    EXPECT_THROW(v.VibrateWaveform({0, 20}, {0, 40}, 2), std::out_of_range);
    EXPECT_THROW(v.Vibrate({0, 20}, 5), std::out_of_range);
    EXPECT_NO_THROW(v.VibrateOneShot(20, Vibrator::DefaultAmplitude));
    // Six table calls and two bad repeat indexes were refused without being recorded; only the
    // call with the default amplitude remains.
    EXPECT_EQ(v.Calls().size(), 1u);
}

TEST_F(DeviceTest, OldApiLevelsHaveOnlyTheLegacyCalls) {
    // Level 25 is the last one before Android gained amplitude control in 26. Setting the level
    // also changes the generated system text, as long as no explicit text was given.
    DeviceInfo::SetApiLevel(25);
    EXPECT_EQ(DeviceInfo::OperatingSystem(), "Android OS 7.1 / API-25 (TQ3A.230805.001/10316531)");
    auto& v = Vibrator::Instance();
    EXPECT_THROW(v.VibrateOneShot(20, 40), platform::UnsupportedDeviceApiError);
    EXPECT_THROW(v.VibrateWaveform({0, 20}, {0, 40}, -1), platform::UnsupportedDeviceApiError);
    v.Vibrate(20);
    // The two unsupported calls left no entry, so the legacy call is the first one.
    ASSERT_EQ(v.Calls().size(), 1u);
    EXPECT_EQ(v.Calls()[0].milliseconds, 20);
    DeviceInfo::SetOperatingSystem("Android OS 14 / API-34");
    DeviceInfo::SetApiLevel(26);
    EXPECT_EQ(DeviceInfo::OperatingSystem(), "Android OS 14 / API-34");  // an explicit text stays
}

TEST_F(DeviceTest, AMissingVibratorAndScriptedFailuresThrow) {
    auto& v = Vibrator::Instance();
    v.SetHasVibrator(false);
    EXPECT_THROW(v.Vibrate(20), platform::MissingDeviceServiceError);
    // Cancel needs the hardware as well, although it starts nothing.
    EXPECT_THROW(v.Cancel(), platform::MissingDeviceServiceError);
    v.SetHasVibrator(true);
    // The scripted failure applies to one call only: the first call below throws it, and the
    // identical second call succeeds and is the single one recorded.
    v.FailNextCall(std::make_exception_ptr(std::runtime_error("bridge down")));
    EXPECT_THROW(v.VibrateOneShot(20, 40), std::runtime_error);
    EXPECT_NO_THROW(v.VibrateOneShot(20, 40));
    EXPECT_EQ(v.Calls().size(), 1u);
}

TEST_F(DeviceTest, NotificationsNeedTheirChannelAndFollowTheirFireTime) {
    auto& centre = platform::LocalNotifications::Instance();
    engine::LogCapture capture;
    platform::LocalNotification reminder{"Come back", "Your workers miss you", "small_icon", "large_icon",
                                         DateTime(2024, 5, 1, 18, 0, 0)};
    // An unknown channel is no exception: the call returns 0, schedules nothing and logs one
    // warning.
    EXPECT_EQ(centre.SendNotification(reminder, "Android_channel"), 0);
    EXPECT_TRUE(centre.Scheduled().empty());
    EXPECT_EQ(capture.Count(engine::LogType::Warning, "No notification channel \"Android_channel\""), 1u);

    platform::NotificationChannel channel;
    channel.id = "Android_channel";
    channel.name = "Default android channel";
    channel.description = "Generic notifications";
    channel.importance = 4;
    channel.canShowBadge = false;
    channel.enableVibration = false;
    centre.RegisterChannel(channel);
    EXPECT_EQ(centre.Channel("Android_channel")->importance, 4);
    EXPECT_FALSE(centre.Channel("Android_channel")->canShowBadge);

    platform::LocalNotification later = reminder;
    later.fireTime = DateTime(2024, 5, 2, 18, 0, 0);
    // The later notification is sent first on purpose. Finding the earlier one at index 0 then
    // proves that the list is ordered by fire time and not by sending order.
    int32_t second = centre.SendNotification(later, "Android_channel");
    int32_t first = centre.SendNotification(reminder, "Android_channel");
    auto scheduled = centre.Scheduled();
    ASSERT_EQ(scheduled.size(), 2u);
    EXPECT_EQ(scheduled[0].id, first);
    EXPECT_EQ(scheduled[0].notification.smallIcon, "small_icon");
    // A fire time equal to the given moment counts as due. The reminder for 1 May 18:00 is
    // delivered, while the one for 2 May stays scheduled and moves to index 0.
    EXPECT_EQ(centre.DeliverDue(DateTime(2024, 5, 1, 18, 0, 0)), 1u);
    EXPECT_EQ(centre.Displayed()[0].id, first);
    EXPECT_EQ(centre.Scheduled()[0].id, second);
    centre.CancelAllNotifications();
    EXPECT_TRUE(centre.Scheduled().empty());
    EXPECT_TRUE(centre.Displayed().empty());
    // Cancelling everything clears both lists, and clearing the displayed ones is the last call
    // recorded.
    EXPECT_EQ(centre.Calls().back(), "CancelAllDisplayed");
}

TEST_F(DeviceTest, RatePromptCounterSurvivesLaunchesAndDamageStartsFresh) {
    outpost::test::TempDir dir;
    auto& rate = platform::RatePrompt::Instance();
    // Loading before any settings were set gives an empty result, but the attempt is still
    // counted.
    EXPECT_FALSE(rate.LoadSettings().has_value());
    EXPECT_EQ(rate.SettingsLoads(), 1);

    std::string file = dir / "rate/values.json";
    rate.SetStorageFile(file);
    rate.CountLaunch(DateTime(2024, 1, 1, 10, 0, 0));
    rate.IncreaseCustomEvents();
    rate.IncreaseCustomEvents();
    rate.AddPlayTime(90);
    rate.SetStorageFile(file);  // the next launch reads them back
    // No save call was made above, so each counter change must have reached the file by itself.
    EXPECT_EQ(rate.CustomEventCount(), 2);
    EXPECT_EQ(rate.LaunchCount(), 1);
    EXPECT_DOUBLE_EQ(rate.SavedPlayTimeSeconds(), 90);
    // The first open was counted at 10:00 and read back from the file, so at 12:00 two hours have
    // passed.
    EXPECT_EQ(rate.TimeSinceFirstOpen(DateTime(2024, 1, 1, 12, 0, 0)), platform::TimeSpan(2, 0, 0));
    rate.IncreaseCustomEvents();
    EXPECT_EQ(rate.CustomEventCount(), 3);

    // Unreadable JSON must not throw: the counters restart at zero and a single warning is logged.
    // The capture begins just before the reload, so it sees no earlier lines.
    platform::Files::WriteText(file, "{not json");
    engine::LogCapture capture;
    rate.SetStorageFile(file);
    EXPECT_EQ(rate.CustomEventCount(), 0);
    EXPECT_EQ(capture.Lines(engine::LogType::Warning).size(), 1u);

    platform::RateGameSettings settings;
    settings.firstShow.useCustomEvents = true;
    settings.firstShow.minCustomEvents = 3;
    settings.storeBundleId = "com.example.outpost";
    rate.SetSettings(settings);
    EXPECT_EQ(rate.LoadSettings()->firstShow.minCustomEvents, 3);
    rate.OpenStorePage("market://details?id=com.example.outpost");
    EXPECT_EQ(rate.OpenedUrls(), std::vector<std::string>{"market://details?id=com.example.outpost"});
}

TEST_F(DeviceTest, LocaleAndReachabilityAreSettingsThatCountQueries) {
    EXPECT_EQ(platform::DeviceLocale::TwoLetterCode(), "en");
    platform::DeviceLocale::Set("fr");
    EXPECT_EQ(platform::DeviceLocale::TwoLetterCode(), "fr");
    // Only the two reads of the code count as queries; Set does not. Reachability below follows
    // the same rule.
    EXPECT_EQ(platform::DeviceLocale::QueryCount(), 2);
    EXPECT_TRUE(platform::Reachability::IsReachable());
    platform::Reachability::Set(platform::NetworkReachability::NotReachable);
    EXPECT_FALSE(platform::Reachability::IsReachable());
    EXPECT_EQ(platform::Reachability::QueryCount(), 2);
}

}  // namespace
