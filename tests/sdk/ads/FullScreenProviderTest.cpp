/*
 * Drives the rewarded and interstitial providers against a scripted mediation plugin and checks
 * what comes out. A test takes a provider from the fixture, already initialised and followed by an
 * event log, then scripts the plugin's answer to a load or show, or fires a callback by hand. The
 * outcome is read from the event log, the monitor, the plugin's call list and the external
 * analytics. These recorders belong to the fixture and are shared by the providers of one test, so
 * their counts add up until something clears them. The revenue test needs no provider and checks
 * the conversion of plugin ad info directly.
 */
#include <gtest/gtest.h>

#include <thread>

#include "sdk/ads/Providers/MaxFullScreenAdProvider.h"
#include "support/sdk/MediationFixture.h"

using namespace Nuvio::Sdk;
using namespace Nuvio::Sdk::MediationMax;
using platform::MediationFormat;
using Plugin = platform::ScriptableMediationPlugin;

namespace {

// What a provider raised, as "Event unit placement".
class EventLog {
public:
    // A template, because the two provider classes are followed through accessors of the same
    // names. The handlers capture this log by pointer, so it must still exist whenever a followed
    // provider raises an event.
    template <class Provider>
    void Follow(Provider& provider) {
        Add(provider.AdLoaded(), "AdLoaded");
        Add(provider.AdLoadFailed(), "AdLoadFailed");
        Add(provider.AdShown(), "AdShown");
        Add(provider.AdShowFailed(), "AdShowFailed");
        Add(provider.AdHidden(), "AdHidden");
        Add(provider.AdClicked(), "AdClicked");
        provider.AdRevenuePaid().Add(Ads::AdEvent<const Ads::RevenueData&>::Handler(
            [this](const Ads::RevenueData& r) { revenues.push_back(r); }));
    }
    // The name is captured by value because the handler outlives this call. An ad without a
    // placement is written with "-", so "AdShown u1 -" and "AdShown u1 Desk" tell the two apart.
    void Add(Ads::AdEvent<const Ads::IAdInfo&>& ev, std::string name) {
        ev.Add(Ads::AdEvent<const Ads::IAdInfo&>::Handler([this, name](const Ads::IAdInfo& info) {
            lines.push_back(name + " " + info.AdUnitId() + " " + info.PlacementName().value_or("-"));
            onMain.push_back(Foundation::ThreadInfo::IsMainThread());
        }));
    }
    std::vector<std::string> lines;
    // Grows together with lines, one entry for each event, so equal indexes mean the same event.
    // Clearing one without the other ends that match.
    std::vector<bool> onMain;
    std::vector<Ads::RevenueData> revenues;
};

class FullScreenProviderTest : public Testing::MediationFixture {
protected:
    std::shared_ptr<ApplovinMaxRewardedAdProvider> Rewarded() {
        auto provider = std::make_shared<ApplovinMaxRewardedAdProvider>(
            m_Logger, m_Initializer, MakeAnalytics(RavuvEvora::Orbix::AdType::RewardedVideo),
            std::vector<std::shared_ptr<IRewardedAdMonitor>>{m_Monitor}, m_Plugin);
        // Initialisation finishes before the log starts to follow, so a test begins with the
        // plugin callbacks bound and with nothing logged from the start itself.
        Testing::Await(provider->InitializeAsync());
        m_Events.Follow(*provider);
        return provider;
    }
    std::shared_ptr<ApplovinMaxInterstitialAdProvider> Interstitial() {
        auto provider = std::make_shared<ApplovinMaxInterstitialAdProvider>(
            m_Logger, m_Initializer, MakeAnalytics(RavuvEvora::Orbix::AdType::Interstitial),
            std::vector<std::shared_ptr<IInterstitialAdMonitor>>{m_Monitor}, m_Plugin);
        Testing::Await(provider->InitializeAsync());
        m_Events.Follow(*provider);
        return provider;
    }
    // Both helpers feed this one log, and its lines don't name the ad format. A test that follows
    // two providers can't tell from a line which of them raised it.
    EventLog m_Events;
};

TEST_F(FullScreenProviderTest, InitialisationRunsMonitorsAnalyticsAndThePluginStart) {
    auto provider = Rewarded();
    EXPECT_EQ(m_Monitor->Count("Initialize"), 1u);
    EXPECT_EQ(m_External->m_Initializations, 1);
    EXPECT_EQ(m_Initializer->m_Calls, 1);
    EXPECT_EQ(m_Plugin->Callbacks(MediationFormat::Rewarded).RewardReceived.Count(), 1u);
    auto interstitial = Interstitial();
    // An interstitial has no reward to report, so its provider must leave this callback unbound.
    // The Hidden count below shows that the provider did bind its callbacks, so the zero isn't
    // just a provider that never attached.
    EXPECT_EQ(m_Plugin->Callbacks(MediationFormat::Interstitial).RewardReceived.Count(), 0u);
    EXPECT_EQ(m_Plugin->Callbacks(MediationFormat::Interstitial).Hidden.Count(), 1u);
}

TEST_F(FullScreenProviderTest, AnAcceptedLoadAnswersTrueAfterAdLoaded) {
    auto provider = Rewarded();
    auto load = provider->LoadAdAsync("u1");
    EXPECT_FALSE(load.IsCompleted());  // waits for the plugin
    // The whole list is compared, so this also fixes the order: automatic retries are switched off
    // for the unit before its load is requested.
    EXPECT_EQ(m_Plugin->Calls(), (std::vector<std::string>{"SetExtraParameter Rewarded u1 disable_auto_retries=true",
                                                           "Load Rewarded u1"}));
    m_Plugin->CompleteLoad(MediationFormat::Rewarded, "u1");
    ASSERT_TRUE(Testing::Await(load));
    EXPECT_EQ(m_Events.lines, (std::vector<std::string>{"AdLoaded u1 -"}));
    EXPECT_EQ(m_Monitor->Count("BeforeAdLoadAsync u1"), 1u);
    EXPECT_EQ(m_Monitor->Count("ValidateAdLoadAsync u1"), 1u);
    EXPECT_EQ(m_External->Names(), (std::vector<std::string>{"load_started", "load_succeeded"}));
    EXPECT_TRUE(provider->CanShowAd("u1"));
    EXPECT_FALSE(provider->HasPendingLoad());
}

TEST_F(FullScreenProviderTest, AFailedOrRefusedLoadIsConsumedOnceAndAnswersFalse) {
    auto provider = Interstitial();
    auto load = provider->LoadAdAsync("u1");
    m_Plugin->FailLoad(MediationFormat::Interstitial, "u1");
    EXPECT_FALSE(Testing::Await(load));
    EXPECT_EQ(m_Events.lines, (std::vector<std::string>{"AdLoadFailed u1 -"}));
    // A failed load counts as consumed, just as a shown one does, and the monitor must hear of it
    // once.
    EXPECT_EQ(m_Monitor->Count("AdLoadConsumed u1"), 1u);

    m_Monitor->m_LoadVerdict = false;  // loaded, but a monitor declares it unusable
    // From here the plugin answers a load by itself, so the test needs no CompleteLoad. The false
    // result below therefore comes from the monitor's verdict and not from the plugin.
    m_Plugin->SetLoadOutcome(MediationFormat::Interstitial, Plugin::LoadOutcome::Succeed);
    EXPECT_FALSE(Testing::Await(provider->LoadAdAsync("u1")));
    // The count runs over both loads: one from the plugin's failure and one from the monitor's
    // refusal.
    EXPECT_EQ(m_Monitor->Count("AdLoadConsumed u1"), 2u);
    EXPECT_EQ(m_External->Names().back(), "load_succeeded");  // already reported by then
    // The parameter is set again at the second load of the same unit, not once per unit.
    EXPECT_EQ(m_Plugin->CountCalls("SetExtraParameter Interstitial u1 disable_auto_retries=true"), 2u);
}

TEST_F(FullScreenProviderTest, OnlyTheFirstCallbackCompletesThePendingLoad) {
    auto provider = Rewarded();
    auto load = provider->LoadAdAsync("u1");
    m_Plugin->CompleteLoad(MediationFormat::Rewarded, "u2");   // the first callback decides
    m_Plugin->FailLoad(MediationFormat::Rewarded, "u1");       // ignored by the load
    EXPECT_TRUE(Testing::Await(load));
    m_Plugin->CompleteLoad(MediationFormat::Rewarded, "u3");   // no load pending: analytics only
    // The callback named u2, yet the event carries u1: a pending load reports the unit it was
    // asked for. The later callbacks for u1 and u3 add no line.
    EXPECT_EQ(m_Events.lines, (std::vector<std::string>{"AdLoaded u1 -"}));
    // Analytics follow the callbacks rather than the load. After load_started come u2 succeeding,
    // u1 failing and u3 succeeding, although a single load was requested.
    EXPECT_EQ(m_External->Names(), (std::vector<std::string>{"load_started", "load_succeeded", "load_failed",
                                                              "load_succeeded"}));
}

TEST_F(FullScreenProviderTest, AShowCarriesTheCustomDataAndReportsItsOutcome) {
    auto provider = Rewarded();
    m_Plugin->SetLoadOutcome(MediationFormat::Rewarded, Plugin::LoadOutcome::Succeed);
    ASSERT_TRUE(Testing::Await(provider->LoadAdAsync("u1")));
    // Drops the AdLoaded line, so the comparison below covers the show alone.
    m_Events.lines.clear();
    m_Plugin->m_AdInfo.Placement = "Desk";
    m_Plugin->m_Reward = {"coins", 25};
    std::vector<std::string> rewards;
    provider->AdRewardEarned().Add(Ads::AdEvent<const Ads::IAdInfo&, const Ads::IAdReward&>::Handler(
        [&](const Ads::IAdInfo& info, const Ads::IAdReward& reward) {
            rewards.push_back(info.AdUnitId() + " " + reward.Name() + " " + std::to_string(reward.Amount()) + " " +
                              reward.AdPlacementName());
        }));
    m_Plugin->SetShowOutcome(MediationFormat::Rewarded, Plugin::ShowOutcome::Complete);
    provider->ShowAd("u1", "Desk");
    // rfind with position 0 can match only at the start, so this is a prefix test. The recorded
    // call may go on after "cd:u1:Desk".
    EXPECT_EQ(m_Plugin->Calls().back().rfind("Show Rewarded u1 Desk cd:u1:Desk", 0), 0u);
    EXPECT_EQ(m_Events.lines, (std::vector<std::string>{"AdShown u1 Desk", "AdHidden u1 Desk"}));
    EXPECT_EQ(rewards, (std::vector<std::string>{"u1 coins 25 Desk"}));
    ASSERT_EQ(m_Events.revenues.size(), 1u);
    EXPECT_EQ(m_Events.revenues[0].AdPlatform, "AppLovin");
    EXPECT_EQ(m_Events.revenues[0].Currency, "USD");
    EXPECT_EQ(m_Events.revenues[0].AdPlacamentName, "Desk");
    // Showing and hiding are two events of one ad, but the load behind them is consumed once.
    EXPECT_EQ(m_Monitor->Count("AdLoadConsumed u1"), 1u);
    EXPECT_EQ(m_External->Names().back(), "ad_duration");
    EXPECT_FALSE(engine::PlayerPrefs::HasKey(RavuvEvora::Orbix::AnalyticsHelper::c_AppKilledKey));
}

TEST_F(FullScreenProviderTest, AShowRefusedByAMonitorNeverReachesThePlugin) {
    auto provider = Interstitial();
    m_Monitor->m_ShowVerdict = false;
    provider->ShowAd("u1", "Default");
    EXPECT_EQ(m_Plugin->CountCalls("Show"), 0u);
    // The refusal comes before the plugin is involved, so the event carries the placement given to
    // ShowAd.
    EXPECT_EQ(m_Events.lines, (std::vector<std::string>{"AdShowFailed u1 Default"}));
    // The refused show uses up the load as well, and that is the last thing the monitor hears.
    EXPECT_EQ(m_Monitor->m_Calls.back(), "AdLoadConsumed u1");
    EXPECT_FALSE(engine::PlayerPrefs::HasKey(RavuvEvora::Orbix::AnalyticsHelper::c_AppKilledKey));
}

TEST_F(FullScreenProviderTest, ADisplayFailureClearsTheAppKilledRecord) {
    auto provider = Interstitial();
    m_Plugin->SetShowOutcome(MediationFormat::Interstitial, Plugin::ShowOutcome::Fail);
    provider->ShowAd("u1", "Default");
    // Here the plugin reports the failure, so the placement comes from its ad info, which has
    // none. A refusal by a monitor logs "Default" instead.
    EXPECT_EQ(m_Events.lines, (std::vector<std::string>{"AdShowFailed u1 -"}));
    EXPECT_FALSE(engine::PlayerPrefs::HasKey(RavuvEvora::Orbix::AnalyticsHelper::c_AppKilledKey));
}

TEST_F(FullScreenProviderTest, RevenueOfMinusOneIsAnError) {
    struct Case {
        double revenue;
        double expected;
        const char* precision;
    };
    // The match with -1 has a tolerance. -1.00005 is 0.00005 away and becomes an error with
    // revenue 0, while -0.9998 is 0.0002 away and passes unchanged with its own precision.
    const Case cases[] = {{-1.00005, 0, "error"}, {-1, 0, "error"}, {-0.9998, -0.9998, "exact"}, {0.25, 0.25, "exact"}};
    for (const auto& c : cases) {
        platform::MediationAdInfo info;
        info.Revenue = c.revenue;
        info.RevenuePrecision = "exact";
        const auto data = ApplovinMaxAdRevenue::CreateAdRevenueData(info);
        EXPECT_DOUBLE_EQ(data.Revenue, c.expected) << c.revenue;
        EXPECT_EQ(data.Precision, c.precision) << c.revenue;
        EXPECT_EQ(data.AdGroupName, "");
    }
}

TEST_F(FullScreenProviderTest, CallbacksFromThePluginsThreadReachHandlersOnTheMainThread) {
    auto provider = Rewarded();
    m_Plugin->SetDelivery(Plugin::Delivery::PluginThread);
    m_Plugin->SetLoadOutcome(MediationFormat::Rewarded, Plugin::LoadOutcome::Succeed);
    auto load = provider->LoadAdAsync("u1");
    // Waits for the plugin's thread to deliver, without running what was posted to the main
    // thread. That is why the log is still empty on the next line, and why Await then fills it.
    m_Plugin->Flush();
    EXPECT_TRUE(m_Events.lines.empty());  // posted, not yet run
    EXPECT_TRUE(Testing::Await(load));
    m_Plugin->SetShowOutcome(MediationFormat::Rewarded, Plugin::ShowOutcome::Skip);
    provider->ShowAd("u1", "Desk");
    m_Plugin->Flush();
    // ShowAd returns no task to await, so the posted show callbacks have to be run explicitly
    // before the log is read.
    Pump();
    EXPECT_EQ(m_Events.lines, (std::vector<std::string>{"AdLoaded u1 -", "AdShown u1 -", "AdHidden u1 -"}));
    EXPECT_EQ(m_Events.onMain, (std::vector<bool>{true, true, true}));
}

TEST_F(FullScreenProviderTest, AThrowingHandlerIsLoggedAndTheProviderGoesOn) {
    auto provider = Interstitial();
    provider->AdHidden().Add(Ads::AdEvent<const Ads::IAdInfo&>::Handler(
        [](const Ads::IAdInfo&) { throw std::runtime_error("listener broke"); }));
    m_Plugin->FireHidden(MediationFormat::Interstitial, "u1");
    // The exception must not leave FireHidden, where it would end the test. It shows up as one
    // logged error instead.
    EXPECT_EQ(m_Logger->Count(Logging::LogLevel::Error, ""), 1u);
    EXPECT_EQ(m_Events.lines, (std::vector<std::string>{"AdHidden u1 -"}));
}

TEST_F(FullScreenProviderTest, AProviderGoneLeavesThePluginWithoutItsCallbacks) {
    {
        auto provider = Rewarded();
        // Checked while the provider lives, so that the zero after the scope means a callback was
        // removed and not that none was ever bound.
        EXPECT_EQ(m_Plugin->Callbacks(MediationFormat::Rewarded).Loaded.Count(), 1u);
    }
    EXPECT_EQ(m_Plugin->Callbacks(MediationFormat::Rewarded).Loaded.Count(), 0u);
    m_Plugin->CompleteLoad(MediationFormat::Rewarded, "u1");  // nobody to reach
}

}  // namespace
