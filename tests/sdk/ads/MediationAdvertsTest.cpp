/*
 * Drives adverts from the game's static calls, through the facade and three providers, down to a
 * scripted plugin, and checks the plugin calls, static events and tracked revenue that result. A
 * test scripts what the plugin answers, and Pump then runs the queued main-thread work that
 * carries the answer back up. Time comes from a manual clock, so waits between load rounds pass
 * when a test moves it. The order matters: Build creates the facade, Install starts and publishes
 * it, a load must complete before a show can succeed, and TearDown clears the static state that
 * would otherwise reach the next test.
 */
#include <gtest/gtest.h>

#include <tuple>

#include "platform/tasks/ManualClock.h"
#include "sdk/ads/Facade/MediationAdverts.h"
#include "sdk/ads/Providers/ApplovinMaxBannerAdProvider.h"
#include "sdk/ads/Providers/MaxFullScreenAdProvider.h"
#include "sdk/foundation/Orbix/AnalyticsEventTracker.h"
#include "sdk/foundation/Orbix/Events.h"
#include "sdk/foundation/Orbix/Orbix.h"
#include "support/sdk/MediationFixture.h"

using namespace Nuvio::Sdk;
using namespace Nuvio::Sdk::MediationMax;
using platform::MediationFormat;
using Plugin = platform::ScriptableMediationPlugin;

namespace platform {
// Test output names the delivery of a case.
inline void PrintTo(ScriptableMediationPlugin::Delivery _Delivery, std::ostream* _Out) {
    *_Out << (_Delivery == ScriptableMediationPlugin::Delivery::CallingThread ? "on the calling thread" : "on the plugin's thread");
}
}  // namespace platform
using namespace std::chrono_literals;

