/*
 * Checks how the Amazon monitor starts its bidding plugin, asks for a bid before an ad loads and
 * hands the answer to the mediation plugin. The manifest supplies an application id, without which
 * nothing starts, and a slot for each format. A load then sends a request for that slot, and the
 * bid or its error ends up as a local extra parameter of the ad unit. Manifest values must be set
 * before the step that reads them, so tests write them before starting the monitor or loading. The
 * last two tests run the monitor inside a real interstitial provider and over the shipped
 * manifest.
 */
#include <gtest/gtest.h>

#include "engine/Application.h"
#include "platform/tasks/ManualClock.h"
#include "sdk/ads/HeaderBidding/AmazonAdMonitor.h"
#include "sdk/ads/Providers/MaxFullScreenAdProvider.h"
#include "support/sdk/AdMediationFixture.h"
#include "support/sdk/AwaitTask.h"

using namespace Nuvio::Sdk;
using namespace Nuvio::Sdk::MediationMax;
using Nuvio::Sdk::MediationMax::Amazon::AmazonAdMonitor;
using Outcome = platform::ScriptableHeaderBiddingPlugin::Outcome;
using RavuvEvora::Orbix::OrbixManifestConfiguration;
using Testing::Await;

namespace {

class HeaderBiddingMonitorTest : public Testing::AdMediationFixture {
protected:
    void SetUp() override {
        AdMediationFixture::SetUp();
        // The debug flag belongs to the application, not to the fixture. It is cleared before and
        // after a test so that a debug build set by one can't add logging and test mode calls to
        // another's expected list.
        engine::Application::SetIsDebugBuild(false);
    }
    void TearDown() override {
        engine::Application::SetIsDebugBuild(false);
        AdMediationFixture::TearDown();
    }
    static void Manifest(const std::string& key, const std::string& value) {
        // Manifest("s_android_app_id", "app") writes the setting
        // "applovin_amazon.s_android_app_id". The monitor finds it only when the key carries the
        // prefix of the platform in use.
        OrbixManifestConfiguration::SetSetting("applovin_amazon." + key, value);
    }
    // Returns a monitor that hasn't been initialised, for a test that hands it to a provider and
    // lets the provider start it.
    std::shared_ptr<AmazonAdMonitor> Make() {
        return std::make_shared<AmazonAdMonitor>(m_Bidding, m_Plugin, m_Clock);
    }
    // Initialised as the three bundles do it.
    std::shared_ptr<AmazonAdMonitor> Started() {
        auto monitor = Make();
        // The cast picks the interface whose Initialize is meant. One instance is initialised
        // three times in a row, which is why messages about a failed start are counted as 3 below.
        Await(static_cast<IRewardedAdMonitor&>(*monitor).Initialize());
        Await(static_cast<IInterstitialAdMonitor&>(*monitor).Initialize());
        Await(static_cast<IBannerAdMonitor&>(*monitor).Initialize());
        return monitor;
    }
    platform::Task<void> LoadInterstitial(AmazonAdMonitor& m, const std::string& id) {
        return static_cast<IInterstitialAdMonitor&>(m).BeforeAdLoadAsync(id);
    }
    platform::Task<void> LoadRewarded(AmazonAdMonitor& m, const std::string& id) {
        // Interstitial and rewarded loads take the same argument, so the interface the call goes
        // through is what tells the monitor the format.
        return static_cast<IRewardedAdMonitor&>(m).BeforeAdLoadAsync(id);
    }
    platform::Task<void> LoadBanner(AmazonAdMonitor& m, const std::string& id) {
        return static_cast<IBannerAdMonitor&>(m).BeforeAdLoadAsync(id, Ads::BannerStyle());
    }
    // Time stands still until a test advances it, so the bid time limit can be reached without
    // waiting.
    std::shared_ptr<platform::ManualClock> m_Clock = std::make_shared<platform::ManualClock>();
};

TEST_F(HeaderBiddingMonitorTest, WithoutAnApplicationIdNothingStartsAndNoLoadAsksForABid) {
    // Slots are present on purpose: with them in place, the missing application id is the one
    // reason left for not sending a request.
    Manifest("s_android_banner_ad_unit_id", "slot-banner");
    Manifest("s_android_interstitial_ad_unit_id", "slot-is");
    auto monitor = Started();
    EXPECT_FALSE(monitor->IsInitialized());
    EXPECT_EQ(LogCount(Logging::LogLevel::Trace, "Could not find Amazon App ID in manifest. Skipping initialization..."), 3u)
        << "a failed start is tried again at each bundle's Initialize";
    Await(LoadInterstitial(*monitor, "is-1"));
    Await(LoadBanner(*monitor, "bn-1"));
    EXPECT_EQ(m_Bidding->Calls(), std::vector<std::string>{}) << "no request while the plugin is not started";
}

TEST_F(HeaderBiddingMonitorTest, TheApplicationIdStartsThePluginOnceAndADebugBuildSwitchesOnLoggingAndTestMode) {
    Manifest("s_android_app_id", "app-7");
    engine::Application::SetIsDebugBuild(true);
    auto monitor = Started();
    EXPECT_TRUE(monitor->IsInitialized());
    // Three Initialize calls produce a single Start. Logging and test mode are switched on after
    // it, in this order.
    EXPECT_EQ(m_Bidding->Calls(), (std::vector<std::string>{"Start app-7", "SetLogging on", "SetTestMode on"}));

    OrbixManifestConfiguration::ClearSettings();
    // An id that is present but empty is a different case from a missing one: it is logged as a
    // warning instead of a trace. A new monitor is made because the earlier one has already
    // started.
    Manifest("s_android_app_id", "");
    auto empty = Started();
    EXPECT_FALSE(empty->IsInitialized());
    EXPECT_EQ(LogCount(Logging::LogLevel::Warning, "Amazon App ID is empty. Skipping initialization..."), 3u);
}

TEST_F(HeaderBiddingMonitorTest, ABidOrItsErrorReachesTheAdUnitAsALocalExtraParameter) {
    Manifest("s_android_app_id", "app");
    Manifest("s_android_interstitial_ad_unit_id", "slot-is");
    Manifest("s_android_rewarded_video_ad_unit_id", "slot-rv");
    Manifest("s_android_banner_ad_unit_id", "slot-bn");
    auto monitor = Started();
    // Drops the Start entry, leaving the requests alone in the list.
    m_Bidding->ClearCalls();
    Await(LoadInterstitial(*monitor, "is-1"));
    Await(LoadInterstitial(*monitor, "is-1"));  // a second load asks for nothing
    // An error ends the wait just as a bid does. The load goes on and the unit gets
    // amazon_ad_error in place of amazon_ad_response.
    m_Bidding->SetOutcome(Outcome::Error);
    Await(LoadRewarded(*monitor, "rv-1"));
    m_Bidding->SetOutcome(Outcome::Bid);
    Await(LoadBanner(*monitor, "bn-1"));
    Await(LoadBanner(*monitor, "bn-1"));  // banners ask at every load
    EXPECT_EQ(m_Bidding->Calls(),
              (std::vector<std::string>{"Send VideoAdRequest 320x480 slot-is", "Send VideoAdRequest 320x480 slot-rv",
                                        "Send BannerAdRequest 320x50 slot-bn", "Send BannerAdRequest 320x50 slot-bn"}));
    // The parameters match the requests one for one: the second interstitial load adds neither,
    // while the second banner load adds both again.
    EXPECT_EQ(m_Plugin->Calls(),
              (std::vector<std::string>{"SetLocalExtraParameter Interstitial is-1 amazon_ad_response=bid-slot-is",
                                        "SetLocalExtraParameter Rewarded rv-1 amazon_ad_error=no fill for slot-rv",
                                        "SetBannerLocalExtraParameter bn-1 amazon_ad_response=bid-slot-bn",
                                        "SetBannerLocalExtraParameter bn-1 amazon_ad_response=bid-slot-bn"}));
}

TEST_F(HeaderBiddingMonitorTest, AFirstLoadWithoutASlotIsRecordedSoTheUnitIsNeverAskedForAgain) {
    Manifest("s_android_app_id", "app");
    auto monitor = Started();
    Await(LoadRewarded(*monitor, "rv-1"));
    EXPECT_EQ(LogCount(Logging::LogLevel::Trace, "Cannot find rewarded video ad unit id in manifest. Skipping load..."), 1u);
    // The slot arrives after the unit's first load has been recorded. The next load of rv-1 still
    // sends nothing, so a slot has to be in the manifest before the first load.
    Manifest("s_android_rewarded_video_ad_unit_id", "slot-rv");
    Await(LoadRewarded(*monitor, "rv-1"));
    EXPECT_EQ(m_Bidding->CountCalls("Send"), 0u);
    Await(LoadBanner(*monitor, "bn-1"));
    EXPECT_EQ(LogCount(Logging::LogLevel::Trace, "Cannot find banner ad unit id in manifest. Skipping load..."), 1u);
}

TEST_F(HeaderBiddingMonitorTest, ABidThePluginNeverAnswersEndsAfterTheTimeLimitAsAnError) {
    Manifest("s_android_app_id", "app");
    Manifest("s_android_banner_ad_unit_id", "slot-bn");
    auto monitor = Started();
    // Manual leaves the request open until the test answers it, so the load can be observed while
    // it waits.
    m_Bidding->SetOutcome(Outcome::Manual);
    auto load = LoadBanner(*monitor, "bn-1");
    Pump();
    EXPECT_FALSE(load.IsCompleted()) << "the load waits for the bid";
    // Advancing by exactly the limit is enough, so the limit itself already counts as timed out.
    m_Clock->Advance(AmazonAdMonitor::c_BidTimeLimit);
    Await(load);
    EXPECT_EQ(m_Plugin->Calls(),
              std::vector<std::string>{"SetBannerLocalExtraParameter bn-1 amazon_ad_error=Bid request timed out"});
    // A late answer changes nothing.
    EXPECT_TRUE(m_Bidding->AnswerWithBid("late"));
    // Gives the late answer a chance to run. Without this the count below would be 1 simply
    // because nothing had been processed yet.
    Pump();
    EXPECT_EQ(m_Plugin->Calls().size(), 1u);
}

TEST_F(HeaderBiddingMonitorTest, TheBidIsSetBeforeTheMediationPluginLoads) {
    Manifest("s_android_app_id", "app");
    Manifest("s_android_interstitial_ad_unit_id", "slot-is");
    auto provider = std::make_shared<ApplovinMaxInterstitialAdProvider>(
        m_Logger, m_Initializer, MakeAnalytics(RavuvEvora::Orbix::AdType::Interstitial),
        std::vector<std::shared_ptr<IInterstitialAdMonitor>>{Make()}, m_Plugin);
    // The provider initialises its monitors, which starts the bidding here. Started() isn't used
    // for that reason.
    Await(provider->InitializeAsync());
    m_Bidding->SetOutcome(Outcome::Manual);
    auto load = provider->LoadAdAsync("is-1");
    Pump();
    EXPECT_EQ(m_Plugin->CountCalls("Load"), 0u) << "the plugin loads only once the bid is answered";
    ASSERT_TRUE(m_Bidding->AnswerWithBid("the-bid"));
    // Several steps lie between the bid and the plugin's load, so the main thread is pumped until
    // the load call appears.
    ASSERT_TRUE(outpost::test::PumpUntil([&] { return m_Plugin->CountCalls("Load") == 1; }));
    auto calls = m_Plugin->Calls();
    auto bid = std::find(calls.begin(), calls.end(), "SetLocalExtraParameter Interstitial is-1 amazon_ad_response=the-bid");
    auto loadCall = std::find(calls.begin(), calls.end(), "Load Interstitial is-1");
    ASSERT_NE(bid, calls.end());
    // Both iterators point into the same local list, so the smaller one is the earlier call. The
    // parameter has to be there by the time the plugin loads.
    EXPECT_LT(bid, loadCall);
    m_Plugin->CompleteLoad(platform::MediationFormat::Interstitial, "is-1");
    EXPECT_TRUE(Await(load));
}

// The build manifest the game ships carries the header-bidding keys a publisher sets, so the
// monitor runs over the plugin on a device: started once, a bid asked for at every load.
TEST_F(HeaderBiddingMonitorTest, TheShippedManifestStartsTheBiddingAndGivesEveryFormatItsSlot) {
    UseManifestFolder(std::filesystem::path(OUTPOST_CONTENT_DIR) / "Resources");
    for (const auto& [platform, prefix] : {std::pair{Foundation::TargetRuntimePlatform::Android, "s_android_"},
                                           std::pair{Foundation::TargetRuntimePlatform::IOs, "s_ios_"}}) {
        SCOPED_TRACE(prefix);
        // The platform decides which prefix is read, so it is set before the monitor starts.
        UseDevice(platform);
        m_Bidding->ClearCalls();
        std::string appId;
        ASSERT_TRUE(OrbixManifestConfiguration::TryGetString(appId, {"applovin_amazon", std::string(prefix) + "app_id"}));
        EXPECT_FALSE(appId.empty());
        // A new monitor for each platform. The record of units already asked for goes with the
        // monitor, so is-1 and rv-1 get their requests again in the second round.
        auto monitor = Started();
        ASSERT_TRUE(monitor->IsInitialized());
        Await(LoadBanner(*monitor, "bn-1"));
        Await(LoadInterstitial(*monitor, "is-1"));
        Await(LoadRewarded(*monitor, "rv-1"));
        // Start stands alone, without logging or test mode, because the fixture left the debug
        // flag off.
        std::vector<std::string> expected = {"Start " + appId};
        // The pairs must stay in the order of the loads above, since the call lists are compared
        // entry by entry.
        for (const auto& [key, request] : {std::pair{"banner_ad_unit_id", "BannerAdRequest 320x50 "},
                                           std::pair{"interstitial_ad_unit_id", "VideoAdRequest 320x480 "},
                                           std::pair{"rewarded_video_ad_unit_id", "VideoAdRequest 320x480 "}}) {
            std::string slot;
            ASSERT_TRUE(OrbixManifestConfiguration::TryGetString(slot, {"applovin_amazon", std::string(prefix) + key}));
            EXPECT_FALSE(slot.empty());
            expected.push_back(std::string("Send ") + request + slot);
        }
        EXPECT_EQ(m_Bidding->Calls(), expected);
    }
}

}  // namespace
