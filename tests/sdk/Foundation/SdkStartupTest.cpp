/*
 * Runs the whole startup with one set of options, checks what it leaves behind, then shuts down
 * and checks that logging still has an instance. The ready handlers are attached before Run, since
 * the events are raised during it.
 */
#include <gtest/gtest.h>

#include "sdk/foundation/Logging/LoggerFactory.h"
#include "sdk/foundation/Orbix/DataPrivacy/Manager.h"
#include "sdk/foundation/Orbix/Orbix.h"
#include "sdk/foundation/Startup/SdkStartup.h"
#include "sdk/foundation/Tarsk/DynamicVariable.h"
#include "support/sdk/SdkTestFixture.h"

using namespace Nuvio::Sdk::Foundation;

namespace {
class SdkStartupTest : public Nuvio::Sdk::Testing::SdkTestFixture {
protected:
    // Runs even when a test stops early. The test below also calls Shutdown itself, so a second
    // call has to be harmless.
    void TearDown() override {
        SdkStartup::Shutdown();
        SdkTestFixture::TearDown();
    }
};
}  // namespace

TEST_F(SdkStartupTest, BothPhasesLeaveTheFacadeReadyAndTheRemoteVariablesInitialised) {
    int sdkReady = 0, remoteReady = 0;
    RavuvEvora::Orbix::Orbix::Initialization().Initialized().Add([&] { ++sdkReady; });
    RavuvEvora::Tarsk::Config::OnInitialized.Add([&] { ++remoteReady; });
    SdkStartupOptions options;
    options.ConsoleOutput = false;
    options.ConsentRegion = true;
    // Differs from the default of 60 passed to Get below, so reading 30 proves the value came from
    // these options.
    options.RemoteVariables = {{"TARGET_FRAMERATE", 30}};
    SdkStartup::Run(options);

    EXPECT_EQ(sdkReady, 1);
    EXPECT_EQ(remoteReady, 1);
    EXPECT_TRUE(RavuvEvora::Orbix::Orbix::Initialization().IsPreInitializationCompleted());
    EXPECT_NE(RavuvEvora::Orbix::Orbix::Ads(), nullptr);
    EXPECT_TRUE(RavuvEvora::Orbix::DataPrivacy::Manager::IsGdprProtectedRegion());
    EXPECT_EQ(RavuvEvora::Tarsk::DynamicVariable<int32_t>::Get("TARGET_FRAMERATE", 60), 30);
    EXPECT_EQ(Nuvio::Sdk::Logging::LoggerFactory::Instance(), SdkStartup::InstalledLoggingSystem());

    SdkStartup::Shutdown();
    EXPECT_NE(Nuvio::Sdk::Logging::LoggerFactory::Instance(), nullptr);
    EXPECT_EQ(SdkStartup::InstalledLoggingSystem(), nullptr);
}
