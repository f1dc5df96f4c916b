/*
 * Runs ZuzoDirRemoteLayer against a scripted test server and checks what arrives in the static
 * Config and DynamicVariable state. Starting the layer initialises the service, fetches a
 * configuration, fills the variables and then raises Config::OnInitialized, also when the fetch
 * fails. A test therefore prepares its files, server answers and service first, calls Start, and
 * reads the variables afterwards. The last test drives ZuzoDirConfigRefreshRelay, which turns
 * matching analytics events into one delayed refetch, with a manual clock.
 */
#include <gtest/gtest.h>

#include "platform/tasks/BlockingWait.h"
#include "platform/tasks/ManualClock.h"
#include "sdk/config/RemoteLayer/ZuzoDirConfigRefreshRelay.h"
#include "sdk/config/RemoteLayer/ZuzoDirRemoteLayer.h"
#include "sdk/foundation/Orbix/AnalyticsEventTracker.h"
#include "sdk/foundation/Orbix/Identifiers.h"
#include "sdk/foundation/Orbix/OrbixManifestConfiguration.h"
#include "sdk/foundation/Orbix/SegmentationIdentifiers.h"
#include "sdk/foundation/Tarsk/Config.h"
#include "sdk/foundation/Tarsk/DynamicVariable.h"
#include "support/sdk/ZuzoDirFixture.h"

using namespace Nuvio::Sdk::ZuzoDir;
using Nuvio::Sdk::Logging::LogLevel;
using Nuvio::Sdk::Testing::Await;
using RavuvEvora::Tarsk::Config;
using RavuvEvora::Tarsk::DynamicVariable;
using RavuvEvora::Tarsk::ZuzoDirConfigRefreshRelay;
using RavuvEvora::Tarsk::ZuzoDirRemoteLayer;
using outpost::test::ZuzoDirTestServer;
using namespace std::chrono_literals;

namespace {

class ZuzoDirRemoteLayerTest : public Nuvio::Sdk::Testing::ZuzoDirFixture {
protected:
    // The handlers are added before any layer exists, so the first completion cannot be missed.
    // The framerate is read inside the handler because the tests check that the values are already
    // there when the event is raised.
    void SetUp() override {
        ZuzoDirFixture::SetUp();
        Config::OnInitialized.Add([this] {
            ++initialized;
            initializedWithFramerate = DynamicVariable<int32_t>::Get("TARGET_FRAMERATE", -1);
        });
        RavuvEvora::Orbix::SegmentationIdentifiers::IdentifiersChanged.Add([this] { ++identifiersChanged; });
    }
    // The layer is created here and not in SetUp so that a test can still replace the service,
    // write files or script answers. Pump comes after the await so that callbacks left in the
    // queue have run before anything is asserted.
    void Start() {
        layer = std::make_shared<ZuzoDirRemoteLayer>(service, logger);
        Await(layer->Initialize());
        Pump();
    }
    // Wraps the variables in a single group "general" tagged "h1"; the test for later updates
    // answers with the same group tagged "h2".
    static Json Answer(Json general) {
        Json groups = Json::array();
        groups.push_back(Group("general", "h1", std::move(general), "general"));
        return ZuzoDirTestServer::Answer(groups);
    }

    std::shared_ptr<ZuzoDirService> service = MakeService();
    std::shared_ptr<ZuzoDirRemoteLayer> layer;
    int initialized = 0;
    // Starts at 0, which differs from the handler's fallback of -1: 0 means the handler never ran,
    // -1 that it ran before the variable was filled.
    int32_t initializedWithFramerate = 0;
    int identifiersChanged = 0;
};

}  // namespace

