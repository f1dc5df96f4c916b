/*
 * Covers the path from configuration and consent to running ad services. The initializer tests
 * check what the plugin receives at its start, how overlapping and failed starts behave and how
 * later consent changes are passed on. The discovery tests check which monitor classes are
 * instantiated from the registration table, and whether the mediation or the dummy providers are
 * served for a given device and configuration. The privacy service and the service registry are
 * shared by the whole process, so the fixture resets them around each test and installs its own
 * consent provider and waterfalls.
 */
#include <gtest/gtest.h>

#include <limits>

#include "sdk/ads/AdQuality/AppHarbrAdMonitors.h"
#include "sdk/ads/Dummy/DummyAdProviders.h"
#include "sdk/ads/Dummy/DummyAdsServiceProvider.h"
#include "sdk/ads/HeaderBidding/AmazonAdMonitor.h"
#include "sdk/ads/Mediation/MaxInitializer.h"
#include "sdk/ads/Mediation/MaxServiceProvider.h"
#include "sdk/ads/Monitors/PreInitialization.h"
#include "sdk/ads/Providers/ApplovinMaxBannerAdProvider.h"
#include "sdk/ads/Providers/MaxFullScreenAdProvider.h"
#include "sdk/foundation/Services/CrossModuleServiceProvider.h"
#include "sdk/startup/AdsStartup.h"
#include "support/sdk/AdMediationFixture.h"
#include "support/sdk/AwaitTask.h"

using namespace Nuvio::Sdk;
using namespace Nuvio::Sdk::MediationMax;
using RavuvEvora::Orbix::Privacy::ConsentKind;
using RavuvEvora::Orbix::Privacy::ConsentStatus;
using RavuvEvora::Orbix::Privacy::PrivacyService;
using Testing::Await;

namespace fixture_monitors {
// A monitor of two formats, to show it is made once and sits in both bundles.
class TwoFormatMonitor final : public IInterstitialAdMonitor, public IBannerAdMonitor {
public:
    // Static, so it keeps its value between tests. A test that counts instances has to set it to 0
    // first.
    static inline int s_Made = 0;
    TwoFormatMonitor() { ++s_Made; }
};
// A monitor that cannot be made.
class BrokenMonitor final : public IRewardedAdMonitor {
public:
    BrokenMonitor() { throw std::runtime_error("broken monitor"); }
};
}  // namespace fixture_monitors

