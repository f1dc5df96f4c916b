#include <gtest/gtest.h>

#include "platform/tasks/ManualClock.h"
#include "sdk/ads/Facade/MediationAdverts.h"
#include "sdk/ads/Providers/ApplovinMaxBannerAdProvider.h"
#include "sdk/ads/Providers/MaxFullScreenAdProvider.h"
#include "sdk/foundation/Orbix/Events.h"
#include "sdk/foundation/Orbix/Orbix.h"
#include "support/sdk/MediationFixture.h"

using namespace Nuvio::Sdk;
using namespace Nuvio::Sdk::MediationMax;
using platform::MediationFormat;
using Plugin = platform::ScriptableMediationPlugin;
using namespace std::chrono_literals;

namespace {

// The game's advert calls through the facade down to the scriptable plugin.
class MediationAdvertsTest : public Testing::MediationFixture {
protected:
    void SetUp() override {
        MediationFixture::SetUp();
        Ads::RegisterWaterfallConfigs();
        nlohmann::json catalogue = {
            {"sdk-max-ad-load-event", {{"IsSendingAllowed", true}, {"ShouldSendDiagnosticData", false}}},
            {"sdk-ads-rewarded-waterfall",
             {{"MaxWaterfallAttempts", 2}, {"ExtraLoadAttempts", 0}, {"ExtraLoadDelay", {{"InitialValue", 500}, {"GrowthRate", 1}}},
              {"Ads", {{{"AdUnitId", "rv1"}, {"IsHighValue", true}}, {{"AdUnitId", "rv2"}}}}}},
            {"sdk-ads-interstitial-waterfall", {{"Ads", {{{"AdUnitId", "is1"}, {"IsHighValue", true}}}}}},
            {"sdk-ads-banner-waterfall", {{"MaxWaterfallAttempts", 1}, {"ExtraLoadAttempts", 0}, {"Ads", {{{"AdUnitId", "bn1"}}}}}},
        };
        m_Service = MakeService(catalogue.dump(), {});
        auto rewarded = std::make_shared<ApplovinMaxRewardedAdProvider>(
            m_Logger, m_Initializer, MakeAnalytics(RavuvEvora::Orbix::AdType::RewardedVideo),
            std::vector<std::shared_ptr<IRewardedAdMonitor>>{m_Monitor}, m_Plugin);
        auto interstitial = std::make_shared<ApplovinMaxInterstitialAdProvider>(
            m_Logger, m_Initializer, MakeAnalytics(RavuvEvora::Orbix::AdType::Interstitial),
            std::vector<std::shared_ptr<IInterstitialAdMonitor>>{m_Monitor}, m_Plugin);
        auto banner = std::make_shared<ApplovinMaxBannerAdProvider>(
            m_Logger, m_Initializer, MakeAnalytics(RavuvEvora::Orbix::AdType::Banner),
            std::vector<std::shared_ptr<IBannerAdMonitor>>{m_Monitor}, m_Plugin);
        m_Adverts = std::make_unique<Ads::MediationAdverts>(rewarded, interstitial, banner, *m_Service, m_Logger, m_Clock);
    }
    void TearDown() override {
        RavuvEvora::Orbix::Orbix::SetAds(nullptr);
        RavuvEvora::Orbix::Events::ClearAll();
        m_Adverts.reset();
        MediationFixture::TearDown();
    }
    void Install() {
        Testing::Await(m_Adverts->InitializeAsync());
        RavuvEvora::Orbix::Orbix::SetAds(m_Adverts->Facade());
        RavuvEvora::Orbix::NuvioBridge::Instance().CompleteInitialization();
        Pump();
    }
    void Advance(platform::Duration d) {
        m_Clock->Advance(d);
        Pump();
    }