namespace {

// The game's advert calls through the facade down to the scriptable plugin.
class MediationAdvertsTest : public Testing::MediationFixture {
protected:
    // The base fixture is set up first because Build uses its logger, plugin and monitor. A test
    // that needs other wiring may call Build again, which replaces both m_Service and m_Adverts.
    void SetUp() override {
        MediationFixture::SetUp();
        Build("rv1", "rv2", "is1", "bn1");
    }
    // The facade over the three mediation providers, with these ad units in the waterfalls.
    void Build(const std::string& rv1, const std::string& rv2, const std::string& is1, const std::string& bn1) {
        Ads::RegisterWaterfallConfigs();
        // The JSON library reads a braced list of string-keyed pairs as an object and other lists
        // as an array, so the extra braces around the Ads entries make them a list of units. The
        // rewarded entry fixes the timing the tests rely on: two units, no extra attempts, then a
        // wait of 500 ms that does not grow because its rate is 1.
        nlohmann::json catalogue = {
            {"sdk-max-ad-load-event", {{"IsSendingAllowed", true}, {"ShouldSendDiagnosticData", false}}},
            {"sdk-ads-rewarded-waterfall",
             {{"MaxWaterfallAttempts", 2}, {"ExtraLoadAttempts", 0}, {"ExtraLoadDelay", {{"InitialValue", 500}, {"GrowthRate", 1}}},
              {"Ads", {{{"AdUnitId", rv1}, {"IsHighValue", true}}, {{"AdUnitId", rv2}}}}}},
            {"sdk-ads-interstitial-waterfall", {{"Ads", {{{"AdUnitId", is1}, {"IsHighValue", true}}}}}},
            {"sdk-ads-banner-waterfall", {{"MaxWaterfallAttempts", 1}, {"ExtraLoadAttempts", 0}, {"Ads", {{{"AdUnitId", bn1}}}}}},
        };
        m_Service = MakeService(catalogue.dump(), {});
        // The three providers share the logger, initializer, monitor and plugin; just the ad type
        // of their analytics differs. m_Init is read here, so a test that swaps the initializer
        // has to do it before calling Build.
        auto rewarded = std::make_shared<ApplovinMaxRewardedAdProvider>(
            m_Logger, m_Init, MakeAnalytics(RavuvEvora::Orbix::AdType::RewardedVideo),
            std::vector<std::shared_ptr<IRewardedAdMonitor>>{m_Monitor}, m_Plugin);
        auto interstitial = std::make_shared<ApplovinMaxInterstitialAdProvider>(
            m_Logger, m_Init, MakeAnalytics(RavuvEvora::Orbix::AdType::Interstitial),
            std::vector<std::shared_ptr<IInterstitialAdMonitor>>{m_Monitor}, m_Plugin);
        auto banner = std::make_shared<ApplovinMaxBannerAdProvider>(
            m_Logger, m_Init, MakeAnalytics(RavuvEvora::Orbix::AdType::Banner),
            std::vector<std::shared_ptr<IBannerAdMonitor>>{m_Monitor}, m_Plugin);
        // The fixture keeps no pointer to the providers after this, so resetting m_Adverts gives
        // up its one handle on them. The release tests depend on that.
        m_Adverts = std::make_shared<Ads::MediationAdverts>(rewarded, interstitial, banner, *m_Service, m_Logger, m_Clock);
    }
    void TearDown() override {
        // The static entry point holds the facade as well, so it lets go before the fixture does.
        // Otherwise the facade would outlive this test.
        RavuvEvora::Orbix::Orbix::SetAds(nullptr);
        // The handlers added by the tests capture local vectors by reference. Those are gone by
        // now, so a handler left registered would write to dead memory when a later test raises
        // the event.
        RavuvEvora::Orbix::Events::ClearAll();
        m_Adverts.reset();
        MediationFixture::TearDown();
    }
    // Takes the built facade to the state the game sees. Initialization is awaited first, then the
    // facade is published, and the bridge announces completion last, so that work triggered by the
    // announcement can already reach Ads(). The final Pump runs what these steps queued.
    void Install() {
        Testing::Await(m_Adverts->InitializeAsync());
        RavuvEvora::Orbix::Orbix::SetAds(m_Adverts->Facade());
        RavuvEvora::Orbix::NuvioBridge::Instance().CompleteInitialization();
        Pump();
    }
    // Moving the clock makes waits due, and the Pump after it runs the work that follows them.
    // Without the Pump, a retry that is due might not have reached the plugin when the test counts
    // calls.
    void Advance(platform::Duration d) {
        m_Clock->Advance(d);
        Pump();
    }

