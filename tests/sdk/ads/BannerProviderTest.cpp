/*
 * Checks the MAX banner provider by the calls it makes on a scriptable mediation plugin and by the
 * events it raises. Each test loads a banner through the Load helper, then shows, hides, restyles
 * or destroys it. The provider keeps a table of loaded units with their style and placement, and
 * many of the expectations here turn on whether a unit is still in that table.
 */
#include <gtest/gtest.h>

#include "engine/rendering/Screen.h"
#include "sdk/ads/Providers/ApplovinMaxBannerAdProvider.h"
#include "support/sdk/MediationFixture.h"

using namespace Nuvio::Sdk;
using namespace Nuvio::Sdk::MediationMax;
using platform::MediationBannerPosition;
using Plugin = platform::ScriptableMediationPlugin;

namespace {

// Holds an initialised provider with one recording monitor and a list of its clicks. Banner loads
// succeed unless a test sets another outcome.
class BannerProviderTest : public Testing::MediationFixture {
protected:
    void SetUp() override {
        MediationFixture::SetUp();
        // The expected rectangles depend on this height, because the provider measures from the
        // bottom of the screen while the plugin's layout counts from the top.
        engine::Screen::SetResolution(1080, 1920);
        m_Provider = std::make_shared<ApplovinMaxBannerAdProvider>(
            m_Logger, m_Initializer, MakeAnalytics(RavuvEvora::Orbix::AdType::Banner),
            std::vector<std::shared_ptr<IBannerAdMonitor>>{m_Monitor}, m_Plugin);
        Testing::Await(m_Provider->InitializeAsync());
        // Writes a click as "unit placement", with "-" when the event carries no placement.
        m_Provider->AdClicked().Add(Ads::AdEvent<const Ads::IAdInfo&>::Handler([this](const Ads::IAdInfo& info) {
            m_Clicks.push_back(info.AdUnitId() + " " + info.PlacementName().value_or("-"));
        }));
        m_Plugin->SetBannerLoadOutcome(Plugin::LoadOutcome::Succeed);
    }
    void TearDown() override {
        // Drops the fixture's hold on the provider before the base fixture takes down the plugin
        // and logger it was built with.
        m_Provider.reset();
        engine::Screen::ResetSettings();
        MediationFixture::TearDown();
    }
    // Loads with an opaque black background and waits for the result, which is false for a failed
    // load.
    bool Load(const std::string& unit, Ads::BannerPosition position = Ads::BannerPosition::Bottom,
              const std::string& placement = "default") {
        return Testing::Await(m_Provider->LoadAdAsync(unit, placement, Ads::BannerStyle(position, {0, 0, 0, 1})));
    }

