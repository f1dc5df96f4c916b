/*
 * Exercises the static Config front end over a ConfigService: what works before initialisation,
 * how one initialisation is shared between callers, and what quitting or Deinitialize takes away.
 * The facade's service and quit notification outlive a single test, so the fixture replaces both
 * before each one and restores the engine's notification afterwards. Tests install a service
 * first, then initialise it, and read the effects from the scripted source and the logs.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/Application.h"
#include "sdk/config/Catalog/Config.h"
#include "sdk/config/Expandable/ExpandableConfig.h"
#include "sdk/config/Patching/PatchingConfig.h"
#include "support/sdk/config/ConfigServiceFixture.h"

using namespace Nuvio::Sdk;
using namespace Nuvio::Sdk::Configuration;
using namespace Nuvio::Sdk::Testing;

namespace {

class ConfigFacadeTest : public ConfigServiceFixture {
protected:
    void SetUp() override {
        ConfigServiceFixture::SetUp();
        Config::SetService(nullptr);
        // A private event lets a test raise quitting without raising the engine's own.
        Config::SetQuitNotification(&m_Quitting);
        m_Initialized = Config::Initialized().Subscribe([this] { ++m_InitializedCount; });
    }
    // The service is deinitialised before the notification is switched back, because it may still
    // be subscribed to m_Quitting, which dies with this fixture.
    void TearDown() override {
        m_Initialized.Unsubscribe();
        if (Config::Service()) Config::Deinitialize();
        Config::SetQuitNotification(&engine::Application::onQuitting());
        ConfigServiceFixture::TearDown();
    }
    // Sets the service but does not initialise it, so a test can also look at the state in
    // between.
    std::shared_ptr<ConfigService> Install(std::optional<std::string> catalogue = std::string("{}")) {
        auto service = MakeService(std::move(catalogue), {m_Source});
        Config::SetService(service);
        return service;
    }

    engine::Event<> m_Quitting;
    engine::Subscription m_Initialized;
    int m_InitializedCount = 0;
};

TEST_F(ConfigFacadeTest, HandlesNeedAnInstalledService) {
    // A try block instead of EXPECT_THROW, because the message text is checked too.
    try {
        Config::GetHandle<AlphaConfig>();
        ADD_FAILURE() << "no exception";
    } catch (const ConfigNotInitializedException& e) {
        EXPECT_STREQ(e.what(), "Configuration has not been initialized. Call 'Config.Initialize' before accessing Config.");
    }
    EXPECT_FALSE(Config::IsInitialized());
}

TEST_F(ConfigFacadeTest, HandlesWorkBeforeInitialisationAndUpdateRequestsWait) {
    m_Source->SetPatch(1, {{"test-alpha", "Value", Json(7)}});
    Install(std::string(R"({"test-alpha": {"Value": 3}})"));

    auto handle = Config::GetHandle<AlphaConfig>();
    EXPECT_EQ(handle->Config()->Value, 3);
    // Dropped without a read or a log entry, whereas the same call made directly on an
    // uninitialised service logs an error.
    Config::RequestCatalogUpdate();
    EXPECT_EQ(m_Source->ReadCount, 0);
    EXPECT_TRUE(m_Logger->Entries().empty());
}

TEST_F(ConfigFacadeTest, InitializeRaisesInitializedOnceAndSharesItsTask) {
    m_Source->SetPatch(1, {{"test-alpha", "Value", Json(7)}});
    Install();
    auto handle = Config::GetHandle<AlphaConfig>();

    auto first = Config::Initialize();
    auto second = Config::Initialize();
    Await(first);
    Await(second);

    EXPECT_TRUE(Config::IsInitialized());
    EXPECT_EQ(m_InitializedCount, 1);
    EXPECT_EQ(m_Source->InitializeCount, 1);
    // The handle was taken before initialisation, so the patched 7 is waiting for UpdateConfig.
    EXPECT_FALSE(handle->IsUpToDate());

    // Later requests reach the service.
    m_Source->SetPatch(2, {{"test-alpha", "Value", Json(8)}});
    Config::RequestCatalogUpdate();
    // Initialisation made the first read, so the request for patch 2 must make the second.
    ASSERT_TRUE(outpost::test::PumpUntil([&] { return m_Source->ReadCount == 2; }));
}

TEST_F(ConfigFacadeTest, AFailedInitialisationIsSharedAndRaisesNothing) {
    m_Source->FailInitialize = true;
    Install();

    EXPECT_THROW(Await(Config::Initialize()), std::runtime_error);
    // The second call reports the stored failure; InitializeCount stays at 1 because nothing is
    // retried.
    EXPECT_THROW(Await(Config::Initialize()), std::runtime_error);
    EXPECT_EQ(m_InitializedCount, 0);
    EXPECT_EQ(m_Source->InitializeCount, 1);
}

TEST_F(ConfigFacadeTest, AThrowingInitializedHandlerIsLogged) {
    Install();
    auto throwing = Config::Initialized().Subscribe([] { throw std::runtime_error("handler broke"); });

    // Must not throw: the handler's exception ends in the engine log and not in the initialisation
    // task.
    Await(Config::Initialize());

    EXPECT_EQ(m_InitializedCount, 1);
    EXPECT_EQ(m_EngineLog.Count(engine::LogType::Error, "Exception while invoking Config.Initialized"), 1u);
    EXPECT_EQ(m_EngineLog.Count(engine::LogType::Error, "handler broke"), 1u);
}

TEST_F(ConfigFacadeTest, QuittingDeinitialisesAndRemovesTheService) {
    Install();
    Await(Config::Initialize());

    m_Quitting.Invoke();

    EXPECT_EQ(m_Source->DeinitializeCount, 1);
    EXPECT_EQ(Config::Service(), nullptr);
    EXPECT_THROW(Config::GetHandle<AlphaConfig>(), ConfigNotInitializedException);
    // The facade has to drop its own subscription as well, or a later quit would reach it again.
    EXPECT_EQ(m_Quitting.Count(), 0u);
}

TEST_F(ConfigFacadeTest, ByDefaultTheEnginesQuitNotificationIsUsed) {
    Config::SetQuitNotification(&engine::Application::onQuitting());
    // Compared relative to this count, since other code may already be subscribed to the engine's
    // event.
    const size_t before = engine::Application::onQuitting().Count();
    Install();
    Await(Config::Initialize());
    EXPECT_EQ(engine::Application::onQuitting().Count(), before + 1);
    Config::Deinitialize();
    EXPECT_EQ(engine::Application::onQuitting().Count(), before);
}

TEST_F(ConfigFacadeTest, CreateReadsTheShippedCatalogue) {
    Config::Create();
    auto service = Config::Service();
    ASSERT_NE(service, nullptr);
    // A second Create keeps the installed service, so handles taken from it stay connected.
    Config::Create();
    EXPECT_EQ(Config::Service(), service);

    auto expandable = Config::GetHandle<ExpandableConfig>();
    EXPECT_EQ(expandable->Config()->ExternCacheRetentionDays, 7);
    EXPECT_TRUE(Config::GetHandle<PatchingConfig>()->Config()->UseAllPatchSources);
    EXPECT_FALSE(Config::IsInitialized());
}

}  // namespace