TEST_F(ZuzoDirRemoteLayerTest, TheFirstFetchFillsTheRemoteVariablesAndThenCompletesInitialisation) {
    application = std::make_shared<Nuvio::Sdk::Testing::FixedApplicationProvider>("staging");
    // The member initialiser has already built a service with the earlier application provider, so
    // it is built again after the provider is replaced.
    service = MakeService();
    RavuvEvora::Orbix::OrbixManifestConfiguration::SetSetting(
        RavuvEvora::Orbix::OrbixManifestConfiguration::c_AccessTokenPath, "token-from-settings");
    Json answer = Answer({{"TARGET_FRAMERATE", 30}, {"SPEED", 1.5}, {"TABLE", {{"a", 1}}}, {"FLAG", true}});
    // The ids are exposed in two forms: joined with a comma as "12,7" and as a list in the order
    // received.
    answer["variant_ids"] = {"12", "7"};
    answer["segmentation"] = {{"segment_names", {"s0", "s1", "s2"}}, {"segment_bit_array", "oA"}};
    ScriptAnswer(answer);
    Start();

    EXPECT_EQ(initialized, 1);
    EXPECT_TRUE(Config::Initialized());
    EXPECT_EQ(initializedWithFramerate, 30);  // the values are in place before the handlers run
    EXPECT_EQ(DynamicVariable<double>::Get("SPEED", 0.0), 1.5);
    // An object value is held as its compact JSON text.
    EXPECT_EQ(DynamicVariable<std::string>::Get("TABLE", ""), R"({"a":1})");
    // A boolean is read back under a prefixed name: FLAG becomes B_FLAG.
    EXPECT_TRUE(DynamicVariable<bool>::Get("B_FLAG", false));
    EXPECT_EQ(Config::VARIAX_ID().Value(), "12,7");
    EXPECT_EQ(Config::VariantIds(), (std::vector<std::string>{"12", "7"}));
    EXPECT_EQ(RavuvEvora::Orbix::SegmentationIdentifiers::PlayerSegmentsId(), "oA");
    EXPECT_EQ(identifiersChanged, 1);

    // Index 0 is the fetch made by Start, which has to carry the token from the settings and the
    // environment of the application provider.
    const auto body = server.ConfigRequestBodies().at(0);
    EXPECT_EQ(body.at("token_id"), "token-from-settings");
    EXPECT_EQ(body.at("device_id"), RavuvEvora::Orbix::Identifiers::RavuvEvoraId());
    EXPECT_EQ(body.at("environment"), "staging");
    // Analytics events carry the environment.
    EXPECT_EQ(RavuvEvora::Orbix::Internal::Analytics::AnalyticsEvent::ZuzoDirEnvironment(), "staging");
    // The environment is static, so it is set back to keep "staging" from reaching later tests.
    RavuvEvora::Orbix::Internal::Analytics::AnalyticsEvent::SetZuzoDirEnvironment("");
}

TEST_F(ZuzoDirRemoteLayerTest, OfflineTheShippedDefaultsFillTheRemoteVariablesAndInitialisationStillCompletes) {
    WriteFile(EmbeddedFile(),
              StoredAnswer(Json::array({StoredGroup("general", nullptr, {{"TARGET_FRAMERATE", 45}})})));
    // The service is rebuilt with a URL that refuses connections, so 45 can come only from the
    // embedded file. The failed fetch costs one warning and does not hold back the initialised
    // event.
    service = MakeService(outpost::test::RefusingUrl());
    Start();
    EXPECT_EQ(initialized, 1);
    EXPECT_EQ(initializedWithFramerate, 45);
    EXPECT_EQ(service->ConfigInfo().Source(), ConfigSource::Embedded);
    EXPECT_EQ(logger->Count(LogLevel::Warning, "Failed to fetch config due to network error: "), 1u);
}

TEST_F(ZuzoDirRemoteLayerTest, AConfigurationLoadedBeforeTheLayerListenedStillReachesTheRemoteVariables) {
    WriteFile(CacheFile(), StoredAnswer(Json::array({StoredGroup("general", "h1", {{"TARGET_FRAMERATE", 50}})})));
    // The catalogue's start-up loads ZuzoDir on the pool before the layer subscribes.
    platform::BlockingWait(platform::ThreadPool::Default().Run([s = service] { return s->Load(); }));
    Pump();
    // The fetch is made to fail with 503, so the 50 seen below can come only from the cache file.
    server.ScriptConfig(ZuzoDirTestServer::Error(503, "unavailable", "later"));
    Start();
    EXPECT_EQ(initializedWithFramerate, 50);
    EXPECT_EQ(DynamicVariable<int32_t>::Get("TARGET_FRAMERATE", -1), 50);
}

