/*
 * Checks the path from an ad provider's outcome through the ads facade to the static events, and
 * from the older Orbix calls back to the providers. Scripted providers stand in for the plugins,
 * and listeners record each event as text so that order and content are compared together. The
 * state that matters is whether a facade is set and whether initialisation has completed; the
 * tests cover either one without the other. Outcomes raised on another thread wait for the
 * fixture's Pump.
 */
#include <gtest/gtest.h>

#include <thread>

#include "sdk/foundation/Ads/Adverts.h"
#include "sdk/foundation/Orbix/Events.h"
#include "sdk/foundation/Orbix/NuvioBridge.h"
#include "sdk/foundation/Orbix/Orbix.h"
#include "support/sdk/ScriptedAds.h"
#include "support/sdk/SdkTestFixture.h"

using namespace RavuvEvora::Orbix;
using Nuvio::Sdk::Testing::ScriptedAds;
using Nuvio::Sdk::Testing::ScriptedShow;

namespace {

class AdvertsTest : public Nuvio::Sdk::Testing::SdkTestFixture {};

struct AdListener {
    std::vector<std::string> heard;
    void OnClosed(const AdInfo& info) { heard.push_back("closed " + info.ToString()); }
    // Writes the placement name next to the AdInfo text, because the two can differ: the reward
    // names the placement passed to ShowAd while the AdInfo says Default.
    void OnRewarded(const VideoAdReward& r, const AdInfo& info) {
        heard.push_back("rewarded " + r.rewardName + " " + std::to_string(r.rewardAmount) + " " + r.placementName +
                        " " + info.ToString());
    }
    void OnFailed(const AdInfo& info) { heard.push_back("rv failed " + info.ToString()); }
    void OnInterShown(const AdInfo& info) { heard.push_back("inter shown " + info.ToString()); }
    void OnInterClosed(const AdInfo& info) { heard.push_back("inter closed " + info.ToString()); }
    void OnInterFailed(const AdInfo& info) { heard.push_back("inter failed " + info.ToString()); }
    void OnBanner(const AdInfo& info) { heard.push_back("banner " + info.ToString()); }
};

}  // namespace

TEST(AdInfo, TextFormNamesTheEnumerations) {
    struct Case {
        AdInfo info;
        const char* text;
    } cases[] = {
        {{"unit-1", AdType::Interstitial, AdPlacementType::Default}, "[Interstitial - unit-1 - Default]"},
        {{"", AdType::RewardedVideo, AdPlacementType::HighValue}, "[RewardedVideo -  - HighValue]"},
        {{"b", AdType::Banner, AdPlacementType::User}, "[Banner - b - User]"},
    };
    // An empty unit id is still printed in its place, which leaves two spaces between the dashes:
    // "[RewardedVideo -  - HighValue]".
    for (auto& c : cases) EXPECT_EQ(c.info.ToString(), c.text);
    // Leaving out the placement type must equal passing Default.
    EXPECT_EQ((AdInfo{"a", AdType::Banner}), (AdInfo{"a", AdType::Banner, AdPlacementType::Default}));
}

TEST(AdRevenueData, StartsEmpty) {
    AdRevenueData d;
    EXPECT_EQ(d.Revenue, 0.0);
    EXPECT_EQ(d.AdPlatform, "");
    EXPECT_EQ(d.PlacementId, "");
}

TEST_F(AdvertsTest, TheSameHandlerAddedTwiceRunsOnce) {
    AdListener listener;
    EXPECT_TRUE(Events::onRewardedVideoAdClosedEvent.Add(&listener, &AdListener::OnClosed));
    // These events refuse duplicates through plain Add, where a DelegateList keeps both and needs
    // AddUnique to refuse one.
    EXPECT_FALSE(Events::onRewardedVideoAdClosedEvent.Add(&listener, &AdListener::OnClosed));
    AdListener other;
    // The same method on another object is a different handler, so this one is accepted.
    Events::onRewardedVideoAdClosedEvent.Add(&other, &AdListener::OnClosed);
    Events::onRewardedVideoAdClosedEvent.Invoke(AdInfo{"u", AdType::RewardedVideo});
    EXPECT_EQ(listener.heard.size(), 1u);
    EXPECT_EQ(other.heard.size(), 1u);
}

