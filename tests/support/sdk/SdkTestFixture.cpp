/*
 * Puts the SDK's process-wide state back to a known start before and after each test. Running the
 * same reset at both ends keeps a test independent of what ran before it and leaves nothing set
 * for the next.
 */
#include "support/sdk/SdkTestFixture.h"

#include "sdk/foundation/Ads/BannerSafeAreaHelper.h"
#include "sdk/foundation/Application/PlayMode.h"
#include "sdk/foundation/Orbix/Analytics.h"
#include "sdk/foundation/Orbix/AnalyticsEventTracker.h"
#include "sdk/foundation/Orbix/Events.h"
#include "sdk/foundation/Orbix/NuvioBridge.h"
#include "sdk/foundation/Orbix/Orbix.h"
#include "sdk/foundation/Orbix/OrbixManifestConfiguration.h"
#include "sdk/foundation/Orbix/Privacy/PrivacyService.h"
#include "sdk/foundation/Tarsk/Config.h"
#include "sdk/foundation/Threading/ThreadInfo.h"

namespace Nuvio::Sdk::Testing {

namespace {
// Any new global SDK state that tests can change needs a line here, or it will leak between tests.
void ResetSdk() {
    using namespace RavuvEvora::Orbix;
    engine::MainThreadQueue::Instance().Clear();
    Foundation::PlayMode::SetIsPlaying(true);
    RavuvEvora::Tarsk::Config::Reset();
    Orbix::SetAds(nullptr);
    NuvioBridge::Instance().Reset();
    Events::ClearAll();
    AnalyticsEventTracker::EventTracked.Clear();
    Analytics::SetCore(nullptr);
    Privacy::PrivacyService::Instance().Reset();
    OrbixManifestConfiguration::ClearSettings();
    OrbixManifestConfiguration::SetResourcesDirectory(std::filesystem::path(OUTPOST_CONTENT_DIR) / "Resources");
    Ads::BannerSafeAreaHelper::SetScreenSafeArea({0, 0, 1080, 1920});
}
}  // namespace

void SdkTestFixture::SetUp() {
    Foundation::ThreadInfo::Init();
    ResetSdk();
    // Cleared last, so entries logged during the reset don't reach the test's assertions.
    m_Log.Clear();
}

void SdkTestFixture::TearDown() { ResetSdk(); }

}  // namespace Nuvio::Sdk::Testing