TEST_F(ZuzoDirRemoteLayerTest, LaterUpdatesChangeTheRemoteVariablesWithoutInitialisingAgain) {
    ScriptAnswer(Answer({{"TARGET_FRAMERATE", 30}}));
    Start();
    int updates = 0;
    // Subscribed after Start, so the update belonging to the first fetch is not counted and
    // exactly one is expected from the refetch.
    Config::ConfigUpdated.Add([&] { ++updates; });
    server.ScriptConfig(ZuzoDirTestServer::Json(
        ZuzoDirTestServer::Answer(Json::array({Group("general", "h2", {{"TARGET_FRAMERATE", 60}}, "general")})).dump()));
    Await(layer->Refetch());
    Pump();
    EXPECT_EQ(DynamicVariable<int32_t>::Get("TARGET_FRAMERATE", -1), 60);
    EXPECT_EQ(updates, 1);
    EXPECT_EQ(initialized, 1);
}

TEST_F(ZuzoDirRemoteLayerTest, AFailingServiceInitialisationIsLoggedAndTheFetchStillRuns) {
    // Malformed text in the embedded file makes the service's own initialisation fail. That is
    // logged once as an error, and the server's 30 still arrives.
    WriteFile(EmbeddedFile(), "{ not json");
    ScriptAnswer(Answer({{"TARGET_FRAMERATE", 30}}));
    Start();
    EXPECT_EQ(initialized, 1);
    EXPECT_EQ(initializedWithFramerate, 30);
    EXPECT_EQ(logger->Count(LogLevel::Error, "ZuzoDir initialization failed: "), 1u);
}

TEST_F(ZuzoDirRemoteLayerTest, UserAttributesAreSentWithTheSdkUserId) {
    ScriptAnswer(Answer({{"TARGET_FRAMERATE", 30}}));
    Start();
    Await(layer->SendUserAttributes({{"country", "FR"}}));
    // Index 1 is the request that sends the attributes, since index 0 is the fetch made by Start.
    const auto body = server.ConfigRequestBodies().at(1);
    EXPECT_EQ(body.at("attributes").dump(), R"({"country":"FR"})");
    EXPECT_EQ(body.at("device_id"), RavuvEvora::Orbix::Identifiers::RavuvEvoraId());
}

TEST_F(ZuzoDirRemoteLayerTest, TheRelayRefetchesOnceAfterItsDelayWhenATrackedEventMatches) {
    Json answer = Answer({{"TARGET_FRAMERATE", 30}});
    // The two names show both ways of matching: "progression:level_up" demands that category,
    // while "purchase" matches the event name alone, here under "shop".
    answer["segmentation"] = {{"segmentation_event_names", {"progression:level_up", "purchase"}}};
    ScriptAnswer(answer);
    Start();
    // The delay runs on a manual clock, so both sides of the limit can be tested exactly and
    // without real waiting.
    auto clock = std::make_shared<platform::ManualClock>();
    int refetches = 0;
    auto relay = std::make_shared<ZuzoDirConfigRefreshRelay>(
        service,
        [&] {
            // Only counts the calls and returns a finished task, so no request is sent.
            ++refetches;
            return platform::Task<void>::CompletedTask();
        },
        ZuzoDirConfigRefreshRelay::c_DefaultRefetchDelay, clock);
    relay->Start();
    using RavuvEvora::Orbix::Internal::Analytics::NamedAnalyticsEvent;
    auto track = [](const char* category, const char* name) {
        RavuvEvora::Orbix::AnalyticsEventTracker::TrackEvent(std::make_shared<NamedAnalyticsEvent>(category, name));
    };

    track("design", "level_up");  // another category
    EXPECT_FALSE(relay->IsRefetchPending());
    track("progression", "level_up");
    track("shop", "purchase");  // joins the waiting refetch
    EXPECT_TRUE(relay->IsRefetchPending());
    // One second short of the delay nothing may have run; the further second below reaches it
    // exactly.
    clock->Advance(ZuzoDirConfigRefreshRelay::c_DefaultRefetchDelay - 1s);
    Pump();
    EXPECT_EQ(refetches, 0);
    clock->Advance(1s);
    // The due refetch need not have run by the time Advance returns, so the test pumps until the
    // count changes.
    EXPECT_TRUE(outpost::test::PumpUntil([&] { return refetches == 1; }));
    EXPECT_FALSE(relay->IsRefetchPending());

    // With the first refetch done, a new match begins a new wait.
    track("shop", "purchase");
    relay.reset();  // a relay that goes away takes its waiting refetch with it
    clock->Advance(ZuzoDirConfigRefreshRelay::c_DefaultRefetchDelay);
    Pump();
    EXPECT_EQ(refetches, 1);
}
