/*
 * Checks how a banner's rectangle is cut out of the screen's safe area, with y growing upwards
 * from the bottom edge. One test hands plain rectangles straight to the adjusting function. The
 * other goes through the stored screen area and a scripted banner, so there the facade must be set
 * and the ads installed before the banner counts.
 */
#include <gtest/gtest.h>

#include "sdk/foundation/Ads/BannerSafeAreaHelper.h"
#include "sdk/foundation/Orbix/Orbix.h"
#include "support/sdk/ScriptedAds.h"
#include "support/sdk/SdkTestFixture.h"

using namespace Nuvio::Sdk::Ads;

namespace {
class BannerSafeAreaTest : public Nuvio::Sdk::Testing::SdkTestFixture {};
}  // namespace

TEST(BannerSafeAreaHelper, AdjustCases) {
    const ScreenRect screen{0, 100, 1080, 1700};  // an inset of 100 px at the bottom, 120 at the top
    // A negative height extends down from y, so {1800, -150} covers 1650 to 1800 just as {1650,
    // 150} does. A top banner lowers the upper edge to 1650, leaving 1650 - 100 = 1550. A bottom
    // banner ending at 250 lifts y to 250, leaving 1800 - 250 = 1550. Full cover stops at the
    // upper edge, giving y 1800 and height 0 instead of a negative height.
    struct Case {
        const char* name;
        AdRect banner;
        BannerPosition position;
        ScreenRect expected;
    } cases[] = {
        {"no banner", {0, 0, 0, 0}, BannerPosition::Top, screen},
        {"top banner", {0, 1650, 1080, 150}, BannerPosition::Top, {0, 100, 1080, 1550}},
        {"top banner, negative height", {0, 1800, 1080, -150}, BannerPosition::Top, {0, 100, 1080, 1550}},
        {"bottom banner", {0, 100, 1080, 150}, BannerPosition::Bottom, {0, 250, 1080, 1550}},
        {"bottom banner, negative height", {0, 250, 1080, -150}, BannerPosition::Bottom, {0, 250, 1080, 1550}},
        // a banner drawn inside the bottom inset cannot give back more than the safe area
        {"bottom banner below the safe area", {0, 0, 1080, 50}, BannerPosition::Bottom, screen},
        {"top banner above the safe area", {0, 1850, 1080, 50}, BannerPosition::Top, screen},
        {"banner covering everything", {0, 0, 1080, 1920}, BannerPosition::Bottom, {0, 1800, 1080, 0}},
        {"unknown position", {0, 100, 1080, 150}, static_cast<BannerPosition>(7), screen},
    };
    for (auto& c : cases) EXPECT_EQ(BannerSafeAreaHelper::Adjust(screen, c.banner, c.position), c.expected) << c.name;
}

TEST_F(BannerSafeAreaTest, TheBannerIsRemovedOnlyOnceTheSdkIsInitialisedAndTheFacadeExists) {
    BannerSafeAreaHelper::SetScreenSafeArea({0, 0, 1080, 1920});
    Nuvio::Sdk::Testing::ScriptedAds ads;
    ads.Banner->m_Visible = true;
    ads.Banner->m_Rect = {0, 0, 1080, 150};
    ads.Banner->m_Style = BannerStyle(BannerPosition::Bottom, {});
    RavuvEvora::Orbix::Orbix::SetAds(ads.Facade);
    // The facade is set but not yet installed, so the visible banner takes nothing away.
    EXPECT_EQ(BannerSafeAreaHelper::GetBannerAdjustedSafeArea(), (ScreenRect{0, 0, 1080, 1920}));
    ads.Install();
    EXPECT_EQ(BannerSafeAreaHelper::GetBannerAdjustedSafeArea(), (ScreenRect{0, 150, 1080, 1770}));
    ads.Banner->m_Visible = false;  // hidden: the rectangle is all zero
    EXPECT_EQ(BannerSafeAreaHelper::GetBannerAdjustedSafeArea(), (ScreenRect{0, 0, 1080, 1920}));
}