TEST_F(AdvertsTest, ProviderOutcomesBecomeTheStaticEventsWithTheAdUnitKindAndDefaultPlacement) {
    ScriptedAds ads;
    ads.Install();
    AdListener l;
    Events::onRewardedVideoAdClosedEvent.Add(&l, &AdListener::OnClosed);
    Events::onRewardedVideoAdRewardedEvent.Add(&l, &AdListener::OnRewarded);
    Events::onRewardedVideoAdShowFailedEvent.Add(&l, &AdListener::OnFailed);
    Events::onInterstitialAdShowSucceededEvent.Add(&l, &AdListener::OnInterShown);
    Events::onInterstitialAdClosedEvent.Add(&l, &AdListener::OnInterClosed);
    Events::onInterstitialAdShowFailedEvent.Add(&l, &AdListener::OnInterFailed);
    Events::onBannerAdLoadedEvent.Add(&l, &AdListener::OnBanner);

    Orbix::Ads()->Rewarded().ShowAd("RV_Speed");
    // One completion gives two events, rewarded first and closed second. The interstitial's
    // Complete below likewise gives shown, then closed.
    ads.Rewarded->Complete("Speed", 2);
    ads.Rewarded->Fail();
    Orbix::Instance().ShowInterstitial("Inter_A");
    ads.Interstitial->Complete();
    ads.Interstitial->Fail();
    // Loading is enough to raise the banner event; no show call is needed.
    Orbix::Ads()->Banner().LoadAd("default");

    EXPECT_EQ(l.heard, (std::vector<std::string>{
                           "rewarded Speed 2 RV_Speed [RewardedVideo - rewarded-unit - Default]",
                           "closed [RewardedVideo - rewarded-unit - Default]",
                           "rv failed [RewardedVideo - rewarded-unit - Default]",
                           "inter shown [Interstitial - interstitial-unit - Default]",
                           "inter closed [Interstitial - interstitial-unit - Default]",
                           "inter failed [Interstitial - interstitial-unit - Default]",
                           "banner [Banner - banner-unit - Default]",
                       }));
}

TEST_F(AdvertsTest, OutcomesFromAPluginThreadArriveOnTheMainThreadAfterThePump) {
    ScriptedAds ads;
    ads.Install();
    AdListener l;
    Events::onRewardedVideoAdShowFailedEvent.Add(&l, &AdListener::OnFailed);
    // After the join the provider has already failed, so an empty list proves that the event is
    // held back for the main thread and not just late.
    std::thread([&] { ads.Rewarded->Fail(); }).join();
    EXPECT_TRUE(l.heard.empty());
    Pump();
    EXPECT_EQ(l.heard.size(), 1u);
}

TEST_F(AdvertsTest, AvailabilityChangesAreRelayedAndReadyOnlyWhenAnInterstitialBecomesAvailable) {
    ScriptedAds ads;
    ads.Install();
    std::vector<std::string> heard;
    Events::onRewardedVideoAvailabilityChangedEvent.Add(
        [&](bool available, const AdInfo&) { heard.push_back(available ? "rv on" : "rv off"); });
    Events::onInterstitialAdReadyEvent.Add([&](const AdInfo&) { heard.push_back("inter ready"); });
    // Rewarded video reports both directions. The interstitial has a ready event alone, so its
    // change to unavailable adds nothing and three entries remain from four changes.
    ads.Rewarded->SetAvailable(true);
    ads.Rewarded->SetAvailable(false);
    ads.Interstitial->SetAvailable(true);
    ads.Interstitial->SetAvailable(false);
    EXPECT_EQ(heard, (std::vector<std::string>{"rv on", "rv off", "inter ready"}));
}

TEST_F(AdvertsTest, LegacyOperationsDoNothingBeforeTheSdkIsInitialised) {
    ScriptedAds ads;
    Orbix::SetAds(ads.Facade);  // facade built, SDK not yet initialised
    // Set to true up front so that the false expected below can come only from the missing
    // initialisation, not from the provider.
    ads.Interstitial->m_HighValueAvailable = true;
    auto& legacy = Orbix::Instance();
    legacy.ShowInterstitial("A");
    legacy.ShowHighValueInterstitial("B");
    legacy.ShowBanner();
    legacy.DestroyBanner();
    EXPECT_FALSE(legacy.IsHighValueInterstitialAvailable());
    EXPECT_TRUE(ads.Interstitial->m_Shows.empty());
    EXPECT_EQ(ads.Banner->m_ShowCalls, 0);

    // From here the same calls must reach the providers. The recorded shows are "A" and "B" with
    // nothing before them, so the earlier calls were dropped and not queued for later.
    NuvioBridge::Instance().CompleteInitialization();
    // The provider records just "A": the second argument does not reach it.
    legacy.ShowInterstitial("A", "some-id");
    legacy.ShowHighValueInterstitial("B");
    legacy.ShowBanner();
    legacy.DestroyBanner();
    EXPECT_TRUE(legacy.IsHighValueInterstitialAvailable());
    EXPECT_EQ(ads.Interstitial->m_Shows, (std::vector<std::string>{"A", "B"}));
    EXPECT_EQ(ads.Banner->m_ShowCalls, 1);
    EXPECT_EQ(ads.Banner->m_DestroyCalls, 1);
}

