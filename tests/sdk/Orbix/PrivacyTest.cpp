/*
 * Tests consent answers at three levels: providers, the privacy service that asks them, and the
 * data privacy manager on top. Providers are registered for one kind or without a kind, and the
 * service combines their replies into a status and a region answer. The service is a singleton, so
 * the tests depend on starting without providers left from elsewhere. The manager's answers also
 * depend on the service having been initialised, while the service's own status and region answers
 * do not.
 */
#include <gtest/gtest.h>

#include "sdk/foundation/Orbix/DataPrivacy/Manager.h"
#include "sdk/foundation/Orbix/Privacy/PrivacyService.h"
#include "sdk/foundation/Orbix/Privacy/SettingsConsentProvider.h"
#include "support/sdk/SdkTestFixture.h"

using namespace RavuvEvora::Orbix;
using namespace RavuvEvora::Orbix::Privacy;

namespace {

class PrivacyTest : public Nuvio::Sdk::Testing::SdkTestFixture {};

// The replies are plain fields, so a test can change them after registration through the shared
// pointer it kept.
struct FixedProvider : IConsentProvider {
    bool applicable = true, manageable = true;
    ConsentStatus status = ConsentStatus::Denied;
    bool IsConsentApplicable(ConsentKind) override { return applicable; }
    ConsentStatus GetConsentStatus(ConsentKind) override { return status; }
    bool IsConsentManagementAvailable(ConsentKind) override { return manageable; }
    // The close callback runs before this call returns, so a caller needs no pumping to see
    // completion.
    void ShowConsentManagement(ConsentKind, std::function<void()> onClosed) override { onClosed(); }
};

}  // namespace

TEST_F(PrivacyTest, ConsentStatusAndRegionAnswers) {
    auto& service = PrivacyService::Instance();
    EXPECT_EQ(service.GetConsentStatus(ConsentKind::Tracking), ConsentStatus::NotDetermined);  // no provider
    EXPECT_FALSE(service.RegionRequiresConsentManagement(ConsentKind::Tracking));

    auto provider = std::make_shared<FixedProvider>();
    service.RegisterProvider(ConsentKind::Tracking, provider);
    // A kind that is not applicable counts as Granted even though the provider says Denied. The
    // region answer needs both flags: applicable but not manageable gives false, while the status
    // Restricted still passes through unchanged.
    struct Case {
        bool applicable, manageable;
        ConsentStatus status;
        ConsentStatus expectedStatus;
        bool expectedRegion;
    } cases[] = {
        {false, true, ConsentStatus::Denied, ConsentStatus::Granted, false},
        {true, true, ConsentStatus::Denied, ConsentStatus::Denied, true},
        {true, false, ConsentStatus::Restricted, ConsentStatus::Restricted, false},
    };
    for (auto& c : cases) {
        provider->applicable = c.applicable;
        provider->manageable = c.manageable;
        provider->status = c.status;
        EXPECT_EQ(service.GetConsentStatus(ConsentKind::Tracking), c.expectedStatus);
        EXPECT_EQ(service.RegionRequiresConsentManagement(ConsentKind::Tracking), c.expectedRegion);
    }
    // The provider was registered for Tracking alone, so the other kind is still without an
    // answer.
    EXPECT_EQ(service.GetConsentStatus(ConsentKind::AdsTailoring), ConsentStatus::NotDetermined);
}

TEST_F(PrivacyTest, GdprRegionIsFalseUntilTheServiceIsInitialised) {
    auto provider = std::make_shared<SettingsConsentProvider>(true);
    PrivacyService::Instance().RegisterProvider(provider);
    EXPECT_FALSE(DataPrivacy::Manager::IsGdprProtectedRegion());
    EXPECT_FALSE(DataPrivacy::Manager::IsPrivacyServiceInitialized());
    bool completed = false;
    // Before initialisation the callback still runs, so a caller waiting for it does not hang, but
    // no screen is shown.
    DataPrivacy::Manager::Instance().ShowDataPrivacySettings([&] { completed = true; });
    EXPECT_TRUE(completed);
    EXPECT_EQ(provider->ScreensShown(), 0);

    PrivacyService::Instance().Initialize();
    EXPECT_TRUE(DataPrivacy::Manager::IsGdprProtectedRegion());
    // The flag is reset because the first call already set it; otherwise the next check would pass
    // without a second callback.
    completed = false;
    DataPrivacy::Manager::Instance().ShowDataPrivacySettings([&] { completed = true; });
    EXPECT_TRUE(completed);
    EXPECT_EQ(provider->ScreensShown(), 1);
}

TEST_F(PrivacyTest, TheSettingsProviderAnnouncesChangedConsent) {
    auto provider = std::make_shared<SettingsConsentProvider>(true);
    PrivacyService::Instance().RegisterProvider(provider);
    std::vector<std::string> heard;
    // The handler captures a local vector by reference, so consent changes must not be raised
    // after that vector is gone.
    PrivacyService::Instance().ConsentStatusChanged.Add([&](ConsentKind kind, ConsentStatus status) {
        heard.push_back(std::string(ToString(kind)) + "=" + ToString(status));
    });
    provider->SetConsentStatus(ConsentKind::AdsTailoring, ConsentStatus::Granted);
    // Setting the same status again is not a change, so the list below holds one entry rather than
    // two.
    provider->SetConsentStatus(ConsentKind::AdsTailoring, ConsentStatus::Granted);
    EXPECT_EQ(heard, std::vector<std::string>{"AdsTailoring=Granted"});
    EXPECT_EQ(PrivacyService::Instance().GetConsentStatus(ConsentKind::AdsTailoring), ConsentStatus::Granted);
    provider->SetConsentRegion(false);
    EXPECT_FALSE(PrivacyService::Instance().RegionRequiresConsentManagement(ConsentKind::AdsTailoring));
}

TEST_F(PrivacyTest, AThrowingProviderIsLoggedAndAnswersTheSafeDefault) {
    // The inherited applicable flag stays true. With false the service would answer Granted, as in
    // the table of the first test, instead of depending on the status call that throws.
    struct Broken : FixedProvider {
        ConsentStatus GetConsentStatus(ConsentKind) override { throw std::runtime_error("provider"); }
    };
    PrivacyService::Instance().RegisterProvider(ConsentKind::Tracking, std::make_shared<Broken>());
    EXPECT_EQ(PrivacyService::Instance().GetConsentStatus(ConsentKind::Tracking), ConsentStatus::NotDetermined);
    EXPECT_EQ(m_Log.Count(engine::LogType::Error, "Exception while calling IConsentProvider.GetConsentStatus"), 1u);
}