namespace {

class FixedConsent final : public RavuvEvora::Orbix::Privacy::IConsentProvider {
public:
    bool IsConsentApplicable(ConsentKind) override { return true; }
    ConsentStatus GetConsentStatus(ConsentKind kind) override {
        // Just the ads tailoring answer can be varied by a test. Other kinds report Granted
        // whatever m_Status holds, so a mix-up of kinds would show as consent given when it was
        // denied.
        return kind == ConsentKind::AdsTailoring ? m_Status : ConsentStatus::Granted;
    }
    bool IsConsentManagementAvailable(ConsentKind) override { return false; }
    // Reports closing at once, so a caller that waits for the dialog isn't left hanging.
    void ShowConsentManagement(ConsentKind, std::function<void()> onClosed) override { onClosed(); }
    ConsentStatus m_Status = ConsentStatus::Granted;
};

// An analytics adapter whose first initialisation fails.
class FailingOnceAnalytics final : public IExternalAnalytics {
public:
    Foundation::DelegateList<>& CustomBannerDataInvalidated() override { return m_Invalidated; }
    std::string UserId() override { return "user-9"; }
    platform::Task<void> Initialize() override {
        // The counter is compared before it is lowered. With m_Failures at 1 the first call sees 1
        // and fails, the second sees 0 and succeeds. The failure travels in the returned task and
        // isn't thrown from the call itself.
        if (m_Failures-- > 0) return platform::Task<void>::FromException(std::make_exception_ptr(std::runtime_error("offline")));
        return platform::Task<void>::CompletedTask();
    }
    void TrackEvent(std::shared_ptr<const RavuvEvora::Orbix::Internal::Analytics::AnalyticsEvent>) override {}
    std::string GetCustomFullScreenAdDataFor(const std::string&, const std::string&) override { return ""; }
    std::string GetCustomBannerDataFor(const std::string&, const std::string&) override { return ""; }
    Foundation::DelegateList<> m_Invalidated{"CustomBannerDataInvalidated", "test"};
    int m_Failures = 1;
};

nlohmann::json Waterfall(std::vector<std::string> ids) {
    // Created as an array explicitly, so an empty list of ids gives [] and not null.
    // Waterfall({"rv-1"}) yields {"Ads": [{"AdUnitId": "rv-1", "IsHighValue": false}]}.
    nlohmann::json ads = nlohmann::json::array();
    for (auto& id : ids) ads.push_back({{"AdUnitId", id}, {"IsHighValue", false}});
    return {{"Ads", ads}};
}

class MaxServiceProviderTest : public Testing::AdMediationFixture {
protected:
    void SetUp() override {
        AdMediationFixture::SetUp();
        // Reset comes before registering, so that this test's consent provider isn't removed again
        // and none from an earlier test remains.
        PrivacyService::Instance().Reset();
        PrivacyService::Instance().RegisterProvider(m_Consent);
        CrossModuleServiceProvider::Reset();
        // The id "shared" stands in two waterfalls on purpose, to show what happens to a unit that
        // is listed twice.
        UseConfig({{"sdk-ads-interstitial-waterfall", Waterfall({"is-1", "shared"})},
                   {"sdk-ads-rewarded-waterfall", Waterfall({"rv-1"})},
                   {"sdk-ads-banner-waterfall", Waterfall({"shared"})}});
    }
    void TearDown() override {
        CrossModuleServiceProvider::Reset();
        PrivacyService::Instance().Reset();
        AdMediationFixture::TearDown();
    }
    std::shared_ptr<MaxInitializer> MakeInitializer(std::shared_ptr<IExternalAnalytics> analytics = nullptr) {
        // Without an argument the fixture's analytics are used. Each call makes a separate
        // initializer with its own start state, though they share the plugin and the privacy
        // service.
        return std::make_shared<MaxInitializer>(analytics ? analytics : m_External, m_Service, PrivacyService::Instance(),
                                                m_Plugin);
    }
    std::shared_ptr<FixedConsent> m_Consent = std::make_shared<FixedConsent>();
};

TEST_F(MaxServiceProviderTest, TheFirstStartHandsThePluginConsentUserIdAndEveryAdUnitOnce) {
    // Keeps the plugin's start open until CompleteInitialize, so a second call can arrive while
    // the first is still in progress.
    m_Plugin->m_ManualInitialize = true;
    auto initializer = MakeInitializer();
    auto first = initializer->Initialize();
    Pump();
    // Consent, the extra parameter and the user id must reach the plugin before Initialize. The
    // ids follow the order interstitial, rewarded, banner, and "shared" appears twice because
    // duplicates are kept.
    EXPECT_EQ(m_Plugin->Calls(), (std::vector<std::string>{"SetHasUserConsent true",
                                                           "SetExtraParameter disable_b2b_ad_unit_ids=is-1,shared,rv-1,shared",
                                                           "SetUserId user-1", "Initialize"}));
    EXPECT_EQ(m_Plugin->InitializedAdUnitIds(), (std::vector<std::string>{"is-1", "shared", "rv-1", "shared"}));

    auto second = initializer->Initialize();
    EXPECT_FALSE(second.IsCompleted()) << "no success is reported before the plugin has started";
    m_Plugin->CompleteInitialize();
    Await(first);
    Await(second);
    // A third call, made after the start has finished. Together with the overlapping second one it
    // must not start the plugin or the analytics again.
    Await(initializer->Initialize());
    EXPECT_EQ(m_Plugin->CountCalls("Initialize"), 1u);
    EXPECT_EQ(m_External->m_Initializations, 1);
}

TEST_F(MaxServiceProviderTest, WithoutWaterfallEntriesThePluginGetsAnEmptyList) {
    // Replaces the waterfalls that SetUp installed. Missing entries must lead to an empty list
    // rather than a failed start.
    UseConfig({});
    auto initializer = MakeInitializer();
    Await(initializer->Initialize());
    EXPECT_EQ(m_Plugin->ExtraParameter("disable_b2b_ad_unit_ids"), "");
    EXPECT_EQ(m_Plugin->InitializedAdUnitIds(), std::vector<std::string>{});
}

TEST_F(MaxServiceProviderTest, OnlyAGrantedAdsTailoringConsentIsPassedOnAsConsent) {
    const std::pair<ConsentStatus, bool> cases[] = {{ConsentStatus::Granted, true},
                                                    {ConsentStatus::NotDetermined, false},
                                                    {ConsentStatus::Denied, false},
                                                    {ConsentStatus::Restricted, false}};
    for (const auto& [status, consent] : cases) {
        SCOPED_TRACE(static_cast<int>(status));
        // Set before the initializer runs, because the status is read during Initialize. A new
        // initializer is needed for each case, since one that has started wouldn't start again.
        m_Consent->m_Status = status;
        auto initializer = MakeInitializer();
        Await(initializer->Initialize());
        EXPECT_EQ(m_Plugin->UserConsent(), consent);
    }
}

TEST_F(MaxServiceProviderTest, LaterAdsTailoringChangesReachThePluginAndOtherKindsDoNot) {
    m_Consent->m_Status = ConsentStatus::NotDetermined;
    auto initializer = MakeInitializer();
    Await(initializer->Initialize());
    EXPECT_EQ(m_Plugin->UserConsent(), false);
    // The consent provider still answers NotDetermined, so the true seen below has to come from
    // the status passed with the event.
    PrivacyService::Instance().RaiseConsentStatusChanged(ConsentKind::AdsTailoring, ConsentStatus::Granted);
    EXPECT_EQ(m_Plugin->UserConsent(), true);
    // Earlier consent calls are dropped, so the zero below speaks for the Tracking change alone.
    m_Plugin->ClearCalls();
    PrivacyService::Instance().RaiseConsentStatusChanged(ConsentKind::Tracking, ConsentStatus::Denied);
    EXPECT_EQ(m_Plugin->CountCalls("SetHasUserConsent"), 0u);
    PrivacyService::Instance().RaiseConsentStatusChanged(ConsentKind::AdsTailoring, ConsentStatus::Denied);
    EXPECT_EQ(m_Plugin->UserConsent(), false);
}

TEST_F(MaxServiceProviderTest, AFailedStartIsReportedAsAFailureAndTheNextCallStartsThePlugin) {
    auto analytics = std::make_shared<FailingOnceAnalytics>();
    auto initializer = MakeInitializer(analytics);
    // Await rethrows the failure held in the task. Analytics start before the plugin, which is why
    // the plugin's Initialize count is still 0 afterwards.
    EXPECT_THROW(Await(initializer->Initialize()), std::runtime_error);
    EXPECT_FALSE(initializer->IsInitialized());
    EXPECT_EQ(m_Plugin->CountCalls("Initialize"), 0u);
    // The failed attempt must not be remembered as the result, or this call would get the old
    // failure back instead of trying again.
    Await(initializer->Initialize());
    EXPECT_TRUE(initializer->IsInitialized());
    EXPECT_EQ(m_Plugin->CountCalls("Initialize"), 1u);
    EXPECT_EQ(m_Plugin->UserId(), "user-9");
    // The consent is bound once however many attempts there were.
    m_Plugin->ClearCalls();
    // A second binding left over from the failed attempt would make this one change arrive twice.
    PrivacyService::Instance().RaiseConsentStatusChanged(ConsentKind::AdsTailoring, ConsentStatus::Denied);
    EXPECT_EQ(m_Plugin->CountCalls("SetHasUserConsent"), 1u);
}

TEST_F(MaxServiceProviderTest, MonitorsAreMadeOncePerClassFromTheRegistrationTable) {
    RegisterAdTypes();
    using Foundation::ReflectionUtility;
    // A class is listed once, with one Implements for each format it serves. Discovery must still
    // create it once and not once per format.
    ReflectionUtility::Register<fixture_monitors::TwoFormatMonitor>("Fixture.TwoFormatMonitor")
        .Implements<IInterstitialAdMonitor>()
        .Implements<IBannerAdMonitor>();
    // Registered like a working monitor, so that its constructor throws during discovery. The
    // remaining monitors must still be created.
    ReflectionUtility::Register<fixture_monitors::BrokenMonitor>("Fixture.BrokenMonitor").Implements<IRewardedAdMonitor>();
    fixture_monitors::TwoFormatMonitor::s_Made = 0;

    const auto monitors = MaxServiceProvider::InstantiateMonitors();
    std::vector<std::string> names;
    for (const auto& m : monitors) names.push_back(m.type->FullName());
    auto has = [&](const std::string& name) { return std::count(names.begin(), names.end(), name); };
    EXPECT_EQ(has("Nuvio.Sdk.AppHarbrMax.AppHarbrRewardedAdMonitor"), 1);
    EXPECT_EQ(has("Nuvio.Sdk.AppHarbrMax.AppHarbrInterstitialAdMonitor"), 1);
    EXPECT_EQ(has("Nuvio.Sdk.AppHarbrMax.AppHarbrBannerAdMonitor"), 1);
    EXPECT_EQ(has("Nuvio.Sdk.MediationMax.Amazon.AmazonAdMonitor"), 1);
    EXPECT_EQ(has("Nuvio.Sdk.MediationMax.PreInitializationAdMonitor"), 1);
    EXPECT_EQ(has("Fixture.TwoFormatMonitor"), 1);
    EXPECT_EQ(has("Fixture.BrokenMonitor"), 0) << "a monitor that cannot be made is left out";
    EXPECT_EQ(fixture_monitors::TwoFormatMonitor::s_Made, 1);

    const auto two = std::find_if(monitors.begin(), monitors.end(),
                                  [](const MonitorInstance& m) { return m.type->FullName() == "Fixture.TwoFormatMonitor"; });
    ASSERT_NE(two, monitors.end());
    // Both lookups are required to be non-null here, otherwise the comparison below could succeed
    // by comparing two null pointers.
    ASSERT_NE(two->As<IInterstitialAdMonitor>(), nullptr);
    ASSERT_NE(two->As<IBannerAdMonitor>(), nullptr);
    EXPECT_EQ(two->As<IRewardedAdMonitor>(), nullptr);
    // The two interface pointers have different types and may point to different parts of the
    // object. Casting both back to the concrete class makes their addresses comparable.
    EXPECT_EQ(dynamic_cast<fixture_monitors::TwoFormatMonitor*>(two->As<IInterstitialAdMonitor>().get()),
              dynamic_cast<fixture_monitors::TwoFormatMonitor*>(two->As<IBannerAdMonitor>().get()))
        << "one instance in both bundles";
}

TEST_F(MaxServiceProviderTest, DiscoveryServesTheMediationProvidersOnADeviceAndTheDummiesOnlyWhenAllowed) {
    struct Case {
        const char* name;
        bool editor, developmentBuild, forceOnDevice;
        bool dummies;
    };
    // Dummies are served in the editor, or on a device that is both forced and a development
    // build. The last case sets the force flag on a release build and still expects the mediation
    // providers.
    const Case cases[] = {
        {"editor, defaults", true, true, false, true},
        {"device, defaults", false, true, false, false},
        {"development device, forced", false, true, true, true},
        {"release device, forced by a patched configuration", false, false, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Removes the services of the previous case, so the lookups below can't return a provider
        // chosen for another device.
        CrossModuleServiceProvider::Reset();
        // The build flag comes before the editor flag here, the reverse of their order in Case.
        // Both are bools, so swapping them would compile without complaint.
        UseDevice(Foundation::TargetRuntimePlatform::Android, c.developmentBuild, c.editor);
        UseConfig({{"sdk-ads-ad-provider-selection", {{"ForceDummyAdsInEditor", true}, {"ForceDummyAdsOnDevice", c.forceOnDevice}}}});
        // Selection takes place in this call, so the device and the configuration have to be set
        // before it.
        auto adverts = Foundation::AdsStartup::BuildAdverts();
        ASSERT_NE(adverts, nullptr);
        auto rewarded = CrossModuleServiceProvider::GetService<Ads::IRewardedAdService>();
        auto banner = CrossModuleServiceProvider::GetService<Ads::IBannerAdService>();
        // dynamic_cast gives null for a provider of another class. This check and the next expect
        // opposite answers, so exactly one of the two classes must match, and a missing service
        // fails one of them.
        EXPECT_EQ(dynamic_cast<Ads::Dummy::DummyRewardedAdProvider*>(rewarded.get()) != nullptr, c.dummies);
        EXPECT_EQ(dynamic_cast<ApplovinMaxRewardedAdProvider*>(rewarded.get()) != nullptr, !c.dummies);
        EXPECT_EQ(dynamic_cast<ApplovinMaxBannerAdProvider*>(banner.get()) != nullptr, !c.dummies);
    }
}

}  // namespace