TEST_F(AdvertsTest, InitialisedWithoutAFacadeTheLegacyOperationsAreHarmless) {
    // Initialised but with no facade, the opposite of the case above: the calls now pass the
    // initialisation check and have to cope with a null facade.
    NuvioBridge::Instance().CompleteInitialization();
    EXPECT_EQ(Orbix::Ads(), nullptr);
    EXPECT_NO_THROW(Orbix::Instance().ShowInterstitial("A"));
    EXPECT_FALSE(Orbix::Instance().IsHighValueInterstitialAvailable());
}

TEST_F(AdvertsTest, WithoutProvidersNothingIsAvailableAndAShowFailsSoTheCallerHearsIt) {
    // A facade built without providers still returns usable objects for each ad kind, so callers
    // need no null check on them.
    Orbix::SetAds(std::make_shared<Nuvio::Sdk::Ads::Adverts>());
    NuvioBridge::Instance().CompleteInitialization();
    AdListener l;
    Events::onRewardedVideoAdShowFailedEvent.Add(&l, &AdListener::OnFailed);
    Events::onInterstitialAdShowFailedEvent.Add(&l, &AdListener::OnInterFailed);
    EXPECT_FALSE(Orbix::Ads()->Rewarded().IsAdAvailable());
    EXPECT_FALSE(Orbix::Ads()->Interstitial().IsAdAvailable());
    // The failure comes through the same event as a real one, so code waiting for an outcome is
    // not left hanging. With no provider there is no unit id, hence the empty middle part in the
    // text.
    Orbix::Ads()->Rewarded().ShowAd("RV");
    Orbix::Instance().ShowInterstitial("I");
    EXPECT_EQ(l.heard, (std::vector<std::string>{"rv failed [RewardedVideo -  - Default]",
                                                 "inter failed [Interstitial -  - Default]"}));
    EXPECT_TRUE(Orbix::Ads()->Banner().GetAdRect().IsZero());
}

TEST_F(AdvertsTest, InitializedIsRaisedOnceAndAThrowingPluginCallIsLogged) {
    int raised = 0;
    Orbix::Initialization().Initialized().Add([&] { ++raised; });
    NuvioBridge::Instance().CompleteInitialization();
    // A repeated completion must not raise the event again, or handlers would run their setup
    // twice.
    NuvioBridge::Instance().CompleteInitialization();
    EXPECT_EQ(raised, 1);
    EXPECT_TRUE(Orbix::Initialization().IsInitialized());

    // A provider whose calls throw like a failing plugin. It keeps its own events object because
    // Events returns a reference that has to stay valid.
    struct Throwing : Nuvio::Sdk::Ads::IInterstitialAds {
        Nuvio::Sdk::Ads::InterstitialAdEvents events;
        bool IsAdAvailable() override { return false; }
        bool IsHighValueAdAvailable() override { throw std::runtime_error("plugin"); }
        void ShowAd(std::string_view) override { throw std::runtime_error("plugin"); }
        Nuvio::Sdk::Ads::InterstitialAdEvents& Events() override { return events; }
    };
    Orbix::SetAds(std::make_shared<Nuvio::Sdk::Ads::Adverts>(nullptr, std::make_shared<Throwing>()));
    // A throwing query is answered with false and a throwing show is swallowed. Each logs one
    // error, which makes the two counted below.
    EXPECT_FALSE(Orbix::Instance().IsHighValueInterstitialAvailable());
    EXPECT_NO_THROW(Orbix::Instance().ShowInterstitial("X"));
    EXPECT_EQ(m_Log.Count(engine::LogType::Error, "Exception while calling IInterstitialAds."), 2u);
}