    std::shared_ptr<platform::ManualClock> m_Clock = std::make_shared<platform::ManualClock>();
    std::unique_ptr<Ads::MediationAdverts> m_Adverts;
};

TEST_F(MediationAdvertsTest, InitialisationRunsTheFormatsInOrderAndStartsTheirLoads) {
    Install();
    EXPECT_EQ(m_Monitor->Count("Initialize"), 3u);
    EXPECT_EQ(m_Plugin->CountCalls("Load Rewarded rv1"), 1u);
    EXPECT_EQ(m_Plugin->CountCalls("Load Interstitial is1"), 1u);
    EXPECT_EQ(m_Plugin->CountCalls("CreateBanner"), 0u);  // the banner waits for the game
}

TEST_F(MediationAdvertsTest, TheWaterfallTriesTheUnitsInOrderThenWaitsBeforeTheNextRound) {
    Install();
    m_Plugin->FailLoad(MediationFormat::Rewarded, "rv1");
    Pump();
    EXPECT_EQ(m_Plugin->CountCalls("Load Rewarded rv2"), 1u);
    m_Plugin->FailLoad(MediationFormat::Rewarded, "rv2");
    Pump();
    EXPECT_EQ(m_Plugin->CountCalls("Load Rewarded rv1"), 1u);  // the next round waits 500 ms
    Advance(499ms);
    EXPECT_EQ(m_Plugin->CountCalls("Load Rewarded rv1"), 1u);
    Advance(1ms);
    EXPECT_EQ(m_Plugin->CountCalls("Load Rewarded rv1"), 2u);
    m_Plugin->CompleteLoad(MediationFormat::Rewarded, "rv1");
    Pump();
    EXPECT_TRUE(RavuvEvora::Orbix::Orbix::Ads()->Rewarded().IsAdAvailable());
    EXPECT_EQ(m_Adverts->Rewarded()->LoadedAdUnit(), "rv1");
}

TEST_F(MediationAdvertsTest, ARewardedVideoFromTheGameReachesThePluginAndComesBackAsStaticEvents) {
    Install();
    std::vector<std::string> heard;
    RavuvEvora::Orbix::Events::onRewardedVideoAdRewardedEvent.Add(
        Foundation::Delegate<const RavuvEvora::Orbix::VideoAdReward&, const RavuvEvora::Orbix::AdInfo&>(
            [&](const RavuvEvora::Orbix::VideoAdReward& r, const RavuvEvora::Orbix::AdInfo& info) {
                heard.push_back("rewarded " + info.ToString() + " " + r.rewardName);
            }));
    RavuvEvora::Orbix::Events::onRewardedVideoAdClosedEvent.Add(
        Foundation::Delegate<const RavuvEvora::Orbix::AdInfo&>([&](const RavuvEvora::Orbix::AdInfo& info) {
            heard.push_back("closed " + info.PlacementId);
        }));
    m_Plugin->CompleteLoad(MediationFormat::Rewarded, "rv1");
    Pump();
    m_Plugin->SetShowOutcome(MediationFormat::Rewarded, Plugin::ShowOutcome::Complete);
    RavuvEvora::Orbix::Orbix::Ads()->Rewarded().ShowAd("Desk");
    Pump();
    EXPECT_EQ(m_Plugin->CountCalls("Show Rewarded rv1 Desk cd:rv1:Desk"), 1u);
    EXPECT_EQ(heard, (std::vector<std::string>{"rewarded [RewardedVideo - rv1 - Default] coins", "closed rv1"}));
    EXPECT_EQ(m_Plugin->CountCalls("Load Rewarded rv1"), 2u);  // the next advert is loading
}

TEST_F(MediationAdvertsTest, AnInterstitialAskedWithoutAnAdvertFailsAtOnce) {
    Install();
    std::vector<std::string> failed;
    RavuvEvora::Orbix::Events::onInterstitialAdShowFailedEvent.Add(
        Foundation::Delegate<const RavuvEvora::Orbix::AdInfo&>([&](const RavuvEvora::Orbix::AdInfo& info) {
            failed.push_back(info.ToString());
        }));
    RavuvEvora::Orbix::Orbix::Instance().ShowInterstitial("Default");
    Pump();
    EXPECT_EQ(failed.size(), 1u);
    EXPECT_EQ(m_Plugin->CountCalls("Show Interstitial"), 0u);

    m_Plugin->CompleteLoad(MediationFormat::Interstitial, "is1");
    Pump();
    EXPECT_TRUE(RavuvEvora::Orbix::Orbix::Instance().IsHighValueInterstitialAvailable());
    RavuvEvora::Orbix::Orbix::Instance().ShowInterstitial("MissionCompletedISTrigger");
    EXPECT_EQ(m_Plugin->CountCalls("Show Interstitial is1 MissionCompletedISTrigger"), 1u);
}

TEST_F(MediationAdvertsTest, ABannerUnitThatFailedIsDestroyedBeforeItIsTriedAgain) {
    Install();
    auto& banner = RavuvEvora::Orbix::Orbix::Ads()->Banner();
    std::vector<std::string> events;
    banner.Events().AdLoaded.Add(Foundation::Delegate<const Ads::IAdInfo&>(
        [&](const Ads::IAdInfo& info) { events.push_back("loaded " + info.AdUnitId()); }));
    banner.Events().AdLoadFailed.Add(
        Foundation::Delegate<const Ads::IAdInfo&>([&](const Ads::IAdInfo&) { events.push_back("failed"); }));
    banner.LoadAd("default");
    m_Plugin->FailBannerLoad("bn1");
    Pump();
    EXPECT_EQ(events, (std::vector<std::string>{"failed"}));
    Advance(500ms);
    EXPECT_EQ(m_Plugin->CountCalls("DestroyBanner bn1"), 1u);
    EXPECT_EQ(m_Plugin->CountCalls("CreateBanner bn1"), 2u);
    m_Plugin->CompleteBannerLoad("bn1");
    Pump();
    EXPECT_EQ(events, (std::vector<std::string>{"failed", "loaded bn1"}));
    EXPECT_EQ(m_Logger->Count(Logging::LogLevel::Error, "Exception while loading a banner ad."), 0u);

    m_Plugin->SetBannerLayout("bn1", {0, 590, 360, 50});  // docked at the bottom
    m_Plugin->SetScreenDensity(3);
    RavuvEvora::Orbix::Orbix::Instance().ShowBanner();
    EXPECT_TRUE(m_Plugin->IsBannerShown("bn1"));
    EXPECT_EQ(banner.GetAdRect(), (Ads::AdRect{0, 0, 1080, 150}));
    RavuvEvora::Orbix::Orbix::Instance().DestroyBanner();
    EXPECT_FALSE(m_Plugin->IsBannerCreated("bn1"));
    EXPECT_EQ(banner.GetAdRect(), Ads::AdRect{});
}

}  // namespace
