/*
 * Drives the scriptable ad plugin through loads, shows, banners and initialisation, and checks
 * which callbacks come out, in what order and on which thread. The fixture turns each rewarded
 * callback into a line of text, so a test compares whole sequences at once. Time is a manual clock
 * that the tests advance themselves, except in the lifetime test, which also runs against the
 * system clock to race completions with destruction.
 */
#include <gtest/gtest.h>

#include <thread>

#include "platform/ads/ScriptableMediationPlugin.h"
#include "platform/tasks/ManualClock.h"

using namespace std::chrono_literals;
using platform::MediationFormat;
using Plugin = platform::ScriptableMediationPlugin;

namespace {

// Records the rewarded callbacks. Note adds to m_Lines and m_Threads together under one lock, so
// an index in one belongs to the same callback in the other until a test clears m_Lines alone.
class ScriptableMediationPluginTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Delays pass only when a test calls Advance, so no test on this clock has to sleep.
        m_Plugin.SetClock(m_Clock);
        auto& rewarded = m_Plugin.Callbacks(MediationFormat::Rewarded);
        rewarded.Loaded.Add([this](const std::string& id, const platform::MediationAdInfo&) { Note("Loaded " + id); });
        rewarded.LoadFailed.Add([this](const std::string& id, const platform::MediationErrorInfo& e) {
            Note("LoadFailed " + id + " " + std::to_string(e.Code));
        });
        rewarded.Displayed.Add([this](const std::string& id, const platform::MediationAdInfo&) { Note("Displayed " + id); });
        rewarded.DisplayFailed.Add([this](const std::string& id, const platform::MediationErrorInfo&,
                                          const platform::MediationAdInfo&) { Note("DisplayFailed " + id); });
        rewarded.Hidden.Add([this](const std::string& id, const platform::MediationAdInfo&) { Note("Hidden " + id); });
        rewarded.RevenuePaid.Add([this](const std::string& id, const platform::MediationAdInfo& info) {
            Note("Revenue " + id + " " + info.RevenuePrecision);
        });
        rewarded.RewardReceived.Add([this](const std::string& id, const platform::MediationReward& r,
                                           const platform::MediationAdInfo&) {
            Note("Reward " + id + " " + r.Label + " " + std::to_string(r.Amount));
        });
    }
    void Note(std::string line) {
        // The lock is needed because callbacks may come from the plugin's own thread while the
        // test reads the lines.
        std::lock_guard lock(m_Mutex);
        m_Lines.push_back(std::move(line));
        m_Threads.push_back(std::this_thread::get_id());
    }
    std::vector<std::string> Lines() {
        std::lock_guard lock(m_Mutex);
        return m_Lines;
    }

    std::shared_ptr<platform::ManualClock> m_Clock = std::make_shared<platform::ManualClock>();
    Plugin m_Plugin;
    std::mutex m_Mutex;
    std::vector<std::string> m_Lines;
    std::vector<std::thread::id> m_Threads;
};

TEST_F(ScriptableMediationPluginTest, LoadsSucceedOrFailAfterTheirDelay) {
    m_Plugin.SetLoadOutcome(MediationFormat::Rewarded, Plugin::LoadOutcome::Succeed, 2s);
    m_Plugin.Load(MediationFormat::Rewarded, "u1");
    // At 1999 ms of the 2 s delay nothing may be heard. The next millisecond reaches exactly 2000,
    // and the load completes at that point, not after it.
    m_Clock->Advance(1999ms);
    EXPECT_TRUE(Lines().empty());
    EXPECT_FALSE(m_Plugin.IsReady(MediationFormat::Rewarded, "u1"));
    m_Clock->Advance(1ms);
    EXPECT_EQ(Lines(), (std::vector<std::string>{"Loaded u1"}));
    EXPECT_TRUE(m_Plugin.IsReady(MediationFormat::Rewarded, "u1"));

    m_Plugin.SetLoadOutcome(MediationFormat::Rewarded, Plugin::LoadOutcome::Fail);
    m_Plugin.Load(MediationFormat::Rewarded, "u2");
    // No delay was given this time, so the failure is heard without the clock moving again.
    EXPECT_EQ(Lines().back(), "LoadFailed u2 204");
    // The call log keeps each load in the order made, whether it succeeded or failed.
    EXPECT_EQ(m_Plugin.Calls(), (std::vector<std::string>{"Load Rewarded u1", "Load Rewarded u2"}));
}

TEST_F(ScriptableMediationPluginTest, ShowsCompleteAreSkippedOrFail) {
    struct Case {
        Plugin::ShowOutcome outcome;
        bool loaded;
        std::vector<std::string> lines;
    };
    // Order matters in these lists: a completed show reports revenue before the reward and both
    // before it is hidden, while a skipped one brings neither. Manual sends nothing by itself.
    const std::vector<Case> cases = {
        {Plugin::ShowOutcome::Complete, true, {"Displayed u", "Revenue u exact", "Reward u coins 1", "Hidden u"}},
        {Plugin::ShowOutcome::Skip, true, {"Displayed u", "Hidden u"}},
        {Plugin::ShowOutcome::Fail, true, {"DisplayFailed u"}},
        {Plugin::ShowOutcome::Complete, false, {"DisplayFailed u"}},  // nothing loaded
        {Plugin::ShowOutcome::Manual, true, {}},
    };
    for (const auto& c : cases) {
        // One plugin and one ad unit serve all rows. The row without a load works because the show
        // before it has already used up the ad.
        if (c.loaded) m_Plugin.CompleteLoad(MediationFormat::Rewarded, "u");
        // Drops the Loaded line of the step above, which would otherwise head the expected lines.
        m_Lines.clear();
        m_Plugin.SetShowOutcome(MediationFormat::Rewarded, c.outcome);
        m_Plugin.Show(MediationFormat::Rewarded, "u", "Desk", "{}");
        EXPECT_EQ(Lines(), c.lines);
        // A show uses up the loaded ad whatever its outcome, even when it fails or is left to the
        // test to finish.
        EXPECT_FALSE(m_Plugin.IsReady(MediationFormat::Rewarded, "u"));
    }
}