    // Shared with the facade by Build. It stands still between calls to Advance, which lets a test
    // check both sides of a limit exactly, such as 499 ms and 500 ms.
    std::shared_ptr<platform::ManualClock> m_Clock = std::make_shared<platform::ManualClock>();
    std::shared_ptr<Ads::MediationAdverts> m_Adverts;
    // What starts the plugin for the three providers.
    std::shared_ptr<IMaxInitializer> m_Init = m_Initializer;
};

TEST_F(MediationAdvertsTest, InitialisationRunsTheFormatsInOrderAndStartsTheirLoads) {
    Install();
    // One monitor sits in all three providers, so its count is three and not one.
    EXPECT_EQ(m_Monitor->Count("Initialize"), 3u);
    EXPECT_EQ(m_Plugin->CountCalls("Load Rewarded rv1"), 1u);
    EXPECT_EQ(m_Plugin->CountCalls("Load Interstitial is1"), 1u);
    EXPECT_EQ(m_Plugin->CountCalls("CreateBanner"), 0u);  // the banner waits for the game
}

TEST_F(MediationAdvertsTest, TheWaterfallTriesTheUnitsInOrderThenWaitsBeforeTheNextRound) {
    Install();
    // Install has already asked for rv1. Its failure moves the waterfall to rv2 in the same round
    // without a wait, so a Pump is enough and the clock stays put.
    m_Plugin->FailLoad(MediationFormat::Rewarded, "rv1");
    Pump();
    EXPECT_EQ(m_Plugin->CountCalls("Load Rewarded rv2"), 1u);
    m_Plugin->FailLoad(MediationFormat::Rewarded, "rv2");
    Pump();
    EXPECT_EQ(m_Plugin->CountCalls("Load Rewarded rv1"), 1u);  // the next round waits 500 ms
    // The wait configured in Build is 500 ms. After 499 the count of rv1 loads is still 1, and the
    // one millisecond that follows brings it to 2. A wait that ended early would fail the first
    // check, a late one the second.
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
    // Both handlers write to the same vector, so the comparison below also fixes the order: the
    // reward is heard before the close.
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
    // The outcome is set before ShowAd because the plugin by default delivers its callbacks inside
    // the show call. Set afterwards, it would come too late for this show.
    m_Plugin->SetShowOutcome(MediationFormat::Rewarded, Plugin::ShowOutcome::Complete);
    RavuvEvora::Orbix::Orbix::Ads()->Rewarded().ShowAd("Desk");
    Pump();
    // The placement Desk given by the game travels down to the plugin. The events coming back are
    // different: their PlacementId holds the ad unit, which is why the close is heard as rv1.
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
    // Install has requested is1, but the plugin has not answered yet, so there is no advert to
    // show. The game gets one failure event and the plugin sees no show call; the request is not
    // kept for when the load completes.
    RavuvEvora::Orbix::Orbix::Instance().ShowInterstitial("Default");
    Pump();
    EXPECT_EQ(failed.size(), 1u);
    EXPECT_EQ(m_Plugin->CountCalls("Show Interstitial"), 0u);

    m_Plugin->CompleteLoad(MediationFormat::Interstitial, "is1");
    Pump();
    // True because the catalogue in Build marks is1 with IsHighValue.
    EXPECT_TRUE(RavuvEvora::Orbix::Orbix::Instance().IsHighValueInterstitialAvailable());
    RavuvEvora::Orbix::Orbix::Instance().ShowInterstitial("MissionCompletedISTrigger");
    // There is no Pump between the request and this check, so the plugin has to be called before
    // ShowInterstitial returns.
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
    // Unlike the full-screen formats, the banner is not loaded by Install. This call makes the
    // first CreateBanner for bn1.
    banner.LoadAd("default");
    m_Plugin->FailBannerLoad("bn1");
    Pump();
    EXPECT_EQ(events, (std::vector<std::string>{"failed"}));
    // The banner waterfall has a single unit and one attempt, so one failure ends the round. Its
    // catalogue entry names no ExtraLoadDelay, so this step relies on the default wait being no
    // longer than 500 ms.
    Advance(500ms);
    // One destroy and two creates for the same unit: the first create came from LoadAd, the second
    // from the retry.
    EXPECT_EQ(m_Plugin->CountCalls("DestroyBanner bn1"), 1u);
    EXPECT_EQ(m_Plugin->CountCalls("CreateBanner bn1"), 2u);
    m_Plugin->CompleteBannerLoad("bn1");
    Pump();
    EXPECT_EQ(events, (std::vector<std::string>{"failed", "loaded bn1"}));
    // A load that the plugin reports as failed is an ordinary result for the waterfall, so it must
    // not show up as an exception in the log.
    EXPECT_EQ(m_Logger->Count(Logging::LogLevel::Error, "Exception while loading a banner ad."), 0u);

    m_Plugin->SetBannerLayout("bn1", {0, 590, 360, 50});  // docked at the bottom
    // The rectangle is expected in pixels: 360 x 3 = 1080 wide and 50 x 3 = 150 high. The offset
    // of 590 is not carried over, so the position is 0, 0 although the banner is docked lower
    // down.
    m_Plugin->SetScreenDensity(3);
    RavuvEvora::Orbix::Orbix::Instance().ShowBanner();
    EXPECT_TRUE(m_Plugin->IsBannerShown("bn1"));
    EXPECT_EQ(banner.GetAdRect(), (Ads::AdRect{0, 0, 1080, 150}));
    RavuvEvora::Orbix::Orbix::Instance().DestroyBanner();
    EXPECT_FALSE(m_Plugin->IsBannerCreated("bn1"));
    // Once the banner is destroyed, the size of the previous one must not linger.
    EXPECT_EQ(banner.GetAdRect(), Ads::AdRect{});
}

// Every revenue the providers report, as the bridge tracked it.
class RevenueLog {
public:
    // The static event keeps a pointer to this object, so an instance has to stay where it was
    // built. A copy would not be subscribed itself.
    RevenueLog() { RavuvEvora::Orbix::AnalyticsEventTracker::EventTracked.Add(this, &RevenueLog::OnTracked); }
    // Has to name the same object and method as the constructor did. Without the removal, the next
    // tracked event would call into a log that no longer exists.
    ~RevenueLog() { RavuvEvora::Orbix::AnalyticsEventTracker::EventTracked.Remove(this, &RevenueLog::OnTracked); }
    void OnTracked(const RavuvEvora::Orbix::AnalyticsEventTracker::AnalyticsEvent& e) {
        // The tracker reports other events through the same channel. Filtering by name lets the
        // tests count revenues exactly.
        if (e.EventName() == "ad_revenue") tracked.push_back(e.GetData());
    }
    std::vector<nlohmann::ordered_json> tracked;
};

TEST_F(MediationAdvertsTest, ARevenueThePluginCouldNotTellIsTrackedAsZeroWithPrecisionError) {
    Install();
    RevenueLog revenues;
    // Set before the load completes, so the value is in place whichever callback carries it. A
    // negative revenue stands for an unknown amount and must not be passed on as -1.
    m_Plugin->m_AdInfo.Revenue = -1;
    m_Plugin->CompleteLoad(MediationFormat::Interstitial, "is1");
    Pump();
    m_Plugin->SetShowOutcome(MediationFormat::Interstitial, Plugin::ShowOutcome::Complete);
    RavuvEvora::Orbix::Orbix::Ads()->Interstitial().ShowAd("Default");
    Pump();
    // An assertion, not an expectation, because the next lines index the first entry and reading
    // it from an empty vector is undefined.
    ASSERT_EQ(revenues.tracked.size(), 1u);
    EXPECT_EQ(revenues.tracked[0]["revenue"], 0.0);
    EXPECT_EQ(revenues.tracked[0]["precision"], "error");
    EXPECT_EQ(revenues.tracked[0]["ad_unit_id"], "is1");
}

// The plugin's start, answered when the test says.
class PendingInitializer final : public IMaxInitializer {
public:
    // Every call returns the task of the same source, so the three providers wait on one start and
    // a single TrySetResult answers them together.
    platform::Task<void> Initialize() override { return m_Started->GetTask(); }
    std::shared_ptr<platform::TaskCompletionSource<void>> m_Started = std::make_shared<platform::TaskCompletionSource<void>>();
};

TEST_F(MediationAdvertsTest, AdvertsReleasedWhileThePluginStillStartsAreFreed) {
    auto pending = std::make_shared<PendingInitializer>();
    // Comes before Build, which hands m_Init to the providers. The facade made in SetUp still used
    // the normal initializer and is replaced here.
    m_Init = pending;
    Build("rv1", "rv2", "is1", "bn1");
    // The task is kept and not awaited, since it cannot finish until the test answers the start.
    auto initialization = m_Adverts->InitializeAsync();
    Pump();
    EXPECT_FALSE(initialization.IsCompleted());
    std::weak_ptr<Ads::PolicyBasedRewardedAds> rewarded = m_Adverts->Rewarded();
    std::weak_ptr<Ads::MediationAdverts> adverts = m_Adverts;
    // Install was not called, so the static entry point holds no reference and this is the last
    // owner the test knows of. The two checks that follow then prove that the suspended
    // initialization does not keep the facade or its rewarded part alive.
    m_Adverts.reset();
    EXPECT_TRUE(rewarded.expired());
    EXPECT_TRUE(adverts.expired());
    // The start that comes later finds nothing to go on with.
    pending->m_Started->TrySetResult();
    Pump();
    // The late answer still ends the task without an error, although the objects it was started
    // for are gone, and no load is sent to the plugin.
    EXPECT_TRUE(initialization.IsCompletedSuccessfully());
    EXPECT_EQ(m_Plugin->CountCalls("Load"), 0u);
}

TEST_F(MediationAdvertsTest, TheRewardedFacadeIsFreedOnceNothingHoldsIt) {
    Install();
    // A full load and show comes first, so that the callbacks and the follow-up load have been set
    // up. A strong reference captured in one of them would keep a facade alive and fail the checks
    // at the end.
    m_Plugin->CompleteLoad(MediationFormat::Rewarded, "rv1");
    Pump();
    m_Plugin->SetShowOutcome(MediationFormat::Rewarded, Plugin::ShowOutcome::Complete);
    RavuvEvora::Orbix::Orbix::Ads()->Rewarded().ShowAd("Desk");
    Pump();
    std::weak_ptr<Ads::PolicyBasedRewardedAds> rewarded = m_Adverts->Rewarded();
    std::weak_ptr<Ads::PolicyBasedInterstitialAds> interstitial = m_Adverts->Interstitial();
    std::weak_ptr<Ads::PolicyBasedBannerAdProvider> banner = m_Adverts->Banner();
    RavuvEvora::Orbix::Orbix::SetAds(nullptr);
    m_Adverts.reset();
    // Queued work may still hold a reference, so it is run before the weak pointers are checked.
    Pump();
    EXPECT_TRUE(rewarded.expired());
    EXPECT_TRUE(interstitial.expired());
    EXPECT_TRUE(banner.expired());
}

// A show whose callbacks the plugin delivers inside the show call (its default) or from its
// own thread. The ad units are long enough to live on the heap, so that a read of a released
// one is seen by the address sanitizer.
enum class ShownFormat { Rewarded, Interstitial, Banner };
using ShowCase = std::tuple<ShownFormat, Plugin::Delivery>;
// googletest finds this by argument-dependent lookup, so it has to stay in the same namespace as
// ShownFormat.
void PrintTo(ShownFormat _Format, std::ostream* _Out) {
    *_Out << (_Format == ShownFormat::Rewarded ? "rewarded" : _Format == ShownFormat::Interstitial ? "interstitial" : "banner");
}

class AdvertShowTest : public MediationAdvertsTest, public ::testing::WithParamInterface<ShowCase> {
protected:
    // The shortest unit used by this fixture has 28 characters, more than the common standard
    // libraries store inside the string object itself.
    static constexpr const char* c_Rewarded = "rewarded-unit-0123456789abcdef";
    static constexpr const char* c_Interstitial = "interstitial-unit-0123456789abcdef";
    static constexpr const char* c_Banner = "banner-unit-0123456789abcdef";

