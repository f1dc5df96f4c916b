/*
 * Exercises the AppHarbr ad monitors, both directly and plugged into the MAX providers, against a
 * scriptable ad-quality SDK and a scriptable mediation plugin. A monitor is initialised first,
 * then a load passes through BeforeAdLoadAsync, which sets up the watch, and ValidateAdLoadAsync,
 * whose task ends with the SDK's verdict: true lets the advert through, false refuses it. The
 * tests raise verdicts by hand with FireAnalyzed and FireBlocked, or let the SDK judge loads by
 * observing the plugin. The monitors share the static state of AppHarbrInitializer, so the SDK is
 * started once for them together and a test that needs a second start must reset that state.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "sdk/ads/AdQuality/AppHarbrAdMonitors.h"
#include "sdk/ads/Providers/ApplovinMaxBannerAdProvider.h"
#include "sdk/ads/Providers/MaxFullScreenAdProvider.h"
#include "support/sdk/AdMediationFixture.h"
#include "support/sdk/AwaitTask.h"

using namespace Nuvio::Sdk;
using namespace Nuvio::Sdk::AppHarbrMax;
using Nuvio::Sdk::Foundation::TargetRuntimePlatform;
using platform::AdQualityState;
using platform::MediationFormat;
using Start = platform::ScriptableAdQualityPlugin::StartOutcome;
using Testing::Await;

namespace {

// Adds shortcuts for initialised monitors and for the tracked block events. Configuration must be
// set with UseConfig before a monitor is started, because the outcome of that first start is kept
// for the monitors that follow.
class AdQualityMonitorTest : public Testing::AdMediationFixture {
protected:
    // Waits for the initialisation to end, so the returned monitor is already either working or
    // inert. The first monitor started in a test triggers the SDK start; a later one finds the
    // attempt made and adds no second "Start" call.
    template <class Monitor>
    std::shared_ptr<Monitor> Started() {
        auto monitor = std::make_shared<Monitor>();
        Await(monitor->Initialize());
        return monitor;
    }
    // Flattens each tracked block event to "category unit type", for example "ad_event rv-1
    // Rewarded", and skips other events. Both fields are read with at(), so an event that lacks
    // one of them throws and fails the test instead of being passed over.
    std::vector<std::string> BlockedEvents() const {
        std::vector<std::string> out;
        for (const auto& e : m_Tracked)
            if (e.name == "appharbr_ad_blocked")
                out.push_back(e.category + " " + e.data.at("ad_unit_id").get<std::string>() + " " +
                              e.data.at("ad_type").get<std::string>());
        return out;
    }
    // The scriptable SDK records this position as "TopCenter" in its WatchBanner calls.
    Ads::BannerStyle m_Top{Ads::BannerPosition::Top, {}};
};

TEST_F(AdQualityMonitorTest, ABlockedRewardedAdvertIsRefusedByTheProviderAndReported) {
    UseConfig({{"appharbr-sdk-config", AppHarbr("android-key")}});
    auto provider = std::make_shared<MediationMax::ApplovinMaxRewardedAdProvider>(
        m_Logger, m_Initializer, MakeAnalytics(RavuvEvora::Orbix::AdType::RewardedVideo),
        std::vector<std::shared_ptr<MediationMax::IRewardedAdMonitor>>{std::make_shared<AppHarbrRewardedAdMonitor>()},
        m_Plugin);
    // Initialising the provider initialises its monitors too, which is why the SDK's start can be
    // checked straight afterwards without touching the monitor.
    Await(provider->InitializeAsync());
    ASSERT_TRUE(AppHarbrInitializer::InitializedSuccessfully);
    // Stops the test here when no start was recorded, since the next line reads through the
    // optional.
    ASSERT_TRUE(m_Quality->StartedWith().has_value());
    EXPECT_EQ(m_Quality->StartedWith()->AndroidApiKey, "android-key");
    std::vector<std::string> loads;
    // Both handlers write to one list, so the final comparison checks the order of the outcomes as
    // well as their number.
    provider->AdLoaded().Add(Ads::AdEvent<const Ads::IAdInfo&>::Handler([&](const Ads::IAdInfo& i) { loads.push_back("loaded " + i.AdUnitId()); }));
    provider->AdLoadFailed().Add(Ads::AdEvent<const Ads::IAdInfo&>::Handler([&](const Ads::IAdInfo& i) { loads.push_back("failed " + i.AdUnitId()); }));

    // Blocked: the load waits for the verdict, then fails.
    auto blocked = provider->LoadAdAsync("rv-1");
    // The network's side of the load is finished here. Pump then runs whatever was queued, so a
    // task still open after it is held up by the missing verdict and not by undelivered work.
    m_Plugin->CompleteLoad(MediationFormat::Rewarded, "rv-1");
    Pump();
    EXPECT_FALSE(blocked.IsCompleted()) << "the load waits for the ad-quality verdict";
    m_Quality->FireBlocked("rv-1");
    EXPECT_FALSE(Await(blocked));
    EXPECT_EQ(BlockedEvents(), std::vector<std::string>{"ad_event rv-1 Rewarded"});

    // Analysed as clean: the next load of the unit shows.
    auto clean = provider->LoadAdAsync("rv-1");
    m_Plugin->CompleteLoad(MediationFormat::Rewarded, "rv-1");
    Pump();
    // The earlier block of rv-1 does not carry over: the second load gets a verdict of its own,
    // and this analysis settles it as true.
    m_Quality->FireAnalyzed("rv-1");
    EXPECT_TRUE(Await(clean));
    EXPECT_EQ(loads, (std::vector<std::string>{"failed rv-1", "loaded rv-1"}));
    EXPECT_EQ(m_Quality->CountCalls("WatchRewarded rv-1"), 1u) << "a full-screen unit is watched once per run";
    // Still the one event of the first load; a clean verdict tracks nothing.
    EXPECT_EQ(BlockedEvents().size(), 1u);
}

// Runs each start outcome through two monitors. In every row the initializer must end as
// Initialized, so that nobody waits for a start that will not come, while InitializedSuccessfully
// tells whether monitoring works.
TEST_F(AdQualityMonitorTest, StartAttemptsEndInitialisedWhateverTheirOutcome) {
    // One row of the table: the device and configuration going in, and the expected success flag,
    // number of SDK starts and error text coming out. A row with starts of 0 is turned away before
    // the SDK is called.
    struct Case {
        const char* name;
        TargetRuntimePlatform platform;
        nlohmann::json config;
        Start start;
        bool succeeded;
        size_t starts;
        const char* error;  // "" for none
    };
    // The key given to AppHarbr counts for Android only, which is why the same "k" that starts the
    // SDK there leaves the iOS row with a missing key. Being disabled or on an unsupported
    // platform is a normal state and logs no error, unlike a missing key or a refused start.
    const Case cases[] = {
        {"defaults on Android", TargetRuntimePlatform::Android, AppHarbr(""), Start::Succeed, false, 0,
         "AndroidApiKey not set in AppHarbrSdkConfig."},
        {"disabled", TargetRuntimePlatform::Android, AppHarbr("k", false), Start::Succeed, false, 0, ""},
        {"unsupported platform", TargetRuntimePlatform::Unsupported, AppHarbr("k"), Start::Succeed, false, 0, ""},
        {"missing iOS key", TargetRuntimePlatform::IOs, AppHarbr("k"), Start::Succeed, false, 0,
         "IOSApiKey not set in AppHarbrSdkConfig."},
        {"started", TargetRuntimePlatform::Android, AppHarbr("k"), Start::Succeed, true, 1, ""},
        {"start error", TargetRuntimePlatform::Android, AppHarbr("k"), Start::Fail, false, 1,
         "AppHarbr initialization failed with error: start refused"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The initializer's state is static and would otherwise carry the previous row's outcome
        // into this one. The log is cleared and the SDK replaced for the same reason: their counts
        // must start from zero.
        AppHarbrInitializer::Reset();
        m_Loggers->m_Logger->Clear();
        m_Quality = std::make_shared<platform::ScriptableAdQualityPlugin>();
        platform::AdQualityPlugin::SetInstance(m_Quality);
        m_Quality->SetStartOutcome(c.start);
        UseDevice(c.platform);
        UseConfig({{"appharbr-sdk-config", c.config}});
        std::vector<bool> reported;
        // Has to be set before the first monitor starts, because the outcome is reported during
        // that initialisation.
        AppHarbrInitializer::OnAppHarbrInitialized = [&](bool ok) { reported.push_back(ok); };

        auto rewarded = Started<AppHarbrRewardedAdMonitor>();
        auto interstitial = Started<AppHarbrInterstitialAdMonitor>();
        EXPECT_TRUE(AppHarbrInitializer::Initialized);
        EXPECT_EQ(AppHarbrInitializer::InitializedSuccessfully, c.succeeded);
        EXPECT_EQ(m_Quality->CountCalls("Start"), c.starts) << "the second monitor finds the attempt made";
        // One report for two monitors: the callback follows the start attempt, not the number of
        // monitors that ask for it.
        EXPECT_EQ(reported, std::vector<bool>{c.succeeded});
        EXPECT_EQ(LogCount(Logging::LogLevel::Error, ""), std::string(c.error).empty() ? 0u : 1u);
        if (*c.error) {
            EXPECT_EQ(LogCount(Logging::LogLevel::Error, c.error), 1u);
        }
        EXPECT_EQ(rewarded->CanMonitor(), c.succeeded);

        // An inert monitor never watches and lets every load through at once.
        if (!c.succeeded) {
            // Asserted rather than expected, as the result is read below and only a completed task
            // has one.
            ASSERT_TRUE(rewarded->BeforeAdLoadAsync("u").IsCompleted());
            auto verdict = rewarded->ValidateAdLoadAsync("u");
            ASSERT_TRUE(verdict.IsCompleted());
            EXPECT_TRUE(verdict.Get());
            EXPECT_EQ(m_Quality->WatchedCount(), 0u);
        }
    }
}

// What makes a start fail is that an error was passed at all, not what it says. An empty text must
// not be mistaken for success, and the log line then simply ends after its colon.
TEST_F(AdQualityMonitorTest, AStartCompleteWithAnEmptyErrorTextIsAFailure) {
    UseConfig({{"appharbr-sdk-config", AppHarbr("k")}});
    // Manual leaves the start open until CompleteStart is called, so the test can see that the
    // initialisation waits for the SDK's answer.
    m_Quality->SetStartOutcome(Start::Manual);
    auto monitor = std::make_shared<AppHarbrRewardedAdMonitor>();
    auto init = monitor->Initialize();
    EXPECT_FALSE(init.IsCompleted());
    m_Quality->CompleteStart(std::string());
    Await(init);
    EXPECT_TRUE(AppHarbrInitializer::Initialized);
    EXPECT_FALSE(AppHarbrInitializer::InitializedSuccessfully);
    EXPECT_EQ(LogCount(Logging::LogLevel::Error, "AppHarbr initialization failed with error: "), 1u);
}

TEST_F(AdQualityMonitorTest, VerdictsReachOnlyTheUnitsAMonitorWatchesAndTheFirstVerdictStays) {
    UseConfig({{"appharbr-sdk-config", AppHarbr("k")}});
    auto interstitial = Started<AppHarbrInterstitialAdMonitor>();
    auto rewarded = Started<AppHarbrRewardedAdMonitor>();
    // Creates the pending entry for is-1 in the interstitial monitor alone. The rewarded monitor
    // shares the SDK and hears the same incidents but has no entry for the unit.
    Await(interstitial->BeforeAdLoadAsync("is-1"));
    auto verdict = interstitial->ValidateAdLoadAsync("is-1");
    EXPECT_FALSE(verdict.IsCompleted());

    m_Quality->FireBlocked("elsewhere");  // no entry anywhere: ignored
    m_Quality->FireAnalyzed("is-1");
    m_Quality->FireBlocked("is-1");  // after the analysis: the verdict stays, the event goes out
    // The analysis came first and settled the verdict as true; the later block could only add its
    // event.
    EXPECT_TRUE(Await(verdict));
    EXPECT_EQ(BlockedEvents(), std::vector<std::string>{"ad_event is-1 Interstitial"});

    // The rewarded monitor never watched is-1: its verdict is true at once.
    auto other = rewarded->ValidateAdLoadAsync("is-1");
    ASSERT_TRUE(other.IsCompleted());
    EXPECT_TRUE(other.Get());

    // A second load of the same unit: no second watch, a fresh pending verdict.
    Await(interstitial->BeforeAdLoadAsync("is-1"));
    EXPECT_EQ(m_Quality->CountCalls("WatchInterstitial is-1"), 1u);
    // The settled true of the first load must not answer for the second, otherwise a new advert
    // would be let through on the old one's verdict.
    EXPECT_FALSE(interstitial->ValidateAdLoadAsync("is-1").IsCompleted());
}

// The show check asks the SDK for the unit's current state at each call and needs no preceding
// watch or load. Only the blocked answer is tracked, so two checks leave one event.
TEST_F(AdQualityMonitorTest, AShowOfAUnitTheSdkReportsBlockedIsRefusedAndReported) {
    UseConfig({{"appharbr-sdk-config", AppHarbr("k")}});
    auto rewarded = Started<AppHarbrRewardedAdMonitor>();
    m_Quality->SetState("rv-2", AdQualityState::Verified);
    EXPECT_TRUE(rewarded->ValidateAdCanShow("rv-2"));
    m_Quality->SetState("rv-2", AdQualityState::Blocked);
    EXPECT_FALSE(rewarded->ValidateAdCanShow("rv-2"));
    EXPECT_EQ(BlockedEvents(), std::vector<std::string>{"ad_event rv-2 Rewarded"});
}

TEST_F(AdQualityMonitorTest, ABannerMonitorSwitchedOffIsInertWhileTheOthersWork) {
    auto config = AppHarbr("k");
    // Switches off one format while the SDK itself stays enabled. The banner monitor still
    // initialises but must behave like one without a working SDK.
    config["MonitorBannerAds"] = false;
    UseConfig({{"appharbr-sdk-config", config}});
    auto rewarded = Started<AppHarbrRewardedAdMonitor>();
    auto banner = Started<AppHarbrBannerAdMonitor>();
    Await(banner->BeforeAdLoadAsync("bn-1", m_Top));
    auto verdict = banner->ValidateAdLoadAsync("bn-1");
    ASSERT_TRUE(verdict.IsCompleted());
    EXPECT_TRUE(verdict.Get());
    Await(rewarded->BeforeAdLoadAsync("rv-1"));
    // The full call list proves both halves at once: a single start, the rewarded watch, and no
    // WatchBanner for bn-1.
    EXPECT_EQ(m_Quality->Calls(), (std::vector<std::string>{"Start", "WatchRewarded rv-1"}));
}

// Unlike a full-screen unit, which is watched once per run, a banner is watched again at each
// load, since its position may have changed. Consuming the load ends the watch, so the calls
// alternate between watch and unwatch.
TEST_F(AdQualityMonitorTest, ABannerIsWatchedAtItsPositionAtEveryLoadAndUnwatchedWhenConsumed) {
    UseConfig({{"appharbr-sdk-config", AppHarbr("k")}});
    auto banner = Started<AppHarbrBannerAdMonitor>();
    Await(banner->BeforeAdLoadAsync("bn-1", m_Top));
    banner->AdLoadConsumed("bn-1");
    Await(banner->BeforeAdLoadAsync("bn-1", Ads::BannerStyle(Ads::BannerPosition::Bottom, {})));
    EXPECT_EQ(m_Quality->Calls(), (std::vector<std::string>{"Start", "WatchBanner bn-1 TopCenter", "UnwatchBanner bn-1",
                                                            "WatchBanner bn-1 BottomCenter"}));
    // The verdict arrives before anyone asks for it. BeforeAdLoadAsync has already made the entry,
    // so the block is kept there and the later validation returns false.
    m_Quality->FireBlocked("bn-1");
    EXPECT_FALSE(Await(banner->ValidateAdLoadAsync("bn-1")));
    EXPECT_EQ(BlockedEvents(), std::vector<std::string>{"ad_event bn-1 Banner"});
}

// A failing watch must not leave a pending entry behind: no verdict would ever settle it and the
// load would hang. The monitor logs the exception and the validation answers true at once.
TEST_F(AdQualityMonitorTest, AWatchThatThrowsIsLoggedAndTheLoadGoesOnUnwatched) {
    UseConfig({{"appharbr-sdk-config", AppHarbr("k")}});
    auto rewarded = Started<AppHarbrRewardedAdMonitor>();
    m_Quality->m_ThrowOnWatch = true;
    EXPECT_TRUE(rewarded->BeforeAdLoadAsync("rv-1").IsCompleted());
    EXPECT_EQ(LogCount(Logging::LogLevel::Error, "Exception trying to WatchRewarded."), 1u);
    auto verdict = rewarded->ValidateAdLoadAsync("rv-1");
    ASSERT_TRUE(verdict.IsCompleted());
    EXPECT_TRUE(verdict.Get());
}

// With the catalogue the game ships (its stand-in keys) the SDK starts, and the scriptable SDK,
// observing the mediation plugin as the game's run sets it up, judges every watched load: a
// provider's loads go through without a hand-raised verdict, and a blocked verdict refuses them.
TEST_F(AdQualityMonitorTest, TheShippedCatalogueStartsTheSdkAndAnObservingSdkJudgesEveryLoad) {
    // A missing or broken catalogue makes the parse throw, and a missing section makes at() throw,
    // so either one fails the test.
    std::ifstream in(std::string(OUTPOST_CONTENT_DIR) + "/StreamingAssets/Nuvio/Configuration/Catalog.json");
    const auto shipped = nlohmann::json::parse(in).at("appharbr-sdk-config");
    UseConfig({{"appharbr-sdk-config", shipped}});
    // From here on the SDK reacts to the plugin's completed loads by itself, using the verdict set
    // with SetVerdict; no FireAnalyzed or FireBlocked is needed.
    m_Quality->Observe(m_Plugin);
    auto provider = std::make_shared<MediationMax::ApplovinMaxInterstitialAdProvider>(
        m_Logger, m_Initializer, MakeAnalytics(RavuvEvora::Orbix::AdType::Interstitial),
        std::vector<std::shared_ptr<MediationMax::IInterstitialAdMonitor>>{std::make_shared<AppHarbrInterstitialAdMonitor>()},
        m_Plugin);
    Await(provider->InitializeAsync());
    ASSERT_TRUE(AppHarbrInitializer::InitializedSuccessfully);
    EXPECT_EQ(m_Quality->StartedWith()->AndroidApiKey, shipped.at("AndroidApiKey").get<std::string>());
    EXPECT_FALSE(shipped.at("AndroidApiKey").get<std::string>().empty());
    EXPECT_FALSE(shipped.at("IosApiKey").get<std::string>().empty());

    m_Plugin->SetLoadOutcome(MediationFormat::Interstitial, platform::ScriptableMediationPlugin::LoadOutcome::Succeed);
    // The same unit is loaded twice, first judged clean and then blocked, so the provider's
    // answers are true and then false and just the second load leaves a block event.
    for (const auto& [verdict, loaded] : {std::pair{platform::ScriptableAdQualityPlugin::Verdict::Analyzed, true},
                                          std::pair{platform::ScriptableAdQualityPlugin::Verdict::Blocked, false}}) {
        m_Quality->SetVerdict(verdict);
        EXPECT_EQ(Await(provider->LoadAdAsync("is-1")), loaded);
    }
    EXPECT_EQ(BlockedEvents(), std::vector<std::string>{"ad_event is-1 Interstitial"});

    // A unit that was never watched gets no verdict from the observing SDK.
    m_Quality->SetVerdict(platform::ScriptableAdQualityPlugin::Verdict::Blocked);
    // Counts incidents of both kinds, so any verdict on the unwatched unit, clean or blocked,
    // would show up as a number above zero.
    int analysed = 0;
    m_Quality->AdAnalyzed.Add([&](const platform::AdQualityIncident&) { ++analysed; });
    m_Quality->AdBlocked.Add([&](const platform::AdQualityIncident&) { ++analysed; });
    m_Plugin->CompleteLoad(MediationFormat::Rewarded, "never-watched");
    // Delivers queued work first; otherwise a zero could merely mean that the incident had not
    // arrived yet.
    Pump();
    EXPECT_EQ(analysed, 0);
    // Ends the observation begun above.
    m_Quality->Observe(nullptr);
}

}  // namespace