TEST_F(ScriptableMediationPluginTest, CallbacksCanArriveOnThePluginsOwnThread) {
    m_Plugin.SetDelivery(Plugin::Delivery::PluginThread);
    m_Plugin.CompleteLoad(MediationFormat::Rewarded, "u1");
    // Delivery is on another thread, so the lines may be read only after Flush has let the pending
    // callback through.
    m_Plugin.Flush();
    // ASSERT stops the test here if nothing arrived, since the next check indexes m_Threads.
    ASSERT_EQ(Lines(), (std::vector<std::string>{"Loaded u1"}));
    EXPECT_NE(m_Threads[0], std::this_thread::get_id());
}

TEST_F(ScriptableMediationPluginTest, BannersKeepTheirStateAndInitialisationRecordsItsIds) {
    m_Plugin.CreateBanner("b", platform::MediationBannerPosition::TopCenter);
    m_Plugin.SetBannerCustomData("b", "{\"placement\":\"default\"}");
    m_Plugin.ShowBanner("b");
    EXPECT_TRUE(m_Plugin.IsBannerShown("b"));
    EXPECT_EQ(m_Plugin.BannerCustomData("b"), "{\"placement\":\"default\"}");
    m_Plugin.DestroyBanner("b");
    EXPECT_FALSE(m_Plugin.IsBannerCreated("b"));

    bool initialized = false;
    // With this flag set, Initialize keeps its callback until CompleteInitialize is called, so a
    // test can look at the state in between.
    m_Plugin.m_ManualInitialize = true;
    m_Plugin.Initialize({"a", "b"}, [&] { initialized = true; });
    EXPECT_FALSE(initialized);
    m_Plugin.CompleteInitialize();
    EXPECT_TRUE(initialized);
    EXPECT_TRUE(m_Plugin.IsInitialized());
    EXPECT_EQ(m_Plugin.InitializedAdUnitIds(), (std::vector<std::string>{"a", "b"}));
}

TEST_F(ScriptableMediationPluginTest, ALoadedBannerReportsItsRevenueAtItsFirstShowing) {
    std::vector<std::string> revenues;
    m_Plugin.BannerCallbacks().RevenuePaid.Add([&](const std::string& id, const platform::MediationAdInfo& info) {
        revenues.push_back(id + " " + std::to_string(info.Revenue) + " " + info.RevenuePrecision);
    });
    m_Plugin.CreateBanner("b", platform::MediationBannerPosition::BottomCenter);
    m_Plugin.ShowBanner("b");  // not loaded yet: no impression
    EXPECT_TRUE(revenues.empty());
    m_Plugin.CompleteBannerLoad("b");
    m_Plugin.ShowBanner("b");
    m_Plugin.HideBanner("b");
    m_Plugin.ShowBanner("b");
    // Hiding and showing the banner again adds no second entry. The six decimals come from
    // std::to_string, which prints 0.01 as 0.010000.
    EXPECT_EQ(revenues, (std::vector<std::string>{"b 0.010000 exact"}));
    // Reports at once with the values given, although the banner has already had its first
    // impression.
    m_Plugin.FireBannerRevenue("b", -1, "undefined");
    EXPECT_EQ(revenues.back(), "b -1.000000 undefined");
}

// A plugin replaced (as a restart does) while its scheduled completions are pending: they
// end with it, on the shared clock and on the system clock alike.
TEST(ScriptableMediationPluginLifetime, ScheduledCompletionsEndWithThePlugin) {
    auto clock = std::make_shared<platform::ManualClock>();
    int heard = 0;
    {
        Plugin plugin;
        plugin.SetClock(clock);
        plugin.SetBannerLoadOutcome(Plugin::LoadOutcome::Succeed, 1s);
        plugin.SetLoadOutcome(MediationFormat::Interstitial, Plugin::LoadOutcome::Fail, 1s);
        plugin.BannerCallbacks().Loaded.Add([&](const std::string&, const platform::MediationAdInfo&) { ++heard; });
        plugin.CreateBanner("b", platform::MediationBannerPosition::BottomCenter);
        plugin.Load(MediationFormat::Interstitial, "i");
        // Two timers: creating the banner started its load, and the interstitial load is the
        // other.
        EXPECT_EQ(clock->PendingTimers(), 2u);
    }
    // The clock outlives the plugin, so the plugin's destructor has to take its timers off it.
    EXPECT_EQ(clock->PendingTimers(), 0u);
    // Well past both 1 s delays, so a timer left behind would fire now. Only the banner's Loaded
    // is counted in heard; the interstitial is covered by the timer count.
    clock->Advance(2s);
    EXPECT_EQ(heard, 0);

    // A completion on the system clock's threads racing with the destruction.
    for (int i = 0; i < 20; ++i) {
        Plugin plugin;
        plugin.SetClock(nullptr);
        // The delays cycle through 0, 50, 100, 150 and 200 microseconds against a sleep of 100, so
        // completions land before, around and after the destruction. There is no expectation: the
        // loop has only to finish without a crash or a hang.
        plugin.SetBannerLoadOutcome(Plugin::LoadOutcome::Succeed, std::chrono::microseconds(50 * (i % 5)));
        plugin.CreateBanner("b", platform::MediationBannerPosition::BottomCenter);
        std::this_thread::sleep_for(std::chrono::microseconds(100));
    }
}

}  // namespace