    std::shared_ptr<ApplovinMaxBannerAdProvider> m_Provider;
    std::vector<std::string> m_Clicks;
};

TEST_F(BannerProviderTest, ALoadCreatesAndConfiguresTheBanner) {
    ASSERT_TRUE(Load("b1", Ads::BannerPosition::Top));
    // The list is exact, order included: the banner is created before anything is set on it. The
    // custom data is made of the external version, the unit and the placement, so version 1 gives
    // "bcd1:b1:default".
    EXPECT_EQ(m_Plugin->Calls(), (std::vector<std::string>{
                                     "CreateBanner b1 TopCenter",
                                     "SetBannerExtraParameter b1 adaptive_banner=true",
                                     "SetBannerExtraParameter b1 disable_auto_retries=true",
                                     "SetBannerBackgroundColor b1 0.000000,0.000000,0.000000,1.000000",
                                     "UpdateBannerPosition b1 TopCenter",
                                     "SetBannerPlacement b1 default",
                                     "SetBannerCustomData b1 bcd1:b1:default",
                                 }));
    EXPECT_TRUE(m_Provider->CanShowAd("b1"));
    ASSERT_NE(m_Provider->GetAdStyle("b1"), nullptr);
    EXPECT_EQ(m_Provider->GetAdStyle("b1")->Position(), Ads::BannerPosition::Top);
    // A new style for a loaded banner reaches the plugin at once, without another load.
    m_Provider->SetAdStyle("b1", Ads::BannerStyle(Ads::BannerPosition::Bottom, {}));
    EXPECT_EQ(m_Plugin->BannerPosition("b1"), MediationBannerPosition::BottomCenter);
}

// The plugin gives a layout in density-independent units from the top left; the result is in
// pixels from the bottom left. In the first case y is 1920 - (100 + 50) * 2 = 1620 and the size is
// 320 * 2 by 50 * 2. Halves round to the even number, so 20.5 and 21.5 become 20 and 22.
TEST_F(BannerProviderTest, TheRectangleInScreenPixels) {
    ASSERT_TRUE(Load("b1"));
    struct Case {
        platform::MediationRect layout;
        float density;
        Ads::AdRect expected;
    };
    const Case cases[] = {
        {{0, 100, 320, 50}, 2, {0, 1620, 640, 100}},
        {{10.25f, 100, 320, 50}, 2, {20, 1620, 640, 100}},    // 20.5 rounds to the even 20
        {{10.75f, 0, 320.25f, 50}, 2, {22, 1820, 640, 100}},  // 21.5 to 22, 640.5 to 640
        {{40, 300, 0, 0}, 2, {0, 0, 0, 0}},                   // no size: empty, wherever it is
    };
    // Needed before the loop: a loaded banner that is not shown reports an empty rectangle
    // whatever its layout.
    m_Provider->ShowAd("b1");
    for (const auto& c : cases) {
        m_Plugin->SetBannerLayout("b1", c.layout);
        m_Plugin->SetScreenDensity(c.density);
        EXPECT_EQ(m_Provider->GetAdRect("b1"), c.expected) << c.layout.x << "," << c.layout.y;
    }
    m_Provider->HideAd("b1");
    EXPECT_EQ(m_Provider->GetAdRect("b1"), Ads::AdRect{});  // loaded but hidden
    EXPECT_EQ(m_Provider->GetAdRect("other"), Ads::AdRect{});
}

// The second load neither replaces nor keeps the first banner. It ends in a logged exception, and
// the cleanup removes the unit from the provider and the plugin, so the caller must load again
// before showing.
TEST_F(BannerProviderTest, LoadingTheSameUnitTwiceDestroysItAndFails) {
    ASSERT_TRUE(Load("b1"));
    EXPECT_FALSE(Load("b1"));
    EXPECT_EQ(m_Logger->Count(Logging::LogLevel::Error, "Exception while loading a banner ad."), 1u);
    EXPECT_FALSE(m_Provider->CanShowAd("b1"));
    EXPECT_FALSE(m_Plugin->IsBannerCreated("b1"));
    EXPECT_EQ(m_Monitor->Count("AdLoadConsumed b1"), 1u);
}

TEST_F(BannerProviderTest, APluginLoadFailureKeepsTheBannerUntilDestroyed) {
    m_Plugin->SetBannerLoadOutcome(Plugin::LoadOutcome::Fail);
    EXPECT_FALSE(Load("b1"));
    // A load that the plugin reports as failed leaves the created banner in the table, so
    // CanShowAd tells that the banner exists and not that it has an advert.
    EXPECT_TRUE(m_Provider->CanShowAd("b1"));
    m_Provider->DestroyAd("b1");
    EXPECT_FALSE(m_Provider->CanShowAd("b1"));
    // The count covers the failed load and the destroy together.
    EXPECT_EQ(m_Monitor->Count("AdLoadConsumed b1"), 2u);
    // Destroying what is not there still tells the monitors and the plugin.
    m_Provider->DestroyAd("none");
    EXPECT_EQ(m_Monitor->Count("AdLoadConsumed none"), 1u);
    EXPECT_EQ(m_Plugin->CountCalls("DestroyBanner none"), 1u);
}

// The placement comes from the provider's own table and not from the plugin's click. Once the unit
// is destroyed its entry is gone, and a late click is still raised but without a placement.
TEST_F(BannerProviderTest, ClicksCarryTheTablesPlacement) {
    ASSERT_TRUE(Load("b1", Ads::BannerPosition::Bottom, "shop"));
    m_Plugin->FireBannerClicked("b1");
    m_Provider->DestroyAd("b1");
    m_Plugin->FireBannerClicked("b1");
    EXPECT_EQ(m_Clicks, (std::vector<std::string>{"b1 shop", "b1 -"}));
}

TEST_F(BannerProviderTest, AnInvalidationRenewsEveryBannersCustomData) {
    ASSERT_TRUE(Load("b1", Ads::BannerPosition::Bottom, "one"));
    ASSERT_TRUE(Load("b2", Ads::BannerPosition::Top, "two"));
    // The version goes into the custom data, so raising it before the invalidation makes a renewed
    // value tell itself apart from the one set at load. Each banner keeps its own placement:
    // "bcd2:b1:one" and "bcd2:b2:two".
    m_External->m_BannerVersion = 2;
    m_External->m_Invalidated.Invoke();
    EXPECT_EQ(m_Plugin->BannerCustomData("b1"), "bcd2:b1:one");
    EXPECT_EQ(m_Plugin->BannerCustomData("b2"), "bcd2:b2:two");
}

// An unknown unit is a caller's error here and throws, unlike GetAdRect, which answers with an
// empty rectangle. The plugin must not hear of the show.
TEST_F(BannerProviderTest, ShowAndHideNeedALoadedBanner) {
    EXPECT_THROW(m_Provider->ShowAd("none"), std::out_of_range);
    EXPECT_THROW(m_Provider->HideAd("none"), std::out_of_range);
    EXPECT_EQ(m_Plugin->CountCalls("ShowBanner"), 0u);
}

TEST_F(BannerProviderTest, ABannerImpressionReportsItsRevenue) {
    std::vector<Ads::RevenueData> revenues;
    m_Provider->AdRevenuePaid().Add(
        Ads::AdEvent<const Ads::RevenueData&>::Handler([&](const Ads::RevenueData& r) { revenues.push_back(r); }));
    ASSERT_TRUE(Load("b1", Ads::BannerPosition::Bottom, "one"));
    // A negative revenue from the plugin is reported as 0 with the precision "error", so that sums
    // over the revenue are not lowered by it.
    m_Plugin->m_AdInfo.Revenue = -1;
    m_Provider->ShowAd("b1");
    // The impression follows the show and reaches the handler once the queued work has run.
    Pump();
    ASSERT_EQ(revenues.size(), 1u);
    EXPECT_EQ(revenues[0].AdUnitId, "b1");
    EXPECT_EQ(revenues[0].Revenue, 0);
    EXPECT_EQ(revenues[0].Precision, "error");
    EXPECT_EQ(revenues[0].AdPlatform, "AppLovin");
}

}  // namespace