    void SetUp() override {
        // Calls the base of the base on purpose. MediationAdvertsTest::SetUp would first build a
        // facade with the short units, just to have it replaced.
        MediationFixture::SetUp();
        Build(c_Rewarded, "rewarded-unit-second-0123456789", c_Interstitial, c_Banner);
    }
    // Until the plugin thread and the main-thread queue are both idle.
    void Settle() {
        // Running main-thread work can make the plugin queue new callbacks, so one flush and one
        // Pump are not enough. The loop ends when a Pump after a flush ran nothing. The limit of
        // ten rounds keeps callbacks that trigger each other from hanging the test.
        for (int i = 0; i < 10; ++i) {
            m_Plugin->Flush();
            if (Pump() == 0) return;
        }
    }
};

TEST_P(AdvertShowTest, AShownAdvertReportsItsOutcomeAndRevenueWithItsAdUnit) {
    const auto [format, delivery] = GetParam();
    Install();
    // Set after Install, so the start runs with the default delivery and the case affects the load
    // and the show.
    m_Plugin->SetDelivery(delivery);
    RevenueLog revenues;
    std::vector<std::string> heard;
    // One delegate listens to both full-screen formats, so an event raised for the wrong format
    // would also end up in the list.
    const Foundation::Delegate<const RavuvEvora::Orbix::AdInfo&> closed(
        [&](const RavuvEvora::Orbix::AdInfo& info) { heard.push_back("closed " + info.PlacementId); });
    RavuvEvora::Orbix::Events::onRewardedVideoAdClosedEvent.Add(closed);
    RavuvEvora::Orbix::Events::onInterstitialAdClosedEvent.Add(closed);
    auto& ads = *RavuvEvora::Orbix::Orbix::Ads();
    // Loads the full-screen unit and shows it through the game's facade.
    auto show = [&](auto& facade, MediationFormat pluginFormat) {
        m_Plugin->SetShowOutcome(pluginFormat, Plugin::ShowOutcome::Complete);
        m_Plugin->CompleteLoad(pluginFormat, pluginFormat == MediationFormat::Rewarded ? c_Rewarded : c_Interstitial);
        Settle();
        // A failed assertion leaves the lambda, not the test. It skips the show, and the revenue
        // check further down then stops the test.
        ASSERT_TRUE(facade.IsAdAvailable());
        facade.ShowAd("Desk");
    };
    std::string unit;
    switch (format) {
        case ShownFormat::Rewarded:
            unit = c_Rewarded;
            show(ads.Rewarded(), MediationFormat::Rewarded);
            break;
        case ShownFormat::Interstitial:
            unit = c_Interstitial;
            show(ads.Interstitial(), MediationFormat::Interstitial);
            break;
        case ShownFormat::Banner:
            unit = c_Banner;
            ads.Banner().LoadAd("Desk");
            m_Plugin->CompleteBannerLoad(unit);
            Settle();
            // Showing, hiding and showing again must give one revenue. If each show counted as an
            // impression, the size check below would find 2.
            ads.Banner().ShowAd();
            ads.Banner().HideAd();
            ads.Banner().ShowAd();  // one impression per load
            break;
    }
    // With delivery on the plugin's thread, the callbacks can arrive after ShowAd has returned, so
    // the results are read once both sides are idle.
    Settle();
    ASSERT_EQ(revenues.tracked.size(), 1u);
    EXPECT_EQ(revenues.tracked[0]["ad_unit_id"], unit);
    // The revenue the plugin reports when a test leaves m_AdInfo alone. A known amount passes
    // through unchanged with precision "exact".
    EXPECT_EQ(revenues.tracked[0]["revenue"], 0.01);
    EXPECT_EQ(revenues.tracked[0]["precision"], "exact");
    if (format == ShownFormat::Banner) {
        EXPECT_TRUE(m_Plugin->IsBannerShown(unit));
        EXPECT_TRUE(heard.empty());
    } else {
        EXPECT_EQ(heard, (std::vector<std::string>{"closed " + unit}));
        // The next advert of the format is loading.
        EXPECT_EQ(m_Plugin->CountCalls(std::string("Load ") + (format == ShownFormat::Rewarded ? "Rewarded " : "Interstitial ") + unit), 2u);
    }
}

// googletest accepts letters, digits and underscores in these names, so the readable texts of
// PrintTo, which contain spaces, cannot be used. A banner on the plugin's thread becomes
// BannerOnThePluginThread.
std::string ShowCaseName(const ::testing::TestParamInfo<ShowCase>& info) {
    const auto [format, delivery] = info.param;
    const char* f = format == ShownFormat::Rewarded ? "Rewarded" : format == ShownFormat::Interstitial ? "Interstitial" : "Banner";
    return std::string(f) + (delivery == Plugin::Delivery::CallingThread ? "OnTheCallingThread" : "OnThePluginThread");
}

// Three formats times two deliveries give six cases, and ShowCaseName gives each a distinct name,
// as googletest requires.
INSTANTIATE_TEST_SUITE_P(Formats, AdvertShowTest,
                         ::testing::Combine(::testing::Values(ShownFormat::Rewarded, ShownFormat::Interstitial, ShownFormat::Banner),
                                            ::testing::Values(Plugin::Delivery::CallingThread, Plugin::Delivery::PluginThread)),
                         ShowCaseName);

}  // namespace
